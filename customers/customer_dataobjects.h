#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
