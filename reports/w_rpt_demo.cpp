#include "reports/w_rpt_demo.h"

#include "reports/customer_dataobjects.h"
#include "reports/rpt_demo_total.h"
#include "runtime/window/date_box.h"

namespace {

ReportDesign windowDesign()
{
    ReportDesign d;
    d.title = QStringLiteral("Detalle por Fecha");
    d.size = QSize(3214, 2192);
    d.reportObject = kRptDemoTotal;
    d.parameterObject = kDwExtClientes;
    d.previewHeightMargin = 820;
    d.buscarOffset = 1020;
    d.rowOffset = 420;
    d.textOffset = 400;
    d.places = {
        {QStringLiteral("dw_2"), QRect(27, 140, 1893, 164), 20},
        {QStringLiteral("em_desde"), QRect(329, 28, 416, 96), 10},
        {QStringLiteral("st_1"), QRect(119, 44, 197, 64), 0},
        {QStringLiteral("cb_3"), QRect(2670, 24, 402, 112), 50},
        {QStringLiteral("cb_2"), QRect(2240, 28, 402, 112), 40},
        {QStringLiteral("cb_1"), QRect(2656, 1816, 402, 112), 60},
        {QStringLiteral("ole_skin"), QRect(2711, 20, 146, 128), 0},
        {QStringLiteral("st_3"), QRect(786, 44, 197, 64), 0},
        {QStringLiteral("em_hasta"), QRect(997, 28, 416, 96), 20},
        {QStringLiteral("dw_1"), QRect(23, 356, 3045, 1416), 0},
    };
    d.places += bottomRowPlaces(1820, 1836, 70);
    return d;
}

} // namespace

w_rpt_demo::w_rpt_demo() : ReportWindow(windowDesign())
{
    applyDesignTabOrder();
}

void w_rpt_demo::cb_2_clicked()
{
    showReport({em_desde->value(), em_hasta->value(), chosenParameter()});
}
