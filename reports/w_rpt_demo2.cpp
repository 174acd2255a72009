/*
 * Sets up the shared report frame for one agent's waybills, adding only a design and the border of
 * the agent grid.
 */
#include "reports/w_rpt_demo2.h"

#include "reports/rpt_demo_total2.h"
#include "runtime/datagrid/datagrid.h"

namespace {

ReportDesign windowDesign()
{
    // The range controls take the shared stacked places; just the agent grid is placed here.
    return dateRangeDesign(QStringLiteral("Detalle por Fecha y Agentes"), 2152, kRptDemoTotal2, kDwExtAgente, 720,
                           stackedRangePlaces() + QVector<ControlPlace>{
                                                      {QStringLiteral("dw_2"), QRect(718, 132, 905, 108), 20},
                                                  });
}

} // namespace

w_rpt_demo2::w_rpt_demo2() : ReportWindow(windowDesign())
{
    // the agent grid has a lowered border, unlike the customer grids
    dw_2->setFrameShape(QFrame::StyledPanel);
    dw_2->setFrameShadow(QFrame::Sunken);
    applyDesignTabOrder();
}
