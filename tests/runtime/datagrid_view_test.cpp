// What the grid control shows and what its clicks report.
#include "datagrid_fixture.h"

#include "runtime/datagrid/layout_painter.h"
#include "runtime/datagrid/split_handle.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/virtual_keys.h"
#include "support/dialog_script.h"
#include "support/qt_printers.h"
#include "support/text_recorder.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using intl::test::addRows;
using intl::test::GridWindow;
using intl::test::TextRecorder;

namespace {

// Renders the viewport into a recorder of the same size and returns the strings drawn, so a test
// sees what painting produced and not what the store holds. Calling it again repaints, which is
// how the tests observe a change of sort, scroll position or data.
QStringList paintedTexts(rt::DataGrid &grid)
{
    TextRecorder recorder(grid.viewport()->size());
    grid.viewport()->render(&recorder);
    return recorder.strings();
}

// The point is in viewport coordinates and indexes the grabbed image directly, which assumes a
// device pixel ratio of 1.
QColor pixelAt(rt::DataGrid &grid, const QPoint &p)
{
    return grid.viewport()->grab().toImage().pixelColor(p);
}

// The header arrow of the browse grids: a computed field that reads the sort in force.
QString arrowStatement(const QString &column)
{
    // The sort is lowered before the search, so "nombre A" is found as 'nombre a'. The placeholder
    // receives the column name with its direction letter, and pos gives a number above 0 when that
    // pair is in the sort.
    const QString test = u"pos(lower(describe('datagrid.table.sort')), '%1')"_s;
    // Both searches go in through one arg call, which replaces %1 and %2 together and does not
    // rescan the inserted text. Ascending gives '5', descending '6', any other sort the empty
    // string.
    const QString expression = u"if(%1 > 0, '5', if(%2 > 0, '6', ''))"_s.arg(test.arg(column + u" a"_s),
                                                                          test.arg(column + u" d"_s));
    // The expression sits between double quotes in the statement, so its own literals have to use
    // single quotes. For the column nombre the new object is called nombre_a. In the Marlett font
    // the characters 5 and 6 are drawn as up and down triangles.
    return u"create compute( band=header alignment=\"1\" expression=\"%1\" border=\"0\" color=\"16777215\" "
           "x=\"270\" y=\"8\" height=\"48\" width=\"500\" format=\"[general]\" name=%2_a font.face=\"Marlett\" "
           "font.height=\"-10\" font.weight=\"400\" background.mode=\"1\" background.color=\"553648127\" )"_s
        .arg(expression, column);
}

} // namespace

// The expected texts use a point for thousands and a comma for decimals: 1234.5 must appear as
// 1.234,50, and -3 keeps its two decimals.
TEST(DataGridView, ShowsValuesThroughDisplayFormatsAndCodeTables)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    w.grid()->SetItem(1, u"importe"_s, rt::Value(1234.5));
    w.grid()->SetItem(2, u"importe"_s, rt::Value(-3.0));
    // Day and month differ, so a swapped order would paint 03/09/2024 and fail the check below.
    w.grid()->SetItem(1, u"fecha"_s, rt::Value(QDate(2024, 3, 9)));
    const QStringList texts = paintedTexts(*w.grid());
    EXPECT_TRUE(texts.contains(u"1.234,50"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"-3,00"_s));
    EXPECT_TRUE(texts.contains(u"09/03/2024"_s));
    EXPECT_TRUE(texts.contains(u"Nombre"_s));   // the header caption
}

// The compute is created once and the sort changes afterwards. An arrow that follows the sort
// therefore proves that the expression is evaluated again at painting, not fixed when Modify ran.
TEST(DataGridView, HeaderArrowsAreEvaluatedWhenPainted)
{
    GridWindow w;
    addRows(*w.grid(), 3);
    ASSERT_EQ(w.grid()->Modify(arrowStatement(u"nombre"_s)), QString());
    // SetPosition answers 1 for the object just created, which also shows that Modify registered
    // it under that name, and -1 for a name the grid does not have.
    EXPECT_EQ(w.grid()->SetPosition(u"nombre_a"_s, u"header"_s, true), 1);
    EXPECT_EQ(w.grid()->SetPosition(u"sin_objeto"_s, u"header"_s, true), -1);
    const QString up(QChar(0x25B2)), down(QChar(0x25BC));
    const struct
    {
        const char *sort;
        QString arrow;
    } cases[] = {{"nombre A", up}, {"nombre D", down}, {"codigo A", QString()}};
    // Sorting by codigo matches neither search, so its expected arrow is a null string, equal to
    // neither triangle: both checks then demand that the arrow be absent.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sort);
        ASSERT_EQ(w.grid()->SetSort(QString::fromLatin1(c.sort)), 1);
        w.grid()->Sort();
        const QStringList texts = paintedTexts(*w.grid());
        EXPECT_EQ(texts.contains(up), c.arrow == up);
        EXPECT_EQ(texts.contains(down), c.arrow == down);
    }
}

// With 20,000 rows, painting has to be bounded by the view and not by the row count.
TEST(DataGridView, PaintsOnlyTheRowsInView)
{
    GridWindow w;
    addRows(*w.grid(), 20000);
    w.grid()->ScrollToRow(15000);
    const QStringList texts = paintedTexts(*w.grid());
    const rt::GridGeometry g = w.grid()->geometry();
    EXPECT_TRUE(texts.contains(u"Fila 15000"_s));
    // The list is searched for whole entries, so "Fila 15000" does not count as "Fila 1".
    EXPECT_FALSE(texts.contains(u"Fila 1"_s));
    // One name is painted per row, so the number of names must equal the rows the geometry reports
    // as visible.
    const long names = std::count_if(texts.begin(), texts.end(), [](const QString &t) { return t.startsWith(u"Fila "_s); });
    EXPECT_EQ(names, g.lastVisibleRow() - g.firstVisibleRow() + 1);
    // A fixed ceiling as well: if the geometry itself reported far too many rows, the comparison
    // above could still hold.
    EXPECT_LE(names, 20);
}

// The page calls return the first row now in view. With 10 rows per page, for example, they would
// give 11, 21 and then 11 again, while GetRow stays at 1.
TEST(DataGridView, ScrollsByPagesWithoutMovingTheCurrentRow)
{
    GridWindow w;
    addRows(*w.grid(), 100);
    const long perPage = w.grid()->geometry().rowsPerPage();
    EXPECT_EQ(w.grid()->ScrollNextPage(), 1 + perPage);
    EXPECT_EQ(w.grid()->ScrollNextPage(), 1 + 2 * perPage);
    EXPECT_EQ(w.grid()->ScrollPriorPage(), 1 + perPage);
    EXPECT_EQ(w.grid()->GetRow(), 1);
    EXPECT_TRUE(paintedTexts(*w.grid()).contains(u"Fila %1"_s.arg(1 + perPage)));
    // From five rows per page upwards these calls ask for more pages than 100 rows fill, so the
    // view has to stop with row 100 as its last.
    for (int i = 0; i < 20; ++i)
        w.grid()->ScrollNextPage();
    EXPECT_EQ(w.grid()->geometry().lastVisibleRow(), 100);
}

// Row 0 in a report means that the click fell on no data row: on the header caption, or on the
// empty space below the rows.
TEST(DataGridView, ClicksReportTheObjectAndRow)
{
    rt::DataObjectBuilder b(u"t_botones"_s, rt::Presentation::Tabular);
    b.band(u"header"_s, 72).band(u"detail"_s, 80);
    b.column(u"codigo"_s, u"long"_s).tab(10).label(u"Codigo"_s, 10, 4, 300, 60).at(10, 4, 300, 70);
    b.button(u"b_1"_s, u"Ver"_s).at(400, 4, 300, 70);
    rt::registerDataObject(b.build());
    GridWindow w(u"t_botones"_s);
    for (int i = 0; i < 3; ++i)
        w.grid()->InsertRow(0);
    // Entries logged while the window was built and the rows inserted would otherwise come before
    // the clicks.
    w.grid()->log.clear();

    w.driver().clickCell(u"dw_1"_s, u"codigo_t"_s, 0);
    w.driver().clickCell(u"dw_1"_s, u"codigo"_s, 2, Qt::RightButton);
    w.driver().clickCell(u"dw_1"_s, u"b_1"_s, 3);
    w.driver().doubleClickCell(u"dw_1"_s, u"codigo"_s, 1);
    // The last click keeps the x of codigo but lands 40 pixels below row 3, where there is no
    // object.
    const QRect last = w.grid()->objectRect(u"codigo"_s, 3);
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(last.center().x(), last.bottom() + 40));

    // The order matters: a button reports clicked before buttonclicked, and a double click reports
    // clicked before doubleclicked. The right button gives rbuttondown without a clicked. The last
    // entry ends in a space because the object name is empty.
    const QStringList expected = {u"clicked 0 codigo_t"_s, u"rbuttondown 2 codigo"_s, u"clicked 3 b_1"_s,
                                  u"buttonclicked 3 b_1"_s, u"clicked 1 codigo"_s, u"doubleclicked 1 codigo"_s,
                                  u"clicked 0 "_s};
    QStringList mouse;
    // Focus entries are mixed in with the clicks and are dropped here; FocusEventsFollowTheUser
    // checks row and item focus.
    for (const QString &entry : w.grid()->log) {
        if (!entry.startsWith(u"rowfocus"_s) && !entry.startsWith(u"itemfocus"_s) && entry != u"getfocus"_s)
            mouse << entry;
    }
    EXPECT_EQ(mouse, expected);
    // The double click on row 1 was the last click on a row, and the click on empty space after it
    // must not move the current row.
    EXPECT_EQ(w.grid()->GetRow(), 1);
}

// The log is compared whole, so an extra or repeated event fails too. A click is reported before
// the focus moves, the row change comes before the item change, and the Down key keeps the column.
TEST(DataGridView, FocusEventsFollowTheUser)
{
    GridWindow w;
    addRows(*w.grid(), 3);
    w.grid()->log.clear();
    w.driver().clickCell(u"dw_1"_s, u"cantidad"_s, 2);
    w.driver().pressInGrid(u"dw_1"_s, rt::vk::Down);
    EXPECT_EQ(w.grid()->log, (QStringList{u"clicked 2 cantidad"_s, u"rowfocuschanged 2"_s,
                                          u"itemfocuschanged 2 cantidad"_s, u"rowfocuschanged 3"_s,
                                          u"itemfocuschanged 3 cantidad"_s}));
}

TEST(DataGridView, ColumnsKeepTheirAttributesAcrossResetInsertAndRetrieve)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    // One Modify call carries four assignments; the empty string it returns means that none was
    // refused.
    ASSERT_EQ(w.grid()->Modify(u"nombre.background.mode=0 nombre.background.color=255 cantidad.protect=1 fecha.visible=0"_s),
              QString());
    w.grid()->Reset();
    addRows(*w.grid(), 1);
    // Inserting at 1 puts the empty row first and pushes the added one to row 2, so the pixel
    // check below has a cell without text.
    w.grid()->InsertRow(1);
    // Describe answers several attributes at once, one per line, in the order asked.
    EXPECT_EQ(w.grid()->Describe(u"nombre.background.color cantidad.protect fecha.visible"_s), u"255\n1\n0"_s);
    // SetColumn refuses a column that is protected, and likewise one that is not visible.
    EXPECT_EQ(w.grid()->SetColumn(u"cantidad"_s), -1);
    EXPECT_EQ(w.grid()->SetColumn(u"fecha"_s), -1);
    const QRect cell = w.grid()->objectRect(u"nombre"_s, 1);   // the inserted row: no text over it
    // The color number holds red in its lowest byte, so 255 is pure red.
    EXPECT_EQ(pixelAt(*w.grid(), cell.center()), QColor(255, 0, 0));
}

TEST(DataGridView, SelectedRowsAreHighlighted)
{
    GridWindow w;
    addRows(*w.grid(), 3);
    w.grid()->SelectRow(2, true);
    EXPECT_TRUE(w.grid()->IsSelected(2));
    // The search starts after the given row: from 0 it finds row 2, and from 2 it finds nothing
    // more and returns 0.
    EXPECT_EQ(w.grid()->GetSelectedRow(0), 2);
    EXPECT_EQ(w.grid()->GetSelectedRow(2), 0);
    const QRect selected = w.grid()->objectRect(u"fecha"_s, 2);
    const QRect plain = w.grid()->objectRect(u"fecha"_s, 3);
    EXPECT_EQ(pixelAt(*w.grid(), selected.center()), QApplication::palette().color(QPalette::Highlight));
    EXPECT_NE(pixelAt(*w.grid(), plain.center()), QApplication::palette().color(QPalette::Highlight));
}

TEST(DataGridView, DraggingAHeaderEdgeResizesTheColumn)
{
    GridWindow w;
    addRows(*w.grid(), 1);
    const QRect caption = w.grid()->objectRect(u"codigo_t"_s, 0);
    const int widthBefore = w.grid()->Describe(u"codigo.width"_s).toInt();
    const int nextBefore = w.grid()->Describe(u"nombre.x"_s).toInt();
    // The grab point is one pixel right of the caption, since QRect::right() is still the last
    // pixel inside it.
    const QPoint edge(caption.right() + 1, caption.center().y());
    QTest::mousePress(w.grid()->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    // The event is built by hand to state that the left button is held during the move: no button
    // changes, so the first button argument is NoButton, and the second carries LeftButton.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), w.grid()->viewport()->mapToGlobal(QPointF(edge + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.grid()->viewport(), &move);
    QTest::mouseRelease(w.grid()->viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(30, 0));
    // The drag is in pixels and the attributes are in layout units, so a tolerance of 5 units
    // absorbs the rounding. The next column must shift by the same amount, and the caption must
    // keep the width of its column.
    EXPECT_NEAR(w.grid()->Describe(u"codigo.width"_s).toInt(), widthBefore + rt::pixelsToUnitsX(30), 5);
    EXPECT_NEAR(w.grid()->Describe(u"nombre.x"_s).toInt(), nextBefore + rt::pixelsToUnitsX(30), 5);
    EXPECT_EQ(w.grid()->Describe(u"codigo_t.width"_s), w.grid()->Describe(u"codigo.width"_s));
}

TEST(DataGridView, SplitPanesScrollOnTheirOwn)
{
    GridWindow w(u"t_edicion"_s, QSize(400, 240));
    addRows(*w.grid(), 2);
    w.grid()->setHSplitScroll(true);
    // the user drags the grip beside the scroll bar to 120 pixels from the left
    auto *grip = w.grid()->findChild<rt::SplitHandle *>();
    ASSERT_TRUE(grip && grip->isVisible());
    // The target is chosen in the viewport, but the events go to the grip, so the point passes
    // through global coordinates into those of the grip.
    const QPoint target = w.grid()->viewport()->mapToGlobal(QPoint(120, 10));
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QMouseEvent drag(QEvent::MouseMove, QPointF(grip->mapFromGlobal(target)), QPointF(target), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &drag);
    // The target is mapped again here because the grip may have moved with the drag, which would
    // make its earlier local position stale.
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, grip->mapFromGlobal(target));
    ASSERT_EQ(w.grid()->horizontalSplit(), 120);
    // Scrolling to the far end would carry codigo out of view if the left pane moved too. Finding
    // it by a hit test at its own rectangle shows that it stayed.
    w.grid()->horizontalScrollBar()->setValue(w.grid()->horizontalScrollBar()->maximum());
    const QRect codigo = w.grid()->objectRect(u"codigo"_s, 1);
    long row = 0;
    EXPECT_EQ(w.grid()->objectAt(codigo.center(), &row).name, u"codigo"_s);   // still in the left pane
    EXPECT_EQ(row, 1);
    const QRect importe = w.grid()->objectRect(u"importe"_s, 1);
    // Nothing of importe may start left of the split at 120, where the other pane is drawn.
    EXPECT_GE(importe.left(), 120);
    EXPECT_EQ(w.grid()->objectAt(importe.center()).name, u"importe"_s);
}

// Two controls share the one item of pais: the plain field paints the stored code CHL, and the
// list paints its display text, Chile.
TEST(DataGridView, FreeformShowsTwoControlsOfOneColumn)
{
    rt::DataObjectBuilder b(u"t_ficha"_s, rt::Presentation::Freeform);
    b.column(u"pais"_s, u"char(3)"_s).tab(10).label(u"Pais:"_s, 10, 10, 200, 64).at(220, 10, 200, 64);
    // Each pair gives the display text first and the stored code second.
    b.control(u"pais_lista"_s, u"pais"_s).ddlb({{u"Argentina"_s, u"ARG"_s}, {u"Chile"_s, u"CHL"_s}}).tab(20).at(440, 10, 500, 64);
    rt::registerDataObject(b.build());
    GridWindow w(u"t_ficha"_s);
    w.grid()->InsertRow(0);
    w.grid()->SetItem(1, u"pais"_s, rt::Value(u"CHL"_s));
    const QStringList texts = paintedTexts(*w.grid());
    EXPECT_TRUE(texts.contains(u"Pais:"_s));
    EXPECT_TRUE(texts.contains(u"CHL"_s));
    EXPECT_TRUE(texts.contains(u"Chile"_s));
    w.driver().clickCell(u"dw_1"_s, u"pais_lista"_s, 1);
    w.driver().chooseInGrid(u"dw_1"_s, u"Argentina"_s);
    // Choosing the text Argentina must store ARG, and the plain field must then paint the new
    // code, as both read the same item.
    EXPECT_EQ(w.grid()->GetItemString(1, u"pais"_s).toString(), u"ARG"_s);
    EXPECT_TRUE(paintedTexts(*w.grid()).contains(u"ARG"_s));
}

// The painter works here on a bare store without a grid. Its bands are painted at an origin the
// caller gives, while hit tests take points relative to the band.
TEST(LayoutPainter, PaintsOneBandAtAnyOrigin)
{
    intl::test::registerGridTestObjects();
    rt::DataStore store(u"t_edicion"_s);
    store.InsertRow(0);
    store.SetItem(1, u"nombre"_s, rt::Value(u"Uno"_s));
    rt::LayoutPainter painter(store);
    EXPECT_EQ(painter.bandHeight(u"header"_s), rt::unitsToPixelsY(72));
    EXPECT_EQ(painter.bandHeight(u"detail"_s), rt::unitsToPixelsY(76));
    // A band the object does not have counts as height 0.
    EXPECT_EQ(painter.bandHeight(u"summary"_s), 0);

    TextRecorder recorder;
    {
        // The inner block ends the painter before the recorder is read.
        QPainter p(&recorder);
        painter.paintBand(p, u"detail"_s, 1, QPoint(100, 500));
    }
    // The list must match exactly, so the columns left empty may not draw any text.
    ASSERT_EQ(recorder.strings(), QStringList{u"Uno"_s});
    // The rectangle of nombre in layout units, turned into pixels within its band; adding the
    // origin (100, 500) gives the place where the text may be drawn.
    const QRect nombre = rt::unitsToPixels(QRect(270, 4, 500, 68));
    EXPECT_GE(recorder.texts().first().at.x(), 100 + nombre.left());
    EXPECT_LE(recorder.texts().first().at.y(), 500 + nombre.bottom());
    // The same point finds the column in the detail band and its caption in the header, so the
    // band named decides the answer.
    EXPECT_EQ(painter.objectAt(u"detail"_s, nombre.center(), 1), u"nombre"_s);
    EXPECT_EQ(painter.objectAt(u"header"_s, nombre.center(), 1), u"nombre_t"_s);
    EXPECT_EQ(painter.objectAt(u"detail"_s, QPoint(5000, 5), 1), QString());
}

// The summary adds up all rows, whereas the count in the footer covers the rows in view and so
// changes with the window height.
TEST(DataGridView, SummaryAndFooterShowTheirAggregates)
{
    rt::DataObjectBuilder b(u"t_resumen"_s, rt::Presentation::Tabular);
    b.band(u"header"_s, 60).band(u"detail"_s, 70).band(u"summary"_s, 70).band(u"footer"_s, 70);
    b.column(u"importe"_s, u"decimal(2)"_s).format(u"#,##0.00"_s).tab(10).label(u"Importe"_s, 10, 0, 400, 56).at(10, 0, 400, 66);
    b.compute(u"total"_s, u"sum(importe for all)"_s).format(u"#,##0.00"_s).band(u"summary"_s).at(10, 0, 400, 66);
    b.compute(u"en_pagina"_s, u"count(importe for page)"_s).band(u"footer"_s).at(10, 0, 400, 66);
    rt::registerDataObject(b.build());
    GridWindow w(u"t_resumen"_s, QSize(400, 200));
    // InsertRow returns the number of the new row, which SetItem then fills. The amounts 1000,
    // 2000, 3000 and 4000 add up to 10.000,00.
    for (int i = 1; i <= 4; ++i)
        w.grid()->SetItem(w.grid()->InsertRow(0), u"importe"_s, rt::Value(1000.0 * i));
    const QStringList few = paintedTexts(*w.grid());
    EXPECT_TRUE(few.contains(u"10.000,00"_s)) << few.join(u'|').toStdString();
    EXPECT_TRUE(few.contains(u"4"_s));   // every row is in view
    // Another 36 rows of 1 bring the sum to 10.036,00 and overfill the 200-pixel window.
    for (int i = 5; i <= 40; ++i)
        w.grid()->SetItem(w.grid()->InsertRow(0), u"importe"_s, rt::Value(1.0));
    const rt::GridGeometry g = w.grid()->geometry();
    const QStringList many = paintedTexts(*w.grid());
    EXPECT_TRUE(many.contains(QString::number(g.lastVisibleRow() - g.firstVisibleRow() + 1)));
    EXPECT_FALSE(many.contains(u"10.036,00"_s));   // the summary lies below the rows in view
}

// A getfocus handler that opens a message box and sends the focus back could set off further focus
// events and run again. The counts below demand a single round.
TEST(DataGridView, GetFocusHandlerSendingTheFocusBackDoesNotLoop)
{
    GridWindow w;
    addRows(*w.grid(), 1);
    auto *detail = new intl::test::ProbeGrid(w.window());
    detail->setObjectName(u"dw_detalles"_s);
    detail->setGeometry(0, 200, 820, 100);
    detail->setDataObject(u"t_edicion"_s);
    addRows(*detail, 1);
    detail->show();
    intl::test::DialogScript script;
    script.expectMessage(u"Error"_s, u"La descripcion no puede ser nula"_s);
    // The empty name is the condition under which the handler rejects the move to the second grid.
    w.grid()->SetItem(1, u"nombre"_s, rt::Value(QString()));
    detail->onGetFocus = [&] {
        if (w.grid()->GetItemString(1, u"nombre"_s).toString().isEmpty()) {
            rt::messageBox(u"Error"_s, u"La descripcion no puede ser nula"_s);
            // The column is set before the focus returns, so the first grid regains it on nombre
            // and not on codigo, which was clicked.
            w.grid()->SetColumn(u"nombre"_s);
            w.grid()->SetFocus();
        }
    };
    // The first grid has to hold the focus before the second click can take it away.
    w.driver().clickCell(u"dw_1"_s, u"codigo"_s, 1);
    w.driver().clickCell(u"dw_detalles"_s, u"nombre"_s, 1);
    script.verify();
    // A second message would mean that the handler had run again.
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(detail->events(u"getfocus"_s).size(), 1);
    EXPECT_EQ(detail->events(u"losefocus"_s).size(), 1);   // the handler sent the focus back
    EXPECT_EQ(w.grid()->events(u"losefocus"_s).size(), 1);
    // The focus may rest on the grid itself or on a widget inside it, such as a cell editor.
    EXPECT_TRUE(w.grid()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w.grid());
    EXPECT_EQ(w.grid()->GetColumnName(), u"nombre"_s);
}
