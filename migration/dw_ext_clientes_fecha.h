#pragma once

#include "runtime/datastore/dataobject.h"

#include <QString>

// The migration window's entry grid: one row the user fills, never retrieved nor saved, with
// the customer (typed as a number or picked by name) and the first and last reception dates.
inline const QString kDwExtClientesFecha = QStringLiteral("dw_ext_clientes_fecha");
// Its customer list: every customer of the main database by name, showing the name alone. The
// report windows have a list of the same rows under the name dddw_clientes that also shows the
// number; data objects share one registry, so this one carries a name of its own.
inline const QString kDddwClientesRavo = QStringLiteral("dddw_clientes_ravo");

rt::DataObject dw_ext_clientes_fecha();
rt::DataObject dddw_clientes_ravo();
