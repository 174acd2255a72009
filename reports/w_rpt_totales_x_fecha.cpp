#include "reports/w_rpt_totales_x_fecha.h"

#include "reports/rpt_total_zevadizoduvov.h"
#include "runtime/window/date_box.h"

namespace {

ReportDesign windowDesign()
{
    ReportDesign d;
    // the same title as the agent report's, as the window has always carried it
    d.title = QStringLiteral("Detalle por Fecha y Agentes");
    d.size = QSize(3214, 2152);
    d.reportObject = kRptTotalZevadizoduvov;
    d.previewHeightMargin = 720;
    d.buscarOffset = 1020;
    d.rowOffset = 420;
    d.textOffset = 400;
    d.places = {
        {QStringLiteral("em_desde"), QRect(242, 28, 416, 96), 10},
        {QStringLiteral("st_1"), QRect(32, 44, 197, 64), 0},
        {QStringLiteral("cb_3"), QRect(2670, 24, 402, 112), 50},
        {QStringLiteral("cb_2"), QRect(2240, 28, 402, 112), 40},
        {QStringLiteral("cb_1"), QRect(2656, 1816, 402, 112), 60},
        {QStringLiteral("ole_skin"), QRect(2711, 20, 146, 128), 0},
        {QStringLiteral("st_3"), QRect(32, 160, 197, 64), 0},
        {QStringLiteral("em_hasta"), QRect(242, 144, 416, 96), 20},
        {QStringLiteral("dw_1"), QRect(23, 264, 3045, 1520), 0},
    };
    d.places += bottomRowPlaces(1820, 1836, 70);
    return d;
}

} // namespace

w_rpt_totales_x_fecha::w_rpt_totales_x_fecha() : ReportWindow(windowDesign())
{
    applyDesignTabOrder();
}

void w_rpt_totales_x_fecha::cb_2_clicked()
{
    showReport({em_desde->value(), em_hasta->value()});
}
