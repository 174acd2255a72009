#pragma once

#include "runtime/datastore/dataobject.h"

// The customer list of w_ww_simple: number, description, phone and address of every customer,
// by description. Its own declaration, apart from the customer subsystem's `ww_clientes`, which
// takes a retrieval argument and other columns; a data object name is one registry entry.
inline const QString kWwClientesSimple = QStringLiteral("ww_clientes_simple");

rt::DataObject ww_clientes_simple();
