/*
 * Runs the currency list: reads it, narrows it while the user types, and keeps it current after an
 * add or a delete. A released key goes from the search box to digitando, which turns the text into
 * a filter expression for the rows already in the grid. Opening the form for a new currency raises
 * max1, and the next activation reads the list again and lowers it; a delete takes the row out of
 * the grid directly.
 */
#include "rates/w_ww_monedas.h"

#include <QLabel>
#include <QPushButton>

#include "globals/colours.h"
#include "rates/reference_dataobjects.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/expr/expression.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

namespace {

const QString kMoneda = QStringLiteral("moneda");

} // namespace

// Upper-cases the typed text to match upper(descripcion) and appends %, so "eu" becomes a like
// test against EU%. Empty text returns an empty filter, with no like test at all.
QString currencyNameFilter(const QString &typed)
{
    if (typed.isEmpty())
        return {};
    return QStringLiteral("upper(descripcion) like ") + rt::expr::quoted(typed.toUpper() + QLatin1Char('%'));
}

w_ww_monedas::w_ww_monedas() : RecordBrowse(QStringLiteral("Monedas"), {2491, 1528}, QStringLiteral("w_abm_monedas"))
{
    createControls();
}

void w_ww_monedas::createControls()
{
    rt::setUnitGeometry(createList(kDwWwMonedaas), QRect(96, 252, 2304, 1012));

    em_like = rt::SearchBox::anyText(this, QStringLiteral("em_like"), 26);
    rt::setUnitGeometry(em_like, QRect(480, 64, 1211, 96));
    em_like->setSelectionGrid(dw_1);   // Up and Down move the list's selection
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned flags) { digitando(key, flags); });

    st_1 = new QLabel(QStringLiteral("Descripcion:"), this);
    st_1->setObjectName(QStringLiteral("st_1"));
    st_1->setFont(rt::desktopFont(QStringLiteral("Arial"), 10, QFont::Bold));
    rt::setTextColor(st_1, colours::kWhite);
    rt::setBackColor(st_1, colours::kCompanyRed);
    rt::setUnitGeometry(st_1, QRect(69, 80, 398, 64));

    globals::addSkinControl(this, QRect(2039, 84, 146, 128));
    createButtons();
    placeButtons({{cb_2, 549}, {cb_modificar, 1015}, {cb_eliminar, 1481}, {cb_5, 1947}}, 1296);
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);
    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50}, {cb_5, 60},
                   {st_1, 0}});
}

void w_ww_monedas::open()
{
    globals::skinBlock(this);
    // A list error ends the opening before the rows are read; stepStopped makes the same test for
    // the form steps.
    if (listErrordb() == 1)
        return;
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
}

void w_ww_monedas::activate()
{
    em_like->setFocus();
    // Without a pending add, activation ends here: the box has the focus, and rows, selection and
    // typed text stay as they were.
    if (max1 != 1)
        return;
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
    // Lowered once the list has been read, so later activations keep the rows until the next add.
    max1 = 0;
}

long w_ww_monedas::digitando(int key, unsigned)
{
    // Keys that the base class claims return before the filter is built again.
    if (keyLeavesFilter(key))
        return 0;
    filterAndSort(currencyNameFilter(em_like->text()), QStringLiteral("descripcion asc"));
    return 0;
}

std::optional<rt::WindowParm> w_ww_monedas::selectedRecordParm() const
{
    return selectedNumberParm(kMoneda);
}

void w_ww_monedas::formOpened(Step step)
{
    if (step == Step::Add)
        max1 = 1;
}

bool w_ww_monedas::stepStopped(Step) const
{
    return listErrordb() == 1;
}

std::optional<RecordDeletion> w_ww_monedas::selectedDeletion() const
{
    return selectedNumberDeletion(QStringLiteral("monedas"), kMoneda, kMoneda);
}

void w_ww_monedas::recordDeleted(long row, DeleteOutcome outcome)
{
    // The row leaves the grid whatever the outcome passed in; the message is shown just for
    // Deleted.
    dw_1->DeleteRow(row);
    if (outcome == DeleteOutcome::Deleted)
        rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La moneda ha sido borrada"));
    selectFirstRow();
    em_like->clearText();
    em_like->setFocus();
}
