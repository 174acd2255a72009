/*
 * Sets up the shared report frame for the customer detail by date: it supplies only the design,
 * and Buscar stays the frame's own search.
 */
#include "reports/w_rpt_demo.h"

#include "reports/customer_dataobjects.h"
#include "reports/rpt_demo_total.h"

namespace {

ReportDesign windowDesign()
{
    // the range side by side, over the customer grid
    return dateRangeDesign(QStringLiteral("Detalle por Fecha"), 2192, kRptDemoTotal, kDwExtClientes, 820,
                           {
                               {QStringLiteral("dw_2"), QRect(27, 140, 1893, 164), 20},
                               {QStringLiteral("em_desde"), QRect(329, 28, 416, 96), 10},
                               {QStringLiteral("st_1"), QRect(119, 44, 197, 64), 0},
                               {QStringLiteral("st_3"), QRect(786, 44, 197, 64), 0},
                               {QStringLiteral("em_hasta"), QRect(997, 28, 416, 96), 20},
                               {QStringLiteral("dw_1"), QRect(23, 356, 3045, 1416), 0},
                           });
}

} // namespace

w_rpt_demo::w_rpt_demo() : ReportWindow(windowDesign())
{
    // This window adds no controls of its own, so the chain can be set as soon as the frame is
    // constructed.
    applyDesignTabOrder();
}
