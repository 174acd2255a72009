/*
 * Lets the user pick one of several customers that share a tax number. The opener passes the
 * number as the window's parameter; open retrieves the matching rows into dw_1 and highlights the
 * current one. A double-click sends that customer's code to the waybill form as the datosclientes
 * event and closes the window, so the choice does not travel back through the opening call.
 */
#include "waybills/w_ww_clientes_guias_ruc.h"

#include <QStyle>

#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "waybills/w_abm_guias_int.h"

// Uses the same ILIKE condition as senderRule, so the list holds the customers counted there.
// estado is shown but does not filter.
rt::DataObject dd_ww_clientes()
{
    rt::DataObjectBuilder b(kDdWwClientes, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT public.clientes.clientes, public.clientes.ruc, public.clientes.descripcion, "
                            "public.clientes.direccion, public.clientes.estado FROM public.clientes "
                            "WHERE public.clientes.ruc ILIKE :ruc ORDER BY public.clientes.descripcion ASC"))
        .argument(QStringLiteral("ruc"), QStringLiteral("string"))
        .band(QStringLiteral("header"), 72)
        .band(QStringLiteral("detail"), 68);
    // Left edge of the next column, moved on by each call of shown: 9, then 9 + 250 + 9 = 268,
    // then 268 + 400 + 9 = 677. The order of the calls is therefore the order on screen.
    int x = 9;
    const auto shown = [&b, &x](const char *name, const char *type, const char *header, int width) {
        const QString column = QString::fromLatin1(name);
        b.column(column, QString::fromLatin1(type))
            .db(QStringLiteral("clientes.") + column)
            .edit()
            .at(x, 4, width, 60);
        b.text(column + QStringLiteral("_t"), QString::fromUtf8(header)).band(QStringLiteral("header")).at(x, 6, width, 60);
        x += width + 9;
    };
    shown("clientes", "decimal(0)", "Codigo", 250);
    shown("ruc", "char(15)", "RUC", 400);
    shown("descripcion", "char(150)", "Cliente", 800);
    shown("direccion", "char(150)", "Direccion", 610);
    shown("estado", "char(1)", "Estado", 260);
    b.property(QStringLiteral("readonly"), QStringLiteral("yes"));
    return b.build();
}

w_ww_clientes_guias_ruc::w_ww_clientes_guias_ruc() : rt::Window(Kind::Response)
{
    setWindowTitle(QStringLiteral("Seleccionar Clientes"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setUnitGeometry(0, 0, 2606, 1264);
    setCentered(true);
    globals::addSkinControl(this, QRect(0, 0, 0, 0));
    dw_1 = new WindowGrid(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(kDdWwClientes);
    dw_1->SetTransObject(sqlcaTransaction());
    rt::setUnitGeometry(dw_1, QRect(73, 72, 2432, 972));
    dw_1->onDoubleClicked = [this](int, int, long row, const rt::GridObject &) { dw_1_doubleclicked(row); };
    dw_1->onRowFocusChanged = [this](long currentrow) { dw_1_rowfocuschanged(currentrow); };
    applyTabOrder({{dw_1, 10}});
}

void w_ww_clientes_guias_ruc::open()
{
    globals::skinBlock(this);
    dw_1->Retrieve(rt::Value(parm().text()));
    // Highlights the current row explicitly; an empty list has no row to select and is skipped.
    if (dw_1->RowCount() > 0)
        dw_1_rowfocuschanged(dw_1->GetRow());
    dw_1->SetFocus();
}

void w_ww_clientes_guias_ruc::dw_1_rowfocuschanged(long currentrow)
{
    // Row 0 stands for all rows, so the old highlight goes before the new one is set and a single
    // row stays selected.
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(currentrow, true);
}

void w_ww_clientes_guias_ruc::dw_1_doubleclicked(long row)
{
    // A double-click that hits no data row leaves the window open and sends nothing.
    if (row < 1)
        return;
    const rt::Value cliente = dw_1->GetItemNumber(row, QStringLiteral("clientes"));
    // A waybill form closed meanwhile receives nothing.
    if (rt::Window *form = rt::WindowRegistry::find(kWaybillForm))
        rt::triggerEvent(form, QStringLiteral("datosclientes"),
                         {QVariant(rt::truncateToPlaces(cliente.toDecimal(), 0).convert_to<qint64>())});
    closeWindow();
}
