// The base grid's pop-up menu, chosen with the mouse as a user would: filters by and excluding
// the clicked value, removing the filter, the sort commands and the sort dialog's answers.
#include <algorithm>

#include <QTest>
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "runtime/datastore/dataobject.h"
#include "support/dialog_script.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;
using grid_test::chooseFromPopup;
using grid_test::columnTexts;
using grid_test::selectedRows;

namespace {

// Exercises the pop-up menu of the base grid through real mouse clicks on a shown window. A right
// click stores the row and column in il_rbdrow and is_rbdcolumn, and the chosen command then
// filters, sorts or opens the sort dialog for that cell. Tests read the outcome from the rows left
// in the primary buffer, from Describe and from the grid's public fields. Two sorts are tracked
// apart: is_sort belongs to header clicks and the menu's sort commands, is_dwsort to the dialog.
// Most tests use the five shared customers; the last one fills its own grid with real numbers.
class GridPopup : public grid_test::GridSuite
{
};

// Menu items are found by the caption they show, so these texts must match the menu exactly.
const QString kFilterBy = u"Filtrar por la Seleccion"_s;
const QString kFilterExcluding = u"Filtrar Excluyendo la Seleccion"_s;
const QString kRemoveFilter = u"Remover el Filtro"_s;
const QString kAscending = u"Ordena Ascendente"_s;
const QString kDescending = u"Ordena Descendiente"_s;
const QString kSpecifySort = u"Especifica Orden"_s;

// Searches only the rows now in the primary buffer, so a customer that is filtered out is not
// found. The answer holds until the next sort or filter.
long rowOfCustomer(u_base_datagrid &grid, int customer)
{
    return grid.Find(u"clientes = %1"_s.arg(customer), 1, grid.RowCount());
}

// Sorted as text, which makes the comparison independent of the row order in the grid. With
// one-digit customers this is also the numeric order.
QStringList customersShown(const u_base_datagrid &grid)
{
    QStringList shown = columnTexts(grid, u"clientes"_s);
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace

TEST_F(GridPopup, RightClickOnARowShowsTheSixCommandsAndDismissingChangesNothing)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    const QStringList before = columnTexts(*grid, u"clientes"_s);
    const QStringList shown = chooseFromPopup(host.driver(), u"dw_1"_s, u"telefono"_s, 3, QString());
    EXPECT_EQ(shown, QStringList({kFilterBy, kFilterExcluding, kRemoveFilter, u"-"_s, kAscending, kDescending,
                                  kSpecifySort}));
    // The right click also moves the current row, even though the menu is dismissed.
    EXPECT_EQ(grid->GetRow(), 3);
    EXPECT_EQ(grid->il_rbdrow, 3);
    EXPECT_EQ(grid->is_rbdcolumn, u"telefono"_s);
    EXPECT_EQ(columnTexts(*grid, u"clientes"_s), before);
    // "?" is what Describe answers when no filter is set.
    EXPECT_EQ(grid->Describe(u"datagrid.table.filter"_s), u"?"_s);
}

TEST_F(GridPopup, RightClickOutsideTheRowsOpensNoMenu)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    // Leaves known values in il_rbdrow and is_rbdcolumn, so the checks below can tell that the
    // click on the header did not touch them.
    chooseFromPopup(host.driver(), u"dw_1"_s, u"descripcion"_s, 2, QString());
    EXPECT_TRUE(chooseFromPopup(host.driver(), u"dw_1"_s, u"limite_t"_s, 0, kAscending).isEmpty());
    EXPECT_EQ(grid->il_rbdrow, 2);
    EXPECT_EQ(grid->is_rbdcolumn, u"descripcion"_s);
}

TEST_F(GridPopup, FiltersKeepExactlyTheRowsOfTheClickedValue)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    const QStringList all = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    const struct
    {
        const char *what;
        QString column;
        int customer;   // whose cell is right-clicked
        QString command;
        QStringList kept;
    } cases[] = {
        {"text holding an apostrophe", u"descripcion"_s, 1, kFilterBy, {u"1"_s, u"4"_s}},
        {"excluding it", u"descripcion"_s, 4, kFilterExcluding, {u"2"_s, u"3"_s, u"5"_s}},
        {"null", u"telefono"_s, 2, kFilterBy, {u"2"_s, u"4"_s}},
        {"excluding null", u"telefono"_s, 4, kFilterExcluding, {u"1"_s, u"3"_s, u"5"_s}},
        {"decimal shown with a comma", u"limite"_s, 3, kFilterBy, {u"1"_s, u"3"_s}},
        // a null differs from no value: like every comparison with null it keeps no row
        {"excluding the decimal", u"limite"_s, 1, kFilterExcluding, {u"2"_s, u"4"_s}},
        {"code-table column", u"estado"_s, 5, kFilterBy, {u"2"_s, u"5"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Looked up anew for each case, because removing a filter brings rows back and their order
        // is not checked here.
        const long row = rowOfCustomer(*grid, c.customer);
        ASSERT_GT(row, 0);
        chooseFromPopup(host.driver(), u"dw_1"_s, c.column, row, c.command);
        EXPECT_EQ(customersShown(*grid), c.kept);
        // After filtering exactly one row is selected, and it is the current one.
        EXPECT_EQ(selectedRows(*grid), QList<long>({grid->GetRow()}));
        // The menu opens only over a row. Row 1 is there because every case keeps at least two
        // rows.
        chooseFromPopup(host.driver(), u"dw_1"_s, c.column, 1, kRemoveFilter);
        EXPECT_EQ(customersShown(*grid), all);
        EXPECT_EQ(grid->FilteredCount(), 0);
    }
}

TEST_F(GridPopup, EachFilterReplacesTheOneBefore)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    chooseFromPopup(host.driver(), u"dw_1"_s, u"estado"_s, rowOfCustomer(*grid, 2), kFilterBy);
    EXPECT_EQ(customersShown(*grid), QStringList({u"2"_s, u"5"_s}));
    // Customers 3 and 5 share the telephone 021 555, but 3 has estado A and is hidden by the first
    // filter. If the filters were combined, only 5 would remain.
    chooseFromPopup(host.driver(), u"dw_1"_s, u"telefono"_s, rowOfCustomer(*grid, 5), kFilterBy);
    EXPECT_EQ(customersShown(*grid), QStringList({u"3"_s, u"5"_s}));   // customer 3 comes back
}

TEST_F(GridPopup, FilterOnAnObjectThatIsNoColumnChangesNothing)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    // The clicked cell is set by hand, since a right click on a caption opens no menu and could
    // not lead here.
    grid->il_rbdrow = 1;
    grid->is_rbdcolumn = u"descripcion_t"_s;
    grid->of_process_popup(u"m_filterbyselection"_s);
    grid->of_process_popup(u"m_-2"_s);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Describe(u"datagrid.table.filter"_s), u"?"_s);
}

TEST_F(GridPopup, SortCommandsSortTheClickedColumnAndSetTheHeaderSort)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    chooseFromPopup(host.driver(), u"dw_1"_s, u"descripcion"_s, 1, kDescending);
    EXPECT_EQ(grid->is_sort, u"descripcion D"_s);
    EXPECT_EQ(columnTexts(*grid, u"descripcion"_s).first(), u"Zapata"_s);
    // the next header click starts from the menu's sort
    host.driver().clickCell(u"dw_1"_s, u"descripcion_t"_s, 0);
    EXPECT_EQ(grid->is_sort, u"descripcion A"_s);

    chooseFromPopup(host.driver(), u"dw_1"_s, u"estado"_s, 1, kAscending);
    EXPECT_EQ(grid->is_sort, u"estado A"_s);   // the plain name, even for a code-table column
    // These are the stored codes, not the texts the code table displays.
    EXPECT_EQ(columnTexts(*grid, u"estado"_s), QStringList({u"A"_s, u"A"_s, u"A"_s, u"I"_s, u"I"_s}));
}

TEST_F(GridPopup, RemovingTheFilterGivesBackTheRowsInTheSortInForce)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    chooseFromPopup(host.driver(), u"dw_1"_s, u"descripcion"_s, 1, kDescending);
    ASSERT_EQ(grid->is_sort, u"descripcion D"_s);
    // Compares descriptions rather than customer numbers: 1 and 4 are both O'Brien, and their
    // order under this sort is not fixed.
    const QStringList sorted = columnTexts(*grid, u"descripcion"_s);
    chooseFromPopup(host.driver(), u"dw_1"_s, u"estado"_s, rowOfCustomer(*grid, 2), kFilterBy);
    ASSERT_LT(grid->RowCount(), 5);
    chooseFromPopup(host.driver(), u"dw_1"_s, u"descripcion"_s, 1, kRemoveFilter);
    EXPECT_EQ(columnTexts(*grid, u"descripcion"_s), sorted);
    EXPECT_EQ(grid->is_sort, u"descripcion D"_s);
}

TEST_F(GridPopup, SortDialogAnswersApplyTheBuiltOrOriginalSort)
{
    grid_test::GridHost host(u"t_clientes_orden"_s);
    u_base_datagrid *grid = host.grid();
    // The header click replaces the sort of the data object, so the dialog starts from "telefono
    // A" and not from "descripcion A".
    host.driver().clickCell(u"dw_1"_s, u"telefono_t"_s, 0);
    ASSERT_EQ(grid->is_sort, u"telefono A"_s);

    // OK: the sort built in the dialog (here the current one with one more key)
    {
        intl::test::DialogScript script;
        // Has to be in place before the menu command, which returns only after the dialog has
        // closed.
        script.driveResponse(u"w_dwsort"_s, [](rt::Window *dialog) {
            intl::test::WindowDriver d(dialog);
            // Double-clicking a source row appends it as the last key, ascending.
            d.doubleClickCell(u"dw_source"_s, u"column_desc"_s, 1);   // "Codigo"
            d.click(u"cb_ok"_s);
        });
        chooseFromPopup(host.driver(), u"dw_1"_s, u"descripcion"_s, 1, kSpecifySort);
        script.verify();
    }
    EXPECT_EQ(grid->is_dwsort, u"telefono A, clientes A"_s);
    EXPECT_EQ(grid->Describe(u"datagrid.table.sort"_s), u"telefono A, clientes A"_s);
    // Null telephones come first (2, 4), then 021 555 (3, 5), then 099 111 (1). Within equal
    // telephones the added key orders by customer.
    EXPECT_EQ(columnTexts(*grid, u"clientes"_s), QStringList({u"2"_s, u"4"_s, u"3"_s, u"5"_s, u"1"_s}));
    EXPECT_EQ(grid->is_sort, u"telefono A"_s);   // the dialog leaves the header sort alone

    // Original: the data object's own sort
    {
        intl::test::DialogScript script;
        script.driveResponse(u"w_dwsort"_s, [](rt::Window *dialog) { intl::test::WindowDriver(dialog).click(u"cb_original"_s); });
        chooseFromPopup(host.driver(), u"dw_1"_s, u"descripcion"_s, 1, kSpecifySort);
    }
    EXPECT_EQ(grid->Describe(u"datagrid.table.sort"_s), u"descripcion A"_s);
    EXPECT_EQ(columnTexts(*grid, u"descripcion"_s).first(), u"Alvarez"_s);

    // Cancelar, or a dialog closed any other way: nothing changes
    for (const bool byButton : {true, false}) {
        intl::test::DialogScript script;
        script.driveResponse(u"w_dwsort"_s, [byButton](rt::Window *dialog) {
            if (byButton)
                intl::test::WindowDriver(dialog).click(u"cb_cancel"_s);
            else
                dialog->closeWindow();
        });
        chooseFromPopup(host.driver(), u"dw_1"_s, u"descripcion"_s, 1, kSpecifySort);
        EXPECT_EQ(grid->Describe(u"datagrid.table.sort"_s), u"descripcion A"_s);
    }
    // Still the sort from the OK answer: neither Original nor a cancelled dialog overwrites it.
    EXPECT_EQ(grid->is_dwsort, u"telefono A, clientes A"_s);
}

TEST_F(GridPopup, FilterOnARealNumberKeepsExactlyTheRowsHoldingIt)
{
    rt::DataObjectBuilder b(u"t_medidas"_s);
    b.band(u"header"_s, 72).band(u"detail"_s, 76);
    b.column(u"clientes"_s, u"long"_s).label(u"Codigo"_s, 5, 4, 250, 64).at(5, 4, 250, 68);
    b.column(u"peso"_s, u"real"_s).label(u"Peso"_s, 260, 4, 500, 64).at(260, 4, 500, 68);
    rt::registerDataObject(b.build());
    // This data object has no select, so nothing is retrieved and the rows are inserted below.
    grid_test::GridHost host(u"t_medidas"_s, QSize(760, 260), false);
    u_base_datagrid *grid = host.grid();
    // The filter must write enough digits to tell neighbouring values apart. At 15 digits 0.1 +
    // 0.2 and 0.3 would both read 0.3; the first needs 0.30000000000000004. The last two values
    // check very small and very large numbers, which are written without an exponent.
    const double pesos[] = {1.0 / 3, 0.1 + 0.2, 0.3, 1.0 / 3 + 1e-16 * 3, 1e-20 / 3, 2.5e20 / 3};
    for (const double peso : pesos) {
        const long row = grid->InsertRow(0);
        // The customer number equals the row number at insertion, 1 to 6, and so identifies each
        // value in the cases below.
        grid->SetItem(row, u"clientes"_s, rt::Value::fromLong(row));
        grid->SetItem(row, u"peso"_s, rt::Value(peso));
    }
    const QStringList all = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s};
    const struct
    {
        const char *what;
        int customer;
        QString command;
        QStringList kept;
    } cases[] = {
        {"a third", 1, kFilterBy, {u"1"_s}},
        {"0.1 + 0.2 is not 0.3", 2, kFilterBy, {u"2"_s}},
        {"0.3", 3, kFilterBy, {u"3"_s}},
        {"one step above a third", 4, kFilterBy, {u"4"_s}},
        {"tiny", 5, kFilterBy, {u"5"_s}},
        {"huge", 6, kFilterBy, {u"6"_s}},
        {"excluding a third", 1, kFilterExcluding, {u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        chooseFromPopup(host.driver(), u"dw_1"_s, u"peso"_s, rowOfCustomer(*grid, c.customer), c.command);
        EXPECT_EQ(customersShown(*grid), c.kept);
        // Brings all six rows back, so that the next case can find its customer.
        chooseFromPopup(host.driver(), u"dw_1"_s, u"peso"_s, 1, kRemoveFilter);
        EXPECT_EQ(customersShown(*grid), all);
    }
}
