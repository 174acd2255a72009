/*
 * Lists the recipients, narrows them by two search boxes and, in the call mode GINT, hands the
 * chosen number to the waybill form. The mode is stored by open() and read later both by
 * enableButtons() and by the click on cb_1. An Add sets max1, and the next activation then lifts
 * the filter, reads the list again and empties the boxes. Both boxes feed one handler, so a key in
 * either filters by the two texts together.
 */
#include "parties/w_ww_destinatarios_int.h"

#include <QLabel>
#include <QPushButton>

#include "globals/colours.h"
#include "parties/browse_search.h"
#include "parties/recipient_dataobjects.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"

namespace {

const QString kWaybillForm = QStringLiteral("w_abm_guias_int");
const QString kPickMode = QStringLiteral("GINT");
const QString kRecipientNumber = QStringLiteral("destinatario");

} // namespace

w_ww_destinatarios_int::w_ww_destinatarios_int()
    : RecordBrowse(QStringLiteral("Destinatarios"), {2976, 1576}, QStringLiteral("w_abm_destinatarios_int"))
{
    createControls();
}

void w_ww_destinatarios_int::createControls()
{
    createList(kWwDestinatariosInt);
    em_like = createSearchBox(QStringLiteral("em_like"));
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Nombres:"), colours::kCompanyRed);
    st_2 = searchLabel(this, QStringLiteral("st_2"), QStringLiteral("Apellido:"), colours::kCompanyRed);
    em_apellido = createSearchBox(QStringLiteral("em_apellido"));
    for (rt::SearchBox *box : {em_like, em_apellido})
        rt::connectEvent(box, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                         [this](int key, unsigned flags) { digitando(key, flags); });
    ole_skin = globals::addSkinControl(this, QRect(2793, 8, 146, 128));
    createButtons();
    cb_1 = browseButton(this, QStringLiteral("cb_1"), QStringLiteral("Seleccionar"));
    setDefaultButton(cb_1);
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {em_apellido, 10}, {dw_1, 40}, {cb_1, 60}, {cb_2, 70}, {cb_modificar, 80},
                   {cb_eliminar, 90}, {cb_5, 100}, {st_1, 0}, {st_2, 0}, {ole_skin, 0}});

    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
}

void w_ww_destinatarios_int::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    rt::setUnitGeometry(em_like, QRect(375, 64, 791, 96));
    rt::setUnitGeometry(st_1, QRect(73, 80, 288, 64));
    rt::setUnitGeometry(st_2, QRect(1175, 80, 315, 64));
    rt::setUnitGeometry(em_apellido, QRect(1499, 64, 891, 96));
    rt::setUnitGeometry(dw_1, QRect(69, 288, 2766, 1000));
    rt::setUnitGeometry(ole_skin, QRect(2793, 8, 146, 128));
    placeButtons({{cb_1, 535}, {cb_2, 1001}, {cb_modificar, 1467}, {cb_eliminar, 1934}, {cb_5, 2400}}, 1340);
}

void w_ww_destinatarios_int::open()
{
    globals::skinBlock(this);
    // The mode must be stored before enableButtons() runs at the end of open(), because that
    // override reads callop.
    callop = parm().text();
    if (callop.isEmpty())
        cb_1->setEnabled(false);
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    enableButtons();
}

void w_ww_destinatarios_int::activate()
{
    em_like->setFocus();
    if (max1 != 1)
        return;
    retrieveList();
    max1 = 0;
}

void w_ww_destinatarios_int::retrieveList()
{
    // the boxes are emptied below, so the list they narrowed is shown whole again
    dw_1->SetFilter(QString());
    // Retrieve() applies the filter in force to the rows it reads, so the empty filter has to be
    // set before it; set afterwards, it would need a Filter() call, as in recordDeleted().
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    clearSearch();
}

// Empties the boxes but leaves the grid's filter alone, so both callers reset the filter first;
// otherwise empty boxes would stand over a narrowed list.
void w_ww_destinatarios_int::clearSearch()
{
    em_like->clearText();
    em_apellido->clearText();
    em_like->setFocus();
}

void w_ww_destinatarios_int::enableButtons()
{
    RecordBrowse::enableButtons();
    // Both conditions count: an empty list disables the button even in the mode GINT, and so does
    // a full list without a mode.
    cb_1->setEnabled(hasRows() && !callop.isEmpty());
}

long w_ww_destinatarios_int::digitando(int key, unsigned)
{
    if (keyLeavesFilter(key))
        return 0;
    // Surnames order only the recipients whose first names are equal.
    filterAndSort(recipientFilter(em_like->text(), em_apellido->text()), QStringLiteral("nombres asc,apellidos asc"));
    return 0;
}

std::optional<rt::WindowParm> w_ww_destinatarios_int::selectedRecordParm() const
{
    return selectedNumberParm(kRecipientNumber);
}

void w_ww_destinatarios_int::formOpened(Step step)
{
    if (step == Step::Add)
        max1 = 1;
}

void w_ww_destinatarios_int::cb_1_clicked()
{
    const std::optional<std::int64_t> key = selectedNumber(kRecipientNumber);
    if (!key || callop != kPickMode)
        return;
    // the waybill form may have closed while this browse stayed open: then there is nowhere to write
    rt::DataGrid *target = openFormGrid(kWaybillForm);
    if (!target)
        return;
    // SetText() is given neither row nor column, so where the number lands depends on the state of
    // the form's grid, not on this window.
    target->SetText(QString::number(*key));
    // The browse closes only after the number has been handed over; each early return above leaves
    // it open.
    closeWindow();
}

std::optional<RecordDeletion> w_ww_destinatarios_int::selectedDeletion() const
{
    // The grid column and the table's key column are both called destinatario, so one constant
    // serves for the two arguments.
    return selectedNumberDeletion(QStringLiteral("destinatarios_int"), kRecipientNumber, kRecipientNumber);
}

void w_ww_destinatarios_int::recordDeleted(long row, DeleteOutcome outcome)
{
    dw_1->DeleteRow(row);
    if (outcome == DeleteOutcome::Deleted)
        rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El destinatario ha sido borrado"));
    // The selection is dropped before the filter is lifted, because rows coming back into view
    // change the row numbers.
    dw_1->SelectRow(0, false);
    dw_1->SetFilter(QString());
    // SetFilter() only stores the expression; Filter() applies it, which brings the hidden rows
    // back without another read.
    dw_1->Filter();
    dw_1->SelectRow(1, true);
    clearSearch();
}
