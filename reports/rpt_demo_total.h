#pragma once

#include "runtime/datastore/dataobject.h"

// The waybills of a reception-date range for one customer (or all, code 0) by reception date,
// with their taxed, exempt and IVA amounts, each line's total and the grand total.
inline const QString kRptDemoTotal = QStringLiteral("rpt_demo_total");

rt::DataObject rpt_demo_total();
