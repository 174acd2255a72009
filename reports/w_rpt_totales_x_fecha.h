#pragma once

#include "reports/report_window.h"

// Totals by date: the department's totals per reception day of a range; the range is its only
// parameter.
class w_rpt_totales_x_fecha : public ReportWindow
{
    Q_OBJECT
public:
    w_rpt_totales_x_fecha();
};
