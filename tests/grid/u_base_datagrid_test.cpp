// The base grid over the scratch database, driven as a user would: header clicks, the row
// highlight, the pop-up menu's filters and sorts, database errors.
#include <QTest>
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "globals/globals.h"
#include "startup/uo_transaction.h"
#include "support/dialog_script.h"
#include "support/qt_printers.h"
#include "support/split_grip.h"
#include "runtime/print/print_preview.h"

#include <QScrollBar>

using namespace Qt::StringLiterals;
using grid_test::columnTexts;
using grid_test::selectedRows;

namespace {

// Adds nothing to the shared suite. It gives these tests a group name of their own, so a gtest
// filter on BaseGrid.* picks them out.
class BaseGrid : public grid_test::GridSuite
{
};

// Reads the computed field named after the column plus "_a", as evaluated for row 1. The tests
// below expect "5" while the column sorts ascending, "6" while it sorts descending and an empty
// string when it is outside the sort; in Marlett those two characters draw as an up and a down
// triangle.
QString arrow(const u_base_datagrid &grid, const QString &column)
{
    return grid.store().computedValue(column + u"_a"_s, 1).toString();
}

// Joins name and arrow, so a failed comparison prints which column is wrong. An unsorted column
// gives "limite=" with nothing after the sign.
QStringList arrows(const u_base_datagrid &grid, const QStringList &columns)
{
    QStringList out;
    for (const QString &column : columns)
        out << column + u"="_s + arrow(grid, column);
    return out;
}

} // namespace

TEST_F(BaseGrid, ConstructionMakesTheGridReadOnlyBoundToSqlcaWithItsDesignSort)
{
    // This data object brings a sort of its own, which both sort fields must take over before any
    // click.
    grid_test::GridHost host(u"t_clientes_orden"_s);
    u_base_datagrid *grid = host.grid();
    EXPECT_TRUE(grid->isReadOnly());
    EXPECT_EQ(grid->store().transObject(), &sqlca());
    EXPECT_EQ(grid->is_original_sort, u"descripcion A"_s);
    EXPECT_EQ(grid->is_sort, u"descripcion A"_s);
    EXPECT_EQ(columnTexts(*grid, u"descripcion"_s),
              QStringList({u"Alvarez"_s, u"Benitez"_s, u"O'Brien"_s, u"O'Brien"_s, u"Zapata"_s}));
}

TEST_F(BaseGrid, ThreeHeaderClicksSortAscendingDescendingAscendingWithTheArrowsFollowing)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    const QStringList shown = {u"clientes"_s, u"descripcion"_s, u"limite"_s};
    EXPECT_EQ(arrows(*grid, shown), QStringList({u"clientes="_s, u"descripcion="_s, u"limite="_s}));

    host.driver().clickCell(u"dw_1"_s, u"descripcion_t"_s, 0);
    EXPECT_EQ(grid->is_sort, u"descripcion A"_s);
    // Checked by code, since two customers share the name O'Brien and names alone would not show
    // which of them comes first.
    EXPECT_EQ(columnTexts(*grid, u"clientes"_s), QStringList({u"3"_s, u"5"_s, u"1"_s, u"4"_s, u"2"_s}));
    EXPECT_EQ(arrows(*grid, shown), QStringList({u"clientes="_s, u"descripcion=5"_s, u"limite="_s}));

    // the arrow lies over the caption: clicking it is clicking the caption
    host.driver().clickCell(u"dw_1"_s, u"descripcion_a"_s, 0);
    EXPECT_EQ(grid->is_sort, u"descripcion D"_s);
    EXPECT_EQ(columnTexts(*grid, u"descripcion"_s).first(), u"Zapata"_s);
    EXPECT_EQ(arrows(*grid, shown), QStringList({u"clientes="_s, u"descripcion=6"_s, u"limite="_s}));

    host.driver().clickCell(u"dw_1"_s, u"descripcion_t"_s, 0);
    EXPECT_EQ(grid->is_sort, u"descripcion A"_s);
    EXPECT_EQ(columnTexts(*grid, u"descripcion"_s).first(), u"Alvarez"_s);
    EXPECT_EQ(arrow(*grid, u"descripcion"_s), u"5"_s);

    // another header always starts ascending, and only its arrow shows
    host.driver().clickCell(u"dw_1"_s, u"descripcion_t"_s, 0);
    // The click just before turned descripcion to descending. Expecting "limite A" next shows that
    // the direction is not carried over from one column to another.
    host.driver().clickCell(u"dw_1"_s, u"limite_t"_s, 0);
    EXPECT_EQ(grid->is_sort, u"limite A"_s);
    // The null comes first, and the rest follow as numbers: compared as text, 1500,5 would stand
    // before 250 and 99,9 would come last.
    EXPECT_EQ(columnTexts(*grid, u"limite"_s),
              QStringList({u"<null>"_s, u"99,9"_s, u"250"_s, u"1500,5"_s, u"1500,5"_s}));
    EXPECT_EQ(arrows(*grid, shown), QStringList({u"clientes="_s, u"descripcion="_s, u"limite=5"_s}));
}

TEST_F(BaseGrid, FirstClickOnTheDesignSortColumnSortsDescending)
{
    grid_test::GridHost host(u"t_clientes_orden"_s);
    // The grid starts with is_sort at "descripcion A", so this first click already counts as the
    // second on that column and flips it to descending.
    host.driver().clickCell(u"dw_1"_s, u"descripcion_t"_s, 0);
    EXPECT_EQ(host.grid()->is_sort, u"descripcion D"_s);
    EXPECT_EQ(arrow(*host.grid(), u"descripcion"_s), u"6"_s);
}

TEST_F(BaseGrid, CodeTableColumnSortsByTheTextShown)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    host.driver().clickCell(u"dw_1"_s, u"estado_t"_s, 0);
    // The sort key wraps the column in LookUpDisplay, which orders rows by the display text of the
    // code table instead of the stored code. The arrow must still be matched to estado although
    // the key is no longer the bare column name.
    EXPECT_EQ(grid->is_sort, u"LookUpDisplay(estado) A"_s);
    EXPECT_EQ(arrow(*grid, u"estado"_s), u"5"_s);
    host.driver().clickCell(u"dw_1"_s, u"estado_t"_s, 0);
    EXPECT_EQ(grid->is_sort, u"LookUpDisplay(estado) D"_s);
    EXPECT_EQ(columnTexts(*grid, u"estado"_s).first(), u"I"_s);   // "Inactivo" after "Activo"
    EXPECT_EQ(arrow(*grid, u"estado"_s), u"6"_s);
}

TEST_F(BaseGrid, ArrowsStandOverVisibleColumnsOppositeTheirCaption)
{
    grid_test::GridHost host;
    const u_base_datagrid *grid = host.grid();
    // Describe answers "!" for an object that does not exist, so this proves that no arrow was
    // created at all, not merely that it is invisible.
    EXPECT_EQ(grid->Describe(u"mail_a.Name"_s), u"!"_s);   // hidden: no arrow
    EXPECT_EQ(grid->Describe(u"ruc_a.Band"_s), u"header"_s);
    EXPECT_EQ(grid->Describe(u"descripcion_a.X"_s), u"260"_s);
    EXPECT_EQ(grid->Describe(u"descripcion_a.Width"_s), u"700"_s);
    // 1 is right alignment: this arrow stands at the right end, away from the start of its
    // caption, the mirror image of limite below.
    EXPECT_EQ(grid->Describe(u"descripcion_a.Alignment"_s), u"1"_s);
    EXPECT_EQ(grid->Describe(u"limite_a.Alignment"_s), u"0"_s);   // right-aligned caption: arrow at the left
    EXPECT_EQ(grid->Describe(u"descripcion_a.Font.Face"_s), u"Marlett"_s);
    EXPECT_EQ(grid->Describe(u"descripcion_a.Color"_s), u"16777215"_s);
}

TEST_F(BaseGrid, SeveralKeySortShowsEveryKeysArrow)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    // SetSort stores the keys and Sort applies them. No header is clicked here, so the arrows have
    // to follow the sort expression itself, key by key.
    ASSERT_EQ(grid->SetSort(u"estado D, descripcion A"_s), 1);
    grid->Sort();
    EXPECT_EQ(arrows(*grid, {u"estado"_s, u"descripcion"_s, u"telefono"_s}),
              QStringList({u"estado=6"_s, u"descripcion=5"_s, u"telefono="_s}));
}

TEST_F(BaseGrid, FreeformDataObjectGetsNoArrowsAndNoHeaderSort)
{
    grid_test::GridHost host(u"t_clientes_ficha"_s);
    u_base_datagrid *grid = host.grid();
    EXPECT_EQ(grid->is_original_sort, u"clientes A"_s);
    // The design sort is still remembered for a freeform, but is_sort stays empty.
    EXPECT_TRUE(grid->is_sort.isEmpty());
    EXPECT_EQ(grid->Describe(u"descripcion_a.Name"_s), u"!"_s);
    // Called directly with the name a header click would pass, because this layout has no arrows
    // or header sort to click. The sort must come out of it untouched.
    grid->of_clicksort(u"descripcion_t"_s);
    EXPECT_TRUE(grid->is_sort.isEmpty());
}

TEST_F(BaseGrid, ClickOnACellHighlightsExactlyThatRow)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    // Rows count from 1 here, and row 0 means the header. The second click must also clear the
    // highlight left by the first, hence the comparison with a list of one row.
    host.driver().clickCell(u"dw_1"_s, u"descripcion"_s, 3);
    EXPECT_EQ(selectedRows(*grid), QList<long>({3}));
    host.driver().clickCell(u"dw_1"_s, u"telefono"_s, 2);
    EXPECT_EQ(selectedRows(*grid), QList<long>({2}));
    // after a header sort the highlight follows the current row
    host.driver().clickCell(u"dw_1"_s, u"descripcion_t"_s, 0);
    // Compared with GetRow instead of a fixed number, because sorting can move the current row to
    // another position.
    EXPECT_EQ(selectedRows(*grid), QList<long>({grid->GetRow()}));
}

TEST_F(BaseGrid, DatabaseErrorShowsOneSqlBoxAndMarksTheGrid)
{
    rt::DataObjectBuilder b(u"t_clientes_roto"_s);
    // The table has no column no_existe, so the server refuses the statement and names the column
    // in its error.
    b.select(u"SELECT clientes, no_existe FROM clientes"_s);
    b.column(u"clientes"_s, u"decimal(0)"_s).at(5, 4, 250, 68);
    b.column(u"no_existe"_s, u"char(10)"_s).at(260, 4, 250, 68);
    rt::registerDataObject(b.build());
    grid_test::GridHost host(u"t_clientes_roto"_s, QSize(400, 200), false);
    intl::test::DialogScript script;
    // A predicate instead of a fixed text: the wording belongs to the server, so the test looks
    // for the column name and rejects a message that opens with the SQLSTATE prefix. It is set up
    // before Retrieve because the box appears during that call.
    script.expectMessageWhere(
        u"SQL box with the server's text"_s,
        [](const rt::MessageBoxRequest &box) {
            return box.title == u"SQL"_s && box.icon == rt::MessageIcon::StopSign && box.text.contains(u"no_existe"_s)
                && !box.text.startsWith(u"SQLSTATE"_s);
        });
    u_base_datagrid *grid = host.grid();
    EXPECT_LT(grid->Retrieve(), 0);
    EXPECT_EQ(grid->errordb, 1);
    script.verify();
    EXPECT_EQ(script.messages().size(), 1u);

    // a grid error while sqlca holds no failure shows nothing and still answers 1
    ASSERT_EQ(sqlca().execute(u"SELECT 1"_s), 0);
    // The successful SELECT 1 has replaced the failure of the broken query in sqlca; otherwise
    // that earlier error would still be there for this call to find.
    EXPECT_EQ(grid->dberror(0, u"x"_s, QString(), rt::Buffer::Primary, 0), 1);
}

TEST_F(BaseGrid, SplitsItsHorizontalScrollingInTheGridAndInThePrintPreview)
{
    // Kept narrow so that the columns overflow and there is something to scroll.
    grid_test::GridHost host(u"t_clientes"_s, QSize(400, 260));
    u_base_datagrid *grid = host.grid();
    // the grid: the left pane keeps the first column while the right one scrolls to the last
    ASSERT_TRUE(intl::test::dragSplitGrip(*grid, 120));
    ASSERT_EQ(grid->horizontalSplit(), 120);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // Hit-testing the centre of an object's own rectangle checks that drawing positions and mouse
    // positions agree in both panes after scrolling.
    EXPECT_EQ(grid->objectAt(grid->objectRect(u"clientes"_s, 1).center()).name, u"clientes"_s);
    const QRect ruc = grid->objectRect(u"ruc"_s, 1);
    EXPECT_GE(ruc.left(), 120);
    EXPECT_EQ(grid->objectAt(ruc.center()).name, u"ruc"_s);

    // the print preview in the grid's place offers the same split
    ASSERT_EQ(grid->Modify(u"DataGrid.Print.Preview = yes"_s), QString());
    rt::print::PrintPreview *preview = grid->preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(intl::test::dragSplitGrip(*preview, 150));
    ASSERT_EQ(preview->horizontalSplit(), 150);
    // With the split at 150, x = 10 lies in the left pane and the last pixel of the viewport in
    // the right one. Both positions are taken before scrolling, to compare with afterwards.
    const int leftPaper = preview->paperLeft(10);
    const int rightPaper = preview->paperLeft(preview->viewport()->width() - 1);
    preview->horizontalScrollBar()->setValue(preview->horizontalScrollBar()->maximum());
    // Guards the two checks around it: with a maximum of 0 nothing would scroll and they would
    // hold trivially.
    EXPECT_GT(preview->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(preview->paperLeft(10), leftPaper);   // the left pane stays where it was
    EXPECT_EQ(preview->paperLeft(preview->viewport()->width() - 1),
              rightPaper - preview->horizontalScrollBar()->maximum());
}
