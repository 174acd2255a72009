/*
 * Copies the global error record into a one-row grid when the window opens, then leaves the choice
 * to three buttons. cb_1 disconnects the database and ends the application, cb_2 closes the window
 * so the program carries on, and cb_3 hands the filled grid to the print window.
 */
#include "startup/w_system_error.h"

#include <QFrame>
#include <QPushButton>

#include "runtime/datagrid/datagrid.h"
#include "runtime/desktop/desktop.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "globals/globals.h"
#include "startup/open_window.h"
#include "startup/uo_transaction.h"
#include "runtime/window/desktop_font.h"

namespace {

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(b, units);
    return b;
}

} // namespace

w_system_error::w_system_error() : rt::Window(Kind::Response)
{
    setWindowTitle(QStringLiteral("Error del Sistema"));
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setBackColor(rt::kColorButtonFace);
    setUnitGeometry(0, 0, 2231, 1132);
    setCentered(true);
    createControls();
}

void w_system_error::createControls()
{
    cb_3 = button(this, QStringLiteral("cb_3"), QStringLiteral("Imprimir"), QRect(1339, 888, 402, 112));
    cb_2 = button(this, QStringLiteral("cb_2"), QStringLiteral("Continuar"), QRect(919, 888, 402, 112));
    cb_1 = button(this, QStringLiteral("cb_1"), QStringLiteral("Cerrar"), QRect(498, 888, 402, 112));

    ole_skin = new QFrame(this);
    ole_skin->setObjectName(QStringLiteral("ole_skin"));
    ole_skin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rt::setUnitGeometry(ole_skin, QRect(82, 880, 146, 128));

    dw_error = new rt::DataGrid(this);
    dw_error->setObjectName(QStringLiteral("dw_error"));
    rt::setUnitGeometry(dw_error, QRect(78, 40, 2085, 804));
    // The data object supplies the columns that the open event fills by name, so it has to be set
    // before then.
    dw_error->setDataObject(QStringLiteral("d_system_error"));
    // shown, never edited: the record is the runtime's, not the user's
    dw_error->setEnabled(false);

    applyTabOrder({{cb_3, 30}, {cb_2, 20}, {cb_1, 20}, {ole_skin, 80}, {dw_error, 10}});

    const QString clicked = QStringLiteral("clicked");
    rt::connectEvent(cb_1, &QPushButton::clicked, this, clicked, [this] { cb_1_clicked(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, clicked, [this] { cb_2_clicked(); });
    rt::connectEvent(cb_3, &QPushButton::clicked, this, clicked, [this] { cb_3_clicked(); });
}

void w_system_error::open()
{
    globals::skinBlock(this);
    const rt::ErrorRecord &error = globals::error;
    // The grid is still empty, so this creates row 1, the row each SetItem call below addresses.
    // It must come first.
    dw_error->InsertRow(0);
    // The error number and the line are passed as text like the other columns, so 2 goes in as
    // "2".
    dw_error->SetItem(1, QStringLiteral("errornum"), rt::Value(QString::number(error.number)));
    dw_error->SetItem(1, QStringLiteral("message"), rt::Value(error.text));
    dw_error->SetItem(1, QStringLiteral("where"), rt::Value(error.windowMenu));
    dw_error->SetItem(1, QStringLiteral("object"), rt::Value(error.object));
    dw_error->SetItem(1, QStringLiteral("event"), rt::Value(error.objectEvent));
    dw_error->SetItem(1, QStringLiteral("line"), rt::Value(QString::number(error.line)));
}

// Without an sqlca object there is nothing to disconnect and only the halt remains. The disconnect
// has to precede the halt.
void w_system_error::cb_1_clicked()
{
    // disconnecting rolls back whatever the failed script left open: nothing half-done is kept
    if (globals::sqlca)
        globals::sqlca->disconnect();
    rt::haltClose();
}

void w_system_error::cb_2_clicked()
{
    // Leaves sqlca untouched, so a transaction the failed script left open is still open
    // afterwards.
    closeWindow();
}

void w_system_error::cb_3_clicked()
{
    // Passes the grid itself, not a copy. It stays a child of this window and is destroyed with
    // it, so the receiver can use it only while this window exists.
    openWindow(QStringLiteral("w_impresion"), this, rt::WindowParm::fromObject(dw_error));
}
