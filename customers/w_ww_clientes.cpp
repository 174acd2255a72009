/*
 * Finds customers by a typed text and lets the user act on the highlighted one. The search fills
 * the list, and the code column of the highlighted row then feeds the form, the contact browse,
 * the waybill pick and the delete. The base browse drives the add, change and delete steps and
 * calls back here for the record's parameter, the delete statement and the handling of its
 * outcome. Which buttons are enabled depends on three things together: rows in the list, the
 * user's rights and the call mode in callop, which open must set before enableButtons reads it.
 */
#include "customers/w_ww_clientes.h"

#include <QLabel>
#include <QPushButton>

#include "globals/colours.h"
#include "basewindows/sqlca_commands.h"
#include "customers/customer_dataobjects.h"
#include "customers/customer_rules.h"
#include "customers/waybill_pick.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"
#include "startup/open_window.h"
#include "runtime/window/desktop_font.h"

namespace {

const QString kContactBrowse = QStringLiteral("w_ww_contactos");
const QString kPickMode = QStringLiteral("GINT");
const QString kCode = QStringLiteral("clientes_clientes");

// The buttons left of the list, smaller than the browse's own: Arial 8.
QPushButton *sideButton(QWidget *parent, const QString &name, const QString &text, int top)
{
    QPushButton *button = browseButton(parent, name, text);
    button->setFont(rt::desktopFont(QStringLiteral("Arial"), 8));
    rt::setUnitGeometry(button, QRect(55, top, 443, 112));
    return button;
}

} // namespace

w_ww_clientes::w_ww_clientes()
    : RecordBrowse(QStringLiteral("Clientes"), {2976, 1580}, QStringLiteral("w_abm_clientes"))
{
    createControls();
}

void w_ww_clientes::createControls()
{
    rt::setUnitGeometry(createList(kWwClientes), QRect(549, 236, 2304, 1000));
    ole_skin = globals::addSkinControl(this, QRect(55, 1228, 146, 128));
    // The three side buttons are 112 units high with tops at 240, 368 and 496, which leaves a gap
    // of 16 between them. A further button in this column would start at 624.
    cb_3 = sideButton(this, QStringLiteral("cb_3"), QStringLiteral("Tarifas Urbano"), 496);
    cb_tarifas = sideButton(this, QStringLiteral("cb_tarifas"), QStringLiteral("Tarifas Nacional"), 368);
    cb_contactos = sideButton(this, QStringLiteral("cb_contactos"), QStringLiteral("Contactos"), 240);
    createButtons();
    cb_1 = browseButton(this, QStringLiteral("cb_1"), QStringLiteral("Seleccionar"));
    // Placed only after createButtons, because the inherited buttons are positioned in the same
    // row as cb_1. The number beside each button is its left edge and 1296 is the top they share.
    placeButtons({{cb_1, 549}, {cb_2, 1015}, {cb_modificar, 1481}, {cb_eliminar, 1947}, {cb_5, 2414}}, 1296);
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Empresa/Nombre:"), colours::kCompanyRed);
    rt::setUnitGeometry(st_1, QRect(69, 80, 530, 64));
    em_like = createSearchBox(QStringLiteral("em_like"));
    rt::setUnitGeometry(em_like, QRect(622, 64, 2194, 96));
    // Brings the side buttons to the front, above the controls created after them.
    for (QPushButton *onTop : {cb_3, cb_tarifas, cb_contactos})
        onTop->raise();

    setDefaultButton(cb_1);
    setCancelButton(cb_5);
    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_1, 30}, {cb_2, 40}, {cb_modificar, 50}, {cb_eliminar, 60},
                   {cb_5, 70}, {cb_contactos, 80}, {cb_tarifas, 110}, {cb_3, 120}, {st_1, 0}, {ole_skin, 0}});

    rt::connectEvent(em_like, &rt::SearchBox::modified, this, QStringLiteral("modified"), [this] { modified(); });
    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
    rt::connectEvent(cb_contactos, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_contactos_clicked(); });
}

void w_ww_clientes::open()
{
    globals::skinBlock(this);
    // Read before enableButtons runs, which uses it to decide on Seleccionar.
    callop = parm().text();
    if (callop.isEmpty())
        cb_1->setEnabled(false);
    const CustomerRights rights = customerRights(globals::usuario_tipo);
    // Adding needs no highlighted customer, so this button depends on the right alone and is set
    // once here; enableButtons does not touch it.
    cb_2->setEnabled(rights.add);
    cb_eliminar->setEnabled(rights.remove);
    enableButtons();
}

void w_ww_clientes::activate()
{
    em_like->setFocus();
}

void w_ww_clientes::wf_retrieve() {}

// Works from the current rows and rights. A user who may not delete, with five customers listed,
// gets Modificar, Contactos and Tarifas Nacional but neither Borrar nor Tarifas Urbano. With an
// empty list all of them are off, Seleccionar included.
void w_ww_clientes::enableButtons()
{
    const bool rows = hasRows();
    const CustomerRights rights = customerRights(globals::usuario_tipo);
    cb_modificar->setEnabled(rows);
    cb_contactos->setEnabled(rows);
    cb_tarifas->setEnabled(rows);
    cb_3->setEnabled(rows && rights.remove);
    cb_eliminar->setEnabled(rows && rights.remove);
    // With rows but no call mode neither branch applies, and cb_1 stays disabled as open left it.
    if (!rows)
        cb_1->setEnabled(false);
    else if (!callop.isEmpty())
        cb_1->setEnabled(true);
}

void w_ww_clientes::modified()
{
    const QString texto = em_like->text();
    if (texto.isEmpty())
        return;
    dw_1->Retrieve(rt::Value(texto));
    // The buttons act on the highlighted row, so marking the first match makes them usable
    // straight after a search.
    dw_1->SelectRow(1, true);
}

void w_ww_clientes::cb_1_clicked()
{
    const std::optional<std::int64_t> code = selectedNumber(kCode);
    // Needs both a highlighted customer and the waybill form's mode; in any other case the click
    // changes nothing and the window stays open.
    if (!code || callop != kPickMode)
        return;
    // the waybill form may have been closed meanwhile: then there is nothing to fill
    if (!pickCustomerIntoWaybill(long(*code)))
        return;
    // Reached only after the code has been handed over, so a failed pick leaves the browse on
    // screen.
    closeWindow();
}

std::optional<rt::WindowParm> w_ww_clientes::selectedRecordParm() const
{
    // Gives no parameter when no row is highlighted, and cb_contactos_clicked then opens nothing.
    return selectedNumberParm(kCode);
}

void w_ww_clientes::formOpened(Step step)
{
    if (step == Step::Add)
        max1 = 1;
}

bool w_ww_clientes::stepStopped(Step) const
{
    // The step is not looked at: errordb at 1 stops adding, changing and deleting alike.
    return errordb == 1;
}

void w_ww_clientes::cb_contactos_clicked()
{
    const std::optional<rt::WindowParm> customer = selectedRecordParm();
    if (!customer)
        return;
    // The customer travels as a number, which the contact browse reads back when it opens to know
    // whose contacts to list.
    openWindow(kContactBrowse, this, *customer);
}

// The waybill test is part of the delete itself, so no separate check can go out of date before it
// runs. For customer 120 with one waybill the statement removes no row, and recordDeleted then has
// to find out why.
std::optional<RecordDeletion> w_ww_clientes::selectedDeletion() const
{
    const std::optional<std::int64_t> code = selectedNumber(kCode);
    if (!code)
        return std::nullopt;
    // A waybill still being saved is not seen by this statement's own test; the database's
    // trigger on the delete looks again once it holds the customer's row, after the waybill
    // form's lock on it, so the delete and that save cannot both succeed.
    return RecordDeletion{QStringLiteral("delete from clientes where clientes = :clientes and not exists "
                                         "( select 1 from guias_internacionales "
                                         "where guias_internacionales.clientes = :clientes )"),
                          {{QStringLiteral("clientes"), rt::Value(rt::Decimal(*code))}}};
}

void w_ww_clientes::recordDeleted(long row, DeleteOutcome outcome)
{
    if (outcome == DeleteOutcome::NotFound) {
        // refused for its waybills, or gone already: the list stays as it is
        rt::Transaction *sqlca = sqlcaTransaction();
        // The list has not been changed yet, so the highlighted row is still the customer whose
        // delete removed nothing.
        const std::optional<std::int64_t> code = selectedNumber(kCode);
        // One matching waybill is enough to tell the two cases apart, hence the limit. Without a
        // connection or a highlighted code the query is skipped and the second message is shown.
        if (sqlca && code
            && anyFound(*sqlca, QStringLiteral("select 1 from guias_internacionales where clientes = :clientes limit 1"),
                        {{QStringLiteral("clientes"), rt::Value(rt::Decimal(*code))}}))
            rt::messageBox(QStringLiteral("Atención"),
                           QStringLiteral("No se puede borrar el cliente porque tiene guías asociadas."));
        else
            rt::messageBox(QStringLiteral("Atención"), QStringLiteral("El cliente ya no existe."));
        return;
    }
    // The database row is already gone; this only takes it off the list, which saves a new search
    // and keeps the other matches in view.
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El cliente ha sido borrado"));
    selectFirstRow();
    // Emptying the box does not empty the list, because modified ignores an empty text.
    em_like->clearText();
    em_like->setFocus();
}
