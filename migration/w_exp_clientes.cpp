/*
 * Lays out the migration window and ties its buttons to the clearing, customer, waybill and test
 * transfers, which do the work elsewhere. The constructor calls createControls(), which gives dw_1
 * its data object and then the one row the user fills. Pressing cb_2 reads that row back as the
 * customer and period to send. The handlers ask mainConnection() for the connection first and do
 * nothing more when it answers null.
 */
#include "migration/w_exp_clientes.h"

#include "migration/clearing.h"
#include "migration/customer_migration.h"
#include "migration/dw_ext_clientes_fecha.h"
#include "migration/migration_messages.h"
#include "migration/test_transfers.h"
#include "migration/waybill_migration.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "globals/globals.h"
#include "startup/uo_transaction.h"
#include "runtime/window/desktop_font.h"

#include <QPushButton>

namespace {

// The parent widget owns the button, so the returned pointer must not be deleted by the caller.
// The rectangle is in layout units, not pixels.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(b, units);
    return b;
}

} // namespace

w_exp_clientes::w_exp_clientes() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Untitled"));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true, .maximizeBox = true});
    setBackColor(rt::kColorButtonFace);
    // The height of 1208 units is less than the top of cb_3 (1256) and of cb_4 (1260), so both
    // start below the window's lower edge.
    setUnitGeometry(0, 0, 1714, 1208);
    setCentered(true);
    createControls();
}

void w_exp_clientes::createControls()
{
    cb_7 = button(this, QStringLiteral("cb_7"), QStringLiteral("Limpiar Clientes"), QRect(1138, 936, 530, 132));
    cb_6 = button(this, QStringLiteral("cb_6"), QStringLiteral("Limpiar Facturas"), QRect(585, 936, 530, 132));
    cb_5 = button(this, QStringLiteral("cb_5"), QStringLiteral("Limpiar Guias"), QRect(27, 936, 530, 132));
    dw_1 = new rt::DataGrid(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setFrameShape(QFrame::NoFrame);
    rt::setUnitGeometry(dw_1, QRect(32, 256, 1650, 420));
    dw_1->setDataObject(kDwExtClientesFecha);
    // Has to follow setDataObject(), because the row it inserts is made of that data object's
    // columns.
    dw_1_constructor();
    cb_4 = button(this, QStringLiteral("cb_4"), QStringLiteral("intl"), QRect(517, 1260, 448, 172));
    cb_4->hide();
    cb_3 = button(this, QStringLiteral("cb_3"), QStringLiteral("box"), QRect(41, 1256, 448, 172));
    cb_2 = button(this, QStringLiteral("cb_2"), QStringLiteral("Migrar Guias"), QRect(1138, 720, 530, 172));
    cb_1 = button(this, QStringLiteral("cb_1"), QStringLiteral("Migrar Clintes"), QRect(32, 24, 530, 172));
    applyTabOrder({{cb_7, 30}, {cb_6, 20}, {cb_5, 20}, {dw_1, 10}, {cb_4, 20}, {cb_3, 10}, {cb_2, 10}, {cb_1, 10}});

    const QString clicked = QStringLiteral("clicked");
    // Wires one clearing button. The inner handler copies the table value and this, since it runs
    // long after the locals of createControls() are gone.
    const auto clearing = [this, clicked](QPushButton *b, BackOfficeTable table) {
        rt::connectEvent(b, &QPushButton::clicked, this, clicked, [this, table] {
            // The connection is looked up at the press and not when the button is wired, so the
            // handler sees the value globals::sqlca has at that moment.
            if (rt::Transaction *sqlca = mainConnection())
                limpiar(*sqlca, table);
        });
    };
    clearing(cb_7, BackOfficeTable::Clientes);
    clearing(cb_6, BackOfficeTable::Facturas);
    clearing(cb_5, BackOfficeTable::Guias);
    rt::connectEvent(cb_1, &QPushButton::clicked, this, clicked, [this] {
        if (rt::Transaction *sqlca = mainConnection())
            migrarClientes(*sqlca);
    });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, clicked, [this] { cb_2_clicked(); });
    const auto testWaybill = [this, clicked](QPushButton *b, TestWaybill which) {
        rt::connectEvent(b, &QPushButton::clicked, this, clicked, [this, which] {
            if (rt::Transaction *sqlca = mainConnection())
                enviarGuiaDePrueba(*sqlca, which);
        });
    };
    testWaybill(cb_4, TestWaybill::Intl);
    testWaybill(cb_3, TestWaybill::Box);
}

void w_exp_clientes::dw_1_constructor()
{
    dw_1->SetTransObject(globals::sqlca);
    // Row 0 means append, so the entry row becomes row 1, the number cb_2_clicked() reads.
    dw_1->InsertRow(0);
}

void w_exp_clientes::cb_2_clicked()
{
    rt::Transaction *sqlca = mainConnection();
    if (!sqlca)
        return;
    // Moves text still being typed in the current field into the row. Without it the getters below
    // would give the field's previous value.
    dw_1->AcceptText();
    migrarGuias(*sqlca, dw_1->GetItemNumber(1, QStringLiteral("clientes")), dw_1->GetItemDate(1, QStringLiteral("ini")),
                dw_1->GetItemDate(1, QStringLiteral("fin")));
}

// Reports the missing connection itself, so a caller that gets null just returns without a box of
// its own.
rt::Transaction *w_exp_clientes::mainConnection()
{
    if (!globals::sqlca)
        showSqlError(QStringLiteral("No hay conexión con la base de datos principal."));
    return globals::sqlca;
}
