#include "reports/w_rpt_totales_x_fecha.h"

#include "reports/rpt_total_zevadizoduvov.h"

namespace {

ReportDesign windowDesign()
{
    // the same title as the agent report's, as the window has always carried it
    return dateRangeDesign(QStringLiteral("Detalle por Fecha y Agentes"), 2152, kRptTotalZevadizoduvov, QString(), 720,
                           stackedRangePlaces());
}

} // namespace

w_rpt_totales_x_fecha::w_rpt_totales_x_fecha() : ReportWindow(windowDesign())
{
    applyDesignTabOrder();
}
