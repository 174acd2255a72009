/*
 * Fills in the steps the base browse leaves to it, using the table, key column and texts of a
 * ReferenceBrowseConfig. Opening reads the list; every activation without a list error reads it
 * again and puts the highlight back by row position, or, after an add, on the row with the highest
 * key. max1 carries the add between the two: formOpened sets it and a later activate looks for the
 * record and clears it.
 */
#include "rates/reference_browse.h"

#include <QPushButton>

#include "basewindows/sqlca_commands.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"

namespace {

// A null on either side is no match, so toDecimal is called only on two real numbers.
bool sameKey(const rt::Value &a, const rt::Value &b)
{
    return !a.isNull() && !b.isNull() && a.toDecimal() == b.toDecimal();
}

} // namespace

// The base is built before m_config, so title and formClass are read before config is moved from.
ReferenceBrowse::ReferenceBrowse(ReferenceBrowseConfig config)
    : RecordBrowse(config.title, {2519, 1336}, config.formClass), m_config(std::move(config))
{
    createControls();
}

void ReferenceBrowse::createControls()
{
    rt::setUnitGeometry(createList(m_config.dataObject), QRect(82, 68, 2304, 1000));
    globals::addSkinControl(this, QRect(247, 1140, 146, 128));
    createButtons();
    placeButtons({{cb_2, 549}, {cb_modificar, 1015}, {cb_eliminar, 1481}, {cb_5, 1947}}, 1116);
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);
    applyTabOrder({{dw_1, 10}, {cb_2, 20}, {cb_modificar, 30}, {cb_eliminar, 40}, {cb_5, 50}});
}

void ReferenceBrowse::open()
{
    globals::skinBlock(this);
    dw_1->Retrieve();
}

// max() over an empty table still returns a row, holding null, so a successful read alone does not
// prove there is a key.
std::optional<rt::Value> ReferenceBrowse::highestKey() const
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return std::nullopt;
    rt::Value max = rt::Value::null(rt::ValueType::Decimal);
    sqlca->selectInto(QStringLiteral("select max ( %1 ) from %2").arg(m_config.keyColumn, m_config.table), {}, {&max});
    if (sqlca->sqlcode() != rt::Transaction::success || max.isNull())
        return std::nullopt;
    return max;
}

void ReferenceBrowse::activate()
{
    if (listErrordb() == 1)
        return;
    const std::optional<rt::Value> max = highestKey();
    // Taken before Retrieve, which replaces the rows this number refers to.
    long row = selectedRow();
    dw_1->Retrieve();
    if (max1 == 1) {
        for (long i = 1; i <= dw_1->RowCount(); ++i) {
            if (max && sameKey(dw_1->GetItemDecimal(i, m_config.keyColumn), *max)) {
                dw_1->ScrollToRow(i);
                dw_1->SelectRow(i, true);
                row = selectedRow();
                // Ends the loop: a match at row 3 of 10 sets i to 10, and the increment then
                // passes the last row.
                i = dw_1->RowCount();
            }
            // Cleared inside the loop, so an empty list leaves max1 at 1 and the next activation
            // looks again.
            max1 = 0;
        }
    }
    highlight(row);
    dw_1->SetFocus();
}

// With no row highlighted before, or with an empty list, the selection falls to row 1.
void ReferenceBrowse::highlight(long row)
{
    dw_1->ScrollToRow(row);
    dw_1->SelectRow(row < 1 || dw_1->RowCount() < 1 ? 1 : row, true);
}

std::optional<rt::WindowParm> ReferenceBrowse::selectedRecordParm() const
{
    return selectedNumberParm(m_config.keyColumn);
}

void ReferenceBrowse::formOpened(Step step)
{
    if (step == Step::Add)
        max1 = 1;
}

bool ReferenceBrowse::stepStopped(Step step) const
{
    // after a database error of the list only Agregar stops
    return step == Step::Add && listErrordb() == 1;
}

std::optional<RecordDeletion> ReferenceBrowse::selectedDeletion() const
{
    return selectedNumberDeletion(m_config.table, m_config.keyColumn, m_config.keyColumn);
}

// RowCount still includes the deleted record here. Deleting row 5 of 5 moves to 4, row 3 of 5
// stays 3 because the next record moves up, and row 1 stays 1.
void ReferenceBrowse::recordDeleted(long row, DeleteOutcome outcome)
{
    // the row that takes the deleted one's place, counted before the list is read again
    if (row - 1 < 1)
        row = 1;
    else if (dw_1->RowCount() <= row)
        row -= 1;
    if (outcome == DeleteOutcome::Deleted)
        rt::messageBox(QStringLiteral("Suceso"), m_config.deletedText);
    dw_1->Retrieve();
    dw_1->ScrollToRow(row);
    dw_1->SelectRow(row, true);
}
