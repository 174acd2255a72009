#pragma once

#include "runtime/datastore/dataobject.h"

// The department's totals by reception date: per day of the range the number of waybills
// (export and import apart), pieces, weight, freight, fuel surcharge, insurance, other charges
// and the waybills' total, and the period's totals under the last day.
inline const QString kRptTotalZevadizoduvov = QStringLiteral("rpt_total_zevadizoduvov");

rt::DataObject rpt_total_zevadizoduvov();
