/*
 * Adds check boxes to the shared report frame and turns them into a filter on the preview. The
 * dates and the customer number go to the database as arguments, while the billing and customer
 * type choices act on the grid's rows. Buscar reads the boxes, sets the filter and then retrieves,
 * in that order. The filter names columns of the report object, so
 * guias_internacionales_facturadomd and clientes_tipo must stay declared there.
 */
#include "reports/w_rpt_guias_clientes.h"

#include <QCheckBox>
#include <QGroupBox>

#include "reports/customer_dataobjects.h"
#include "reports/rpt_guias_clientes.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/date_box.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/legacy_color.h"

namespace {

ReportDesign windowDesign()
{
    ReportDesign d;
    d.title = QStringLiteral("Detalle por Fecha");
    d.size = QSize(3653, 2192);
    d.reportObject = kRptGuiasClientes;
    d.parameterObject = kDwExtClientes;
    d.previewHeightMargin = 820;
    d.buscarOffset = 600;
    d.rowOffset = 300;
    d.textOffset = 300;
    // The last number is the place in the Tab chain, 0 for what takes none. It runs from the dates
    // (10, 20) and the customer (30) through cb_2 and cb_3 (40, 50) and the check boxes (60 to
    // 100) to cb_1 (110), whatever the order here.
    d.places = {
        {QStringLiteral("cbx_todos_clientes"), QRect(1280, 128, 549, 96), 80},
        {QStringLiteral("cbx_no_facturadas"), QRect(731, 224, 457, 96), 70},
        {QStringLiteral("cbx_facturadas"), QRect(731, 128, 384, 96), 60},
        {QStringLiteral("cbx_corporativo"), QRect(2487, 128, 384, 96), 100},
        {QStringLiteral("cbx_ventanilla"), QRect(1938, 128, 338, 96), 90},
        {QStringLiteral("dw_2"), QRect(1243, 224, 1755, 160), 30},
        {QStringLiteral("em_desde"), QRect(293, 124, 416, 96), 10},
        {QStringLiteral("st_1"), QRect(82, 140, 197, 64), 0},
        {QStringLiteral("cb_3"), QRect(3145, 280, 402, 112), 50},
        {QStringLiteral("cb_2"), QRect(3145, 64, 402, 192), 40},
        {QStringLiteral("cb_1"), QRect(3168, 1944, 402, 112), 110},
        {QStringLiteral("ole_skin"), QRect(3291, 32, 146, 128), 0},
        {QStringLiteral("st_3"), QRect(82, 236, 197, 64), 0},
        {QStringLiteral("em_hasta"), QRect(293, 220, 416, 96), 20},
        {QStringLiteral("dw_1"), QRect(0, 480, 3584, 1344), 0},
        {QStringLiteral("gb_clientes"), QRect(1207, 32, 1829, 384), 0},
        {QStringLiteral("gb_guias"), QRect(37, 32, 1170, 384), 0},
    };
    d.places += bottomRowPlaces(1948, 1964, 120);
    return d;
}

// The pieces of the filter, blanks included, as the report has always written them.
QString billingPart(bool facturadas, bool noFacturadas)
{
    if (facturadas && noFacturadas)
        return QStringLiteral(" ");
    if (facturadas)
        return QStringLiteral(" guias_internacionales_facturadomd = 'S' ");
    if (noFacturadas)
        return QStringLiteral(" guias_internacionales_facturadomd <> 'S' ");
    // With neither box ticked a condition remains, on 'J' instead of 'S', so unticking both is not
    // the same as ticking both.
    return QStringLiteral(" guias_internacionales_facturadomd = 'J' ");
}

} // namespace

w_rpt_guias_clientes::w_rpt_guias_clientes() : ReportWindow(windowDesign())
{
    cbx_todos_clientes = checkBox(QStringLiteral("cbx_todos_clientes"), QStringLiteral("Todos los clientes"), false);
    cbx_no_facturadas = checkBox(QStringLiteral("cbx_no_facturadas"), QStringLiteral("No Facturadas"), true);
    cbx_facturadas = checkBox(QStringLiteral("cbx_facturadas"), QStringLiteral("Facturadas"), true);
    cbx_corporativo = checkBox(QStringLiteral("cbx_corporativo"), QStringLiteral("Corporativo"), true);
    cbx_ventanilla = checkBox(QStringLiteral("cbx_ventanilla"), QStringLiteral("Ventanilla"), true);
    gb_clientes = groupBox(QStringLiteral("gb_clientes"), QStringLiteral("Clientes"));
    gb_guias = groupBox(QStringLiteral("gb_guias"), QStringLiteral("Guías"));
    // Comes after the last control is made, since the chain has to take in the check boxes too.
    applyDesignTabOrder();
    // Qt emits clicked for a user's click and not for setChecked, so ticking the box from code
    // would not run the handler.
    rt::connectEvent(cbx_todos_clientes, &QCheckBox::clicked, this, QStringLiteral("clicked"),
                     [this] { cbx_todos_clientes_clicked(); });
}

QCheckBox *w_rpt_guias_clientes::checkBox(const QString &name, const QString &caption, bool ticked)
{
    auto *box = new QCheckBox(caption, this);
    // Set before placeOwn, as the design lists its places by this name.
    box->setObjectName(name);
    box->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    box->setChecked(ticked);
    rt::setTextColor(box, rt::kColorWindowText);
    rt::setBackColor(box, rt::kColorButtonFace);
    placeOwn(box);
    return box;
}

QGroupBox *w_rpt_guias_clientes::groupBox(const QString &name, const QString &caption)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(name);
    box->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    placeOwn(box);
    box->lower();   // the frame stands behind the controls it groups
    return box;
}

void w_rpt_guias_clientes::cbx_todos_clientes_clicked()
{
    if (cbx_todos_clientes->isChecked()) {
        dw_2->setEnabled(false);
        // 0 is the code the query takes as every customer; the disabled grid keeps the user from
        // changing it while the box is ticked.
        dw_2->SetItem(1, 1, rt::Value::fromLong(0));
    } else {
        dw_2->setEnabled(true);
    }
}

QString w_rpt_guias_clientes::searchFilter(bool facturadas, bool noFacturadas, bool ventanilla, bool corporativo)
{
    QString filter = billingPart(facturadas, noFacturadas);
    if (ventanilla && corporativo)
        return filter + QStringLiteral("  ");
    // Reached with one box ticked or none. None asks for 'J', which is neither of the two types
    // the query names, C and V.
    const QString code = ventanilla ? QStringLiteral("V") : corporativo ? QStringLiteral("C") : QStringLiteral("J");
    const QString condition = QStringLiteral(" clientes_tipo = '") + code + QStringLiteral("' ");
    // Both billing boxes ticked give exactly one blank, and the word and needs a condition before
    // it. With Ventanilla as the only type, the result is then clientes_tipo = 'V' alone; with
    // Facturadas as the only billing box it is guias_internacionales_facturadomd = 'S' and
    // clientes_tipo = 'V'.
    if (filter == QLatin1String(" "))
        return condition;
    return filter + QStringLiteral(" and ") + condition;
}

void w_rpt_guias_clientes::cb_2_clicked()
{
    const rt::Value fechaIni = em_desde->value();
    const rt::Value fechaFin = em_hasta->value();
    // Null when no customer was chosen, and the query then matches no row.
    const rt::Value codigoCliente = chosenParameter();
    const QString filtroBusqueda = searchFilter(cbx_facturadas->isChecked(), cbx_no_facturadas->isChecked(),
                                                cbx_ventanilla->isChecked(), cbx_corporativo->isChecked());
    // Drawing is off while the filter is cleared and set, so the rows of the last search are not
    // repainted in between, and on again before showReport, which may stop with a message.
    dw_1->SetRedraw(false);
    dw_1->SetFilter(QString());
    dw_1->SetFilter(filtroBusqueda);
    dw_1->Filter();
    dw_1->SetRedraw(true);
    showReport({fechaIni, fechaFin, codigoCliente});
}
