#pragma once

#include "runtime/datastore/dataobject.h"

// The waybills of a reception-date range for one customer (or every customer, code 0), in
// landscape: each page's header shows the customer, address and service of its first line, its
// footer counts the page's waybills.
inline const QString kRptGuiasClientes = QStringLiteral("rpt_guias_clientes");

rt::DataObject rpt_guias_clientes();
