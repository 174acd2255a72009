/*
 * Shows the agents, filters the rows already read as the user types, and passes the selected
 * number on to the form or to a deletion. Rows are read when the window opens and again at the
 * activation that follows an Add. The member max1 carries that request from formOpened() to
 * activate(); between two reads, typing and deleting change only the rows in memory.
 */
#include "parties/w_ww_agentes_int.h"

#include <QLabel>
#include <QPushButton>

#include "globals/colours.h"
#include "parties/agent_dataobjects.h"
#include "parties/browse_search.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"

namespace {

// The grid names the column after table and field, while selectedDeletion() passes the table's own
// key column as plain agente.
const QString kAgentNumber = QStringLiteral("agentes_int_agente");

} // namespace

w_ww_agentes_int::w_ww_agentes_int()
    : RecordBrowse(QStringLiteral("Agentes"), {2487, 1532}, QStringLiteral("w_abm_agentes_int"))
{
    createControls();
}

void w_ww_agentes_int::createControls()
{
    createList(kDwWwAgentesInt);
    em_like = createSearchBox(QStringLiteral("em_like"));
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned flags) { digitando(key, flags); });
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Agente:"), colours::kCompanyRed);
    ole_skin = globals::addSkinControl(this, QRect(142, 1280, 146, 128));
    createButtons();
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 40}, {cb_modificar, 50}, {cb_eliminar, 60}, {cb_5, 70},
                   {st_1, 0}, {ole_skin, 0}});
}

void w_ww_agentes_int::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    rt::setUnitGeometry(dw_1, QRect(110, 228, 2272, 1000));
    rt::setUnitGeometry(em_like, QRect(526, 64, 773, 96));
    rt::setUnitGeometry(st_1, QRect(123, 80, 389, 64));
    rt::setUnitGeometry(ole_skin, QRect(142, 1280, 146, 128));
    placeButtons({{cb_2, 553}, {cb_modificar, 1019}, {cb_eliminar, 1486}, {cb_5, 1952}}, 1296);
}

void w_ww_agentes_int::open()
{
    globals::skinBlock(this);
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    enableButtons();
}

void w_ww_agentes_int::activate()
{
    em_like->setFocus();
    // Without a pending Add the activation only moves the focus, so switching between windows
    // keeps the selection.
    if (max1 != 1)
        return;
    // the filter the box set last still narrows the rows read
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
    // Left at 1, the flag would make each later activation read the list again and put the
    // selection back on row 1.
    max1 = 0;
}

long w_ww_agentes_int::digitando(int key, unsigned)
{
    if (keyLeavesFilter(key))
        return 0;
    // The filter is built anew from the box's whole text, so an erased letter counts as much as a
    // typed one.
    filterAndSort(agentFilter(em_like->text()), QStringLiteral("agentes_int_agente asc"));
    return 0;
}

std::optional<rt::WindowParm> w_ww_agentes_int::selectedRecordParm() const
{
    return selectedNumberParm(kAgentNumber);
}

void w_ww_agentes_int::formOpened(Step step)
{
    if (step == Step::Add)
        max1 = 1;
}

std::optional<RecordDeletion> w_ww_agentes_int::selectedDeletion() const
{
    // the agent's rows in zonas_x_agentes stay, as they always have
    return selectedNumberDeletion(QStringLiteral("agentes_int"), QStringLiteral("agente"), kAgentNumber);
}

void w_ww_agentes_int::recordDeleted(long row, DeleteOutcome outcome)
{
    // The row leaves the list whatever the outcome; only the message below depends on it.
    dw_1->DeleteRow(row);
    if (outcome == DeleteOutcome::Deleted)
        rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El agente ha sido borrado"));
    selectFirstRow();
    em_like->clearText();
    em_like->setFocus();
}
