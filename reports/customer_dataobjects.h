#pragma once

#include "runtime/datastore/dataobject.h"

// The customer parameter of the per-customer and detail-by-date reports: one row, one number,
// shown twice, as a typed code and as a name picked from the customer list.
inline const QString kDwExtClientes = QStringLiteral("dw_ext_clientes");
// Every customer by name, storing its number.
inline const QString kDddwClientes = QStringLiteral("dddw_clientes");

rt::DataObject dw_ext_clientes();
rt::DataObject dddw_clientes();
