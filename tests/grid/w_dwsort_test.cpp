// The sort dialog opened for a base grid and driven with the mouse and keys: the lists it
// starts from, moves by double-click and drag, and what each button hands back.
#include <functional>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "grid/w_dwsort.h"
#include "grid_fixture.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;
using grid_test::columnTexts;
using grid_test::dragRow;

namespace {

// Adds nothing to the shared suite; it groups the tests of the dialog under one name.
class SortDialog : public grid_test::GridSuite
{
};

// The entries of a list as "caption/name/direction".
QStringList entries(rt::DataGrid *list)
{
    // Data rows count from 1, so the loop runs up to and including RowCount; an empty list gives
    // an empty result.
    QStringList out;
    for (long row = 1; row <= list->RowCount(); ++row) {
        out << list->GetItemString(row, u"column_desc"_s).toString() + u'/'
                   + list->GetItemString(row, u"column_name"_s).toString() + u'/'
                   + list->GetItemString(row, u"sort_type"_s).toString();
    }
    return out;
}

QStringList captions(rt::DataGrid *list)
{
    return columnTexts(*list, u"column_desc"_s);
}

// Opens the dialog for the grid, runs `drive` inside it and answers the code it closed with.
int runDialog(u_base_datagrid *grid, const std::function<void(intl::test::WindowDriver &)> &drive)
{
    intl::test::DialogScript script;
    // Registered before the dialog opens, because openResponse does not return until the dialog
    // has closed and the steps must run in between. Capturing by reference is enough: `drive`
    // outlives the call that uses it.
    script.driveResponse(u"w_dwsort"_s, [&drive](rt::Window *dialog) {
        intl::test::WindowDriver driver(dialog);
        drive(driver);
    });
    // The grid travels as the object parameter: the dialog reads its sort from there and leaves
    // its result there in is_dwsort.
    const rt::OpenResult result =
        rt::WindowRegistry::openResponse(u"w_dwsort"_s, rt::enclosingWindow(grid), rt::WindowParm::fromObject(grid));
    script.verify();
    // A dialog that closes without a numeric answer counts as 0, the same as cancelling.
    return result.returned.kind() == rt::WindowParm::Kind::Number ? int(result.returned.number()) : 0;
}

} // namespace

TEST_F(SortDialog, ListsStartFromTheGridsSortAndItsCaptionedColumns)
{
    grid_test::GridHost host;
    // The three keys cover three cases: a code table column wrapped in LookUpDisplay, a plain
    // column and a column without a caption.
    ASSERT_EQ(host.grid()->SetSort(u"LookUpDisplay(estado) D, descripcion A, ruc A"_s), 1);
    runDialog(host.grid(), [](intl::test::WindowDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), u"Especificar Orden"_s);
        EXPECT_EQ(d.text(u"st_1"_s), u"Columnas Disponibles a Ordenar"_s);
        EXPECT_EQ(d.text(u"st_2"_s), u"Columnas Ordenadas"_s);
        EXPECT_EQ(d.text(u"st_3"_s), u"Ascendente"_s);
        // a sorted column without caption is listed all the same, under the "!" answer
        EXPECT_EQ(entries(d.grid(u"dw_select"_s)),
                  QStringList({u"Estado/estado/D"_s, u"Descripcion/descripcion/A"_s, u"!/ruc/A"_s}));
        // the rest, in column order; the hidden mail column has no caption and is not offered
        EXPECT_EQ(entries(d.grid(u"dw_source"_s)),
                  QStringList({u"Codigo/clientes/A"_s, u"Telefono/telefono/A"_s, u"Limite/limite/A"_s}));
        // The steps have to end by closing the dialog, so that the opening call can return.
        d.click(u"cb_cancel"_s);
    });
}

TEST_F(SortDialog, BuildsASeveralKeySortByDoubleClicksAndDrags)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    const int code = runDialog(grid, [](intl::test::WindowDriver &d) {
        rt::DataGrid *source = d.grid(u"dw_source"_s);
        rt::DataGrid *select = d.grid(u"dw_select"_s);
        ASSERT_EQ(captions(source), QStringList({u"Codigo"_s, u"Descripcion"_s, u"Telefono"_s, u"Limite"_s, u"Estado"_s}));
        // Taken from the bottom up, so the row numbers stay those of the full list: removing row 5
        // leaves Descripcion at row 2. What remains is Codigo, Telefono, Limite, which puts
        // Telefono at row 2 for the drag below.
        d.doubleClickCell(u"dw_source"_s, u"column_desc"_s, 5);   // Estado
        d.doubleClickCell(u"dw_source"_s, u"column_desc"_s, 2);   // Descripcion
        EXPECT_EQ(captions(select), QStringList({u"Estado"_s, u"Descripcion"_s}));
        dragRow(source, 2, select, 1);                             // Telefono, first
        EXPECT_EQ(captions(select), QStringList({u"Telefono"_s, u"Estado"_s, u"Descripcion"_s}));
        dragRow(select, 1, select, 3);                             // Telefono down onto the last row
        EXPECT_EQ(captions(select), QStringList({u"Estado"_s, u"Descripcion"_s, u"Telefono"_s}));
        // A target row of 0 stands for the empty space below the last row, so Telefono is appended
        // after Limite instead of returning to its old place.
        dragRow(select, 3, source, 0);                             // and back, below the last row
        EXPECT_EQ(captions(source), QStringList({u"Codigo"_s, u"Limite"_s, u"Telefono"_s}));
        // The key goes to the cancel button and must still trigger OK, which the code 1 below
        // confirms.
        d.pressIn(u"cb_cancel"_s, 13);                             // Enter presses OK, the default button
    });
    EXPECT_EQ(code, 1);
    // The list shows plain column names, yet estado comes back wrapped in LookUpDisplay as a
    // header click would write it. Telefono was dragged back and is absent.
    EXPECT_EQ(grid->is_dwsort, u"LookUpDisplay(estado) A, descripcion A"_s);
}

TEST_F(SortDialog, DragsPlaceTheEntryWhereItIsDropped)
{
    grid_test::GridHost host;
    // Sorts by four of the five captioned columns, so that Estado alone is left in the other list,
    // where it shows that drags inside one list leave the other alone.
    ASSERT_EQ(host.grid()->SetSort(u"clientes A, descripcion A, telefono A, limite A"_s), 1);
    // Inside one list the moved entry ends at the row it was dropped on. From 1 to 3, Codigo is
    // taken out, the next two move up and it lands third; from 4 to 2, Limite lands second and
    // pushes the others down. Dropped below the rows, it goes to the end.
    const struct
    {
        const char *what;
        long from, to;   // rows of the right-hand list; to 0: below the last row
        QStringList expected;
    } cases[] = {
        {"down", 1, 3, {u"Descripcion"_s, u"Telefono"_s, u"Codigo"_s, u"Limite"_s}},
        {"up", 4, 2, {u"Codigo"_s, u"Limite"_s, u"Descripcion"_s, u"Telefono"_s}},
        {"onto itself", 2, 2, {u"Codigo"_s, u"Descripcion"_s, u"Telefono"_s, u"Limite"_s}},
        {"onto the last row from above", 2, 4, {u"Codigo"_s, u"Telefono"_s, u"Limite"_s, u"Descripcion"_s}},
        {"below the last row", 1, 0, {u"Descripcion"_s, u"Telefono"_s, u"Limite"_s, u"Codigo"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog is opened afresh and cancelled for each case, so every case starts from the
        // same four keys.
        runDialog(host.grid(), [&c](intl::test::WindowDriver &d) {
            rt::DataGrid *select = d.grid(u"dw_select"_s);
            dragRow(select, c.from, select, c.to);
            EXPECT_EQ(captions(select), c.expected);
            EXPECT_EQ(captions(d.grid(u"dw_source"_s)), QStringList({u"Estado"_s}));
            d.click(u"cb_cancel"_s);
        });
    }
}

TEST_F(SortDialog, EntryFromTheOtherListLandsBeforeTheDropRowWithItsDirection)
{
    grid_test::GridHost host;
    ASSERT_EQ(host.grid()->SetSort(u"clientes D, descripcion A, telefono A"_s), 1);
    runDialog(host.grid(), [](intl::test::WindowDriver &d) {
        rt::DataGrid *source = d.grid(u"dw_source"_s);
        rt::DataGrid *select = d.grid(u"dw_select"_s);
        // Unlike a move inside one list, an entry from the other list is inserted before the
        // target row: Limite becomes row 2 and Descripcion slides to row 3.
        dragRow(source, 1, select, 2);   // Limite onto row 2 of three
        EXPECT_EQ(entries(select), QStringList({u"Codigo/clientes/D"_s, u"Limite/limite/A"_s,
                                                u"Descripcion/descripcion/A"_s, u"Telefono/telefono/A"_s}));
        // The direction belongs to the entry and travels with it, so Codigo arrives in the left
        // list as D while Estado beside it is A.
        d.doubleClickCell(u"dw_select"_s, u"column_desc"_s, 1);   // Codigo goes back, still descending
        EXPECT_EQ(entries(source), QStringList({u"Estado/estado/A"_s, u"Codigo/clientes/D"_s}));
        // released over no list: nothing moves
        QTest::mousePress(select->viewport(), Qt::LeftButton, Qt::NoModifier,
                          select->objectRect(u"column_desc"_s, 1).center());
        // The release goes to a label, outside both lists, after a press that picked up row 1. The
        // counts below must equal those before the press.
        QTest::mouseRelease(d.control(u"st_1"_s), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(select->RowCount(), 3);
        EXPECT_EQ(source->RowCount(), 2);
        // a click on the direction box or below the rows starts no drag
        const long before = qobject_cast<w_dwsort *>(d.window())->il_dragrow;
        d.clickCell(u"dw_select"_s, u"sort_type"_s, 3);
        // Compared with its earlier value and not with a fixed one, since the field may still hold
        // the row of a previous drag.
        EXPECT_EQ(qobject_cast<w_dwsort *>(d.window())->il_dragrow, before);
        EXPECT_EQ(u_base_datagrid::DraggedObject(), nullptr);
        d.click(u"cb_ok"_s);
    });
    // Codigo went back to the left list and has left the sort; the click on the direction box
    // leaves Telefono ascending.
    EXPECT_EQ(host.grid()->is_dwsort, u"limite A, descripcion A, telefono A"_s);
}

TEST_F(SortDialog, ButtonsAnswerTheirCodes)
{
    grid_test::GridHost host;
    u_base_datagrid *grid = host.grid();
    // A value that differs from the grid's real sort, so that any write by the buttons below would
    // show.
    grid->is_dwsort = u"telefono D"_s;
    ASSERT_EQ(grid->SetSort(u"descripcion A"_s), 1);
    EXPECT_EQ(runDialog(grid, [](intl::test::WindowDriver &d) { d.click(u"cb_cancel"_s); }), 0);
    EXPECT_EQ(runDialog(grid, [](intl::test::WindowDriver &d) { d.pressIn(u"dw_source"_s, 27); }), 0);   // Esc
    EXPECT_EQ(grid->is_dwsort, u"telefono D"_s);
    // Code 2 tells the caller to go back to the original sort. The dialog itself writes no sort
    // for it, so is_dwsort keeps the planted value.
    EXPECT_EQ(runDialog(grid, [](intl::test::WindowDriver &d) { d.click(u"cb_original"_s); }), 2);
    EXPECT_EQ(grid->is_dwsort, u"telefono D"_s);
    // OK with nothing selected hands back an empty sort
    EXPECT_EQ(runDialog(grid,
                        [](intl::test::WindowDriver &d) {
                            // The right-hand list starts with Descripcion alone, so this
                            // double-click empties it.
                            d.doubleClickCell(u"dw_select"_s, u"column_desc"_s, 1);
                            rt::DataGrid *source = d.grid(u"dw_source"_s);
                            const long rows = source->RowCount();
                            QTest::mouseDClick(source->viewport(), Qt::LeftButton, Qt::NoModifier,
                                               QPoint(10, source->viewport()->height() - 3));   // below the rows
                            EXPECT_EQ(source->RowCount(), rows);
                            d.click(u"cb_ok"_s);
                        }),
              1);
    // The code is still 1 here: an empty sort confirmed with OK is told apart from a cancel by the
    // code, not by the text.
    EXPECT_EQ(grid->is_dwsort, QString());
    EXPECT_EQ(grid->Describe(u"datagrid.table.sort"_s), u"descripcion A"_s);   // the dialog never sorts
}

// Tests a plain function of two numbers, so it needs neither database nor grid.
TEST(SortDialogPlace, CentresByItsOwnFormulaTruncatingTowardZero)
{
    // The expected values fit half of what the screen leaves beyond 1911 by 816. For 6000 by 4000
    // that is 4089 / 2 = 2044 and 3184 / 2 = 1592; for a width of 1000 it is -911 / 2 = -455, as
    // C++ integer division drops the fraction.
    const struct
    {
        int screenWidth, screenHeight;
        QPoint origin;
    } cases[] = {
        {6000, 4000, {2044, 1592}},
        {1000, 4000, {-455, 1592}},   // truncated toward zero, not down to -456
        {1911, 816, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screenWidth);
        EXPECT_EQ(sortDialogOrigin(c.screenWidth, c.screenHeight), c.origin);
    }
}

TEST_F(SortDialog, OpensWhereTheFormulaPlacesItWithWholeCaptions)
{
    grid_test::GridHost host;
    runDialog(host.grid(), [](intl::test::WindowDriver &d) {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // The formula works in layout units while Qt reports pixels, so the screen size is
        // converted first.
        const QPoint expected =
            sortDialogOrigin(rt::pixelsToUnitsX(screen.width()), rt::pixelsToUnitsY(screen.height()));
        // The tolerance of 4 units absorbs the rounding between whole pixels and units.
        EXPECT_NEAR(d.window()->unitX(), expected.x(), 4);
        EXPECT_NEAR(d.window()->unitY(), expected.y(), 4);
        for (const char *name : {"st_1", "st_2", "st_3"}) {
            const auto *label = d.control<QLabel>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            // sizeHint gives the width the text needs in the current font; a larger value than the
            // label's own width would mean a clipped caption.
            EXPECT_LE(label->sizeHint().width(), label->width()) << name << " is cut";
        }
        d.click(u"cb_cancel"_s);
    });
}
