#pragma once

#include "reports/report_window.h"

// Detail by date: the waybills of a range for one customer (or all, code 0) with their taxed,
// exempt and IVA amounts and totals.
class w_rpt_demo : public ReportWindow
{
    Q_OBJECT
public:
    w_rpt_demo();
};
