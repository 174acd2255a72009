#pragma once

#include "reports/report_window.h"

// Detail by date and agent: the waybills of a range handed to the agent picked by name. No menu
// button opens it; it opens by its class name like the other reports.
class w_rpt_demo2 : public ReportWindow
{
    Q_OBJECT
public:
    w_rpt_demo2();
};
