// The grid control driven as a user would: clicks, typing and keys through the real widgets.
#include "datagrid_fixture.h"

#include "runtime/window/dialogs.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using intl::test::addRows;
using intl::test::DialogScript;
using intl::test::GridWindow;
using rt::GridObject;
namespace vk = rt::vk;

namespace {

// Reads the value held by the store, not the text still being typed, so a test can tell a pending
// edit from an accepted one.
QString text(const rt::DataGrid &grid, long row, const char *column)
{
    return grid.GetItemString(row, QString::fromLatin1(column)).toString();
}

QLineEdit *lineEditor(rt::DataGrid *grid)
{
    // Gives the focused line edit only when it lies inside this grid. The result is null when the
    // focus is elsewhere or in another kind of editor, such as a combo box.
    return qobject_cast<QLineEdit *>(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget())
                                         ? QApplication::focusWidget()
                                         : nullptr);
}

} // namespace

TEST(DataGridEditing, ItemChangedRunsBeforeTheValueIsStoredAndItsAnswerDecides)
{
    const struct
    {
        long answer;
        const char *stored;
        const char *columnAfterTab;
    } cases[] = {
        {0, "Nuevo", "cantidad"},   // accepted, the focus moves on
        {1, "Fila 1", "nombre"},    // refused, the focus stays
        {2, "Fila 1", "cantidad"},  // refused, the focus moves on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        GridWindow w;
        addRows(*w.grid(), 2);
        QString storedDuringHandler, data;
        w.grid()->onItemChanged = [&](long row, const GridObject &, const QString &typed) {
            // Reading the cell from inside the handler proves the order: the new text arrives as
            // the argument while the store still holds the old value.
            storedDuringHandler = text(*w.grid(), row, "nombre");
            data = typed;
            return c.answer;
        };
        w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 1);
        w.driver().typeInGrid(u"dw_1"_s, u"Nuevo"_s);
        w.driver().pressInGrid(u"dw_1"_s, vk::Tab);

        EXPECT_EQ(storedDuringHandler, u"Fila 1"_s);
        EXPECT_EQ(data, u"Nuevo"_s);
        EXPECT_EQ(text(*w.grid(), 1, "nombre"), QString::fromLatin1(c.stored));
        EXPECT_EQ(w.grid()->GetColumnName(), QString::fromLatin1(c.columnAfterTab));
        EXPECT_EQ(w.grid()->events(u"itemchanged"_s).size(), 1);
        if (c.answer == 1) {
            EXPECT_EQ(w.grid()->GetText(), u"Nuevo"_s);   // the refused text stays for the user to fix
        }
    }
}

TEST(DataGridEditing, HandlerThatReplacesTheRowsLeavesTheGridConsistent)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    // The handler removes the row being edited and adds three new ones. Row 2 exists again
    // afterwards, so checking the row number alone would let the typed text land in a row that is
    // not the one edited.
    w.grid()->onItemChanged = [&](long, const GridObject &, const QString &) {
        w.grid()->Reset();
        addRows(*w.grid(), 3);
        return 0L;
    };
    w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 2);
    w.driver().typeInGrid(u"dw_1"_s, u"Pisado"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);

    ASSERT_EQ(w.grid()->RowCount(), 3);
    for (long row = 1; row <= 3; ++row)
        EXPECT_EQ(text(*w.grid(), row, "nombre"), u"Fila %1"_s.arg(row));   // the typed text went nowhere
    // Which row ends up current is left open, but it must be one of the new rows.
    EXPECT_GE(w.grid()->GetRow(), 1);
    EXPECT_LE(w.grid()->GetRow(), 3);
    EXPECT_EQ(w.grid()->events(u"itemchanged"_s).size(), 1);
    // the grid goes on working on the new rows
    w.grid()->onItemChanged = nullptr;
    // The handler was taken away first, or accepting this edit would replace the rows once more.
    w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 3);
    w.driver().typeInGrid(u"dw_1"_s, u"Tercera"_s);
    EXPECT_EQ(w.grid()->AcceptText(), 1);
    EXPECT_EQ(text(*w.grid(), 3, "nombre"), u"Tercera"_s);
}

TEST(DataGridEditing, RowsChangedOnTheStoreItselfCloseThePendingEdit)
{
    GridWindow w;
    addRows(*w.grid(), 3);
    w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 3);
    w.driver().typeInGrid(u"dw_1"_s, u"Pendiente"_s);
    // These calls go to the store behind the grid, which has to notice by itself that row 3 and
    // its edit are gone. The inserted row leaves the grid with a row into which a stale edit could
    // be written.
    w.grid()->store().Reset();
    w.grid()->store().InsertRow(0);
    EXPECT_EQ(w.grid()->AcceptText(), 1);   // nothing pending for rows that are gone
    EXPECT_EQ(w.grid()->RowCount(), 1);
    EXPECT_TRUE(w.grid()->GetItem(1, u"nombre"_s).isNull());
    EXPECT_TRUE(w.grid()->events(u"itemchanged"_s).isEmpty());
}

TEST(DataGridEditing, ItemChangedAnswerDecidesOverWhatTheHandlerOrItsWindowWroteToTheCell)
{
    // The two forms that lean on this: the country form accepts the typed code and then writes
    // it padded ("7" stays "007"); the waybill form's tax-number rule opens a chooser whose pick
    // writes the customer's tax number and name, yet the typed number is what stays.
    enum class Writer { Handler, HandlerAfterAcceptText, ModalWindow };
    // An answer of 0 stores the typed 7 over whatever was written meanwhile, unless AcceptText
    // already stored it inside the handler: then the later 007 stands. Answers 1 and 2 refuse the
    // typed text and leave the 007 in place. The codigo written alongside stays 9 in every case,
    // as the answer concerns only the changed cell.
    const struct
    {
        const char *name;
        Writer writer;
        long answer;
        const char *nombre;   // the changed cell afterwards
        long codigo;          // another cell the writer set
        const char *column;   // current after Tab
    } cases[] = {
        {"handler, 0", Writer::Handler, 0, "7", 9, "cantidad"},
        {"handler, 1", Writer::Handler, 1, "007", 9, "nombre"},
        {"handler, 2", Writer::Handler, 2, "007", 9, "cantidad"},
        {"accepted then padded, 0", Writer::HandlerAfterAcceptText, 0, "007", 9, "cantidad"},
        {"accepted then padded, 2", Writer::HandlerAfterAcceptText, 2, "007", 9, "cantidad"},
        {"chooser, 0", Writer::ModalWindow, 0, "7", 9, "cantidad"},
        {"chooser, 2", Writer::ModalWindow, 2, "007", 9, "cantidad"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridWindow w;
        addRows(*w.grid(), 1);
        // Writes the cell under edit and a second one, so the test can tell the cell the answer
        // decides from one it must leave alone.
        const auto write = [&w] {
            w.grid()->SetItem(1, u"nombre"_s, rt::Value(u"007"_s));
            w.grid()->SetItem(1, u"codigo"_s, rt::Value::fromLong(9));
        };
        rt::WindowRegistry::registerClass(u"w_elige"_s, [] { return new rt::Window(rt::Window::Kind::Response); });
        DialogScript script;
        // The script plays the user's part in the chooser: it writes the cells and closes the
        // window, which lets openResponse return to the handler. The other writers open no window
        // and need no script.
        if (c.writer == Writer::ModalWindow)
            script.driveResponse(u"w_elige"_s, [&](rt::Window *chooser) {
                write();
                chooser->closeWindow();
            });
        w.grid()->onItemChanged = [&](long, const GridObject &, const QString &) {
            switch (c.writer) {
            // AcceptText comes before the write on purpose: it stores the 7 first, and the padded
            // value then replaces it. In the opposite order the typed text would be the last one
            // stored.
            case Writer::HandlerAfterAcceptText:
                w.grid()->AcceptText();
                write();
                break;
            case Writer::Handler: write(); break;
            case Writer::ModalWindow: rt::WindowRegistry::openResponse(u"w_elige"_s, w.window()); break;
            }
            return c.answer;
        };
        w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 1);
        w.driver().typeInGrid(u"dw_1"_s, u"7"_s);
        w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
        script.verify();
        EXPECT_EQ(text(*w.grid(), 1, "nombre"), QString::fromLatin1(c.nombre));
        EXPECT_EQ(w.grid()->GetItemNumber(1, u"codigo"_s).toLong(), c.codigo);
        EXPECT_EQ(w.grid()->GetColumnName(), QString::fromLatin1(c.column));
        // Neither the nested AcceptText nor the writes to the cell being changed raise the event a
        // second time.
        EXPECT_EQ(w.grid()->events(u"itemchanged"_s).size(), 1);
    }
}

TEST(DataGridEditing, AcceptTextInsideItemChangedStoresWithoutRaisingItAgain)
{
    GridWindow w;
    addRows(*w.grid(), 1);
    QString seen;
    w.grid()->onItemChanged = [&](long row, const GridObject &, const QString &) {
        // Called while the event for the same edit is still running, AcceptText stores the text
        // and answers 1, so the handler can read 42 from the cell before it has given its own
        // answer.
        EXPECT_EQ(w.grid()->AcceptText(), 1);
        seen = text(*w.grid(), row, "cantidad");
        return 0L;
    };
    w.driver().clickCell(u"dw_1"_s, u"cantidad"_s, 1);
    w.driver().typeInGrid(u"dw_1"_s, u"42"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Enter);
    EXPECT_EQ(seen, u"42"_s);
    // The outer edit finishes without raising the event again, although the value was already
    // stored by the inner call.
    EXPECT_EQ(w.grid()->events(u"itemchanged"_s).size(), 1);
    EXPECT_EQ(w.grid()->GetItemNumber(1, u"cantidad"_s).toLong(), 42);
}

TEST(DataGridEditing, BoxOpenedByAHandlerDoesNotLoop)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    DialogScript script;
    script.expectMessage(u"Error"_s, u"El codigo no puede ser nulo"_s);
    // as the forms guard their key: leaving an empty code brings the cursor back to it
    w.grid()->onItemFocusChanged = [&](long row, const GridObject &dwo) {
        // The event names the column that gains the focus. Leaving codigo out of the test keeps
        // the return to it from raising the same complaint again.
        if (dwo.name != u"codigo"_s && w.grid()->GetItem(row, u"codigo"_s).isNull()) {
            rt::messageBox(u"Error"_s, u"El codigo no puede ser nulo"_s);
            w.grid()->SetColumn(u"codigo"_s);
            w.grid()->SetFocus();
        }
    };
    // A null code is what makes the guard act. The click on codigo itself passes, and the Tab to
    // the next column is what opens the box.
    w.grid()->SetItem(1, u"codigo"_s, rt::Value::null(rt::ValueType::Long));
    w.driver().clickCell(u"dw_1"_s, u"codigo"_s, 1);
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
    script.verify();
    EXPECT_EQ(w.grid()->GetColumnName(), u"codigo"_s);
    // Opening the box and moving the focus back both happen inside a focus event, and either could
    // start the event over. Exactly one box shows that they do not.
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST(DataGridEditing, MasksAcceptAndRefuseWhatTheyShould)
{
    // Characters that do not fit are dropped one at a time and the rest kept: in 1a2b3c4 the
    // letters are skipped, 1, 2 and 3 fill the three places, and the 4 finds no room.
    const struct
    {
        const char *column;
        QString typed;
        QString held;
    } cases[] = {
        {"nombre", QString(27, u'a'), QString(26, u'a')},   // the 27th character is refused
        {"cantidad", u"ab"_s, QString()},                   // letters where digits go
        {"cantidad", u"1a2b3c4"_s, u"123"_s},               // three digits and no more
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        GridWindow w;
        addRows(*w.grid(), 1);
        // Emptying the cell first means the editor holds only what was typed.
        w.grid()->SetItem(1, QString::fromLatin1(c.column), rt::Value::null(rt::ValueType::String));
        w.driver().clickCell(u"dw_1"_s, QString::fromLatin1(c.column), 1);
        w.driver().typeInGrid(u"dw_1"_s, c.typed);
        QLineEdit *editor = lineEditor(w.grid());
        ASSERT_NE(editor, nullptr);
        // The editor is read before anything is accepted, so the mask must have refused the
        // characters while they were typed.
        EXPECT_EQ(editor->text(), c.held);
    }
}

TEST(DataGridEditing, ImpossibleDateRaisesItemErrorAndIsNotStored)
{
    // Answer 0 shows the runtime's message, 1 refuses without one, and both keep the focus on the
    // date. Answer 3 also refuses the value but lets Tab go on to the next column.
    const struct
    {
        long answer;
        bool box;
        const char *columnAfterTab;
    } cases[] = {
        {0, true, "fecha"},     // the runtime's message, the focus stays
        {1, false, "fecha"},    // refused silently
        {3, false, "activo"},   // refused, the focus moves on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        GridWindow w;
        addRows(*w.grid(), 1);
        DialogScript script;
        if (c.box)
            script.expectMessage(u"Error de validación"_s, u"El valor '31/02/2024' no es válido para Fecha."_s);
        w.grid()->onItemError = [&](long, const GridObject &, const QString &) { return c.answer; };
        w.driver().clickCell(u"dw_1"_s, u"fecha"_s, 1);
        w.driver().typeInGrid(u"dw_1"_s, u"31/02/2024"_s);
        w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
        script.verify();
        // The text cannot be turned into a date, so itemerror is raised once and itemchanged,
        // which is for values that could be stored, is not raised at all.
        EXPECT_EQ(w.grid()->events(u"itemerror"_s), QStringList{u"itemerror 1 fecha 31/02/2024"_s});
        EXPECT_TRUE(w.grid()->events(u"itemchanged"_s).isEmpty());
        EXPECT_TRUE(w.grid()->GetItem(1, u"fecha"_s).isNull());
        EXPECT_EQ(w.grid()->GetColumnName(), QString::fromLatin1(c.columnAfterTab));
    }
}

TEST(DataGridEditing, ValidDateIsStoredAsADate)
{
    GridWindow w;
    addRows(*w.grid(), 1);
    w.driver().clickCell(u"dw_1"_s, u"fecha"_s, 1);
    // The day comes first, and 2024 is a leap year, so this date exists where 31/02 does not.
    w.driver().typeInGrid(u"dw_1"_s, u"29/02/2024"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
    EXPECT_EQ(w.grid()->GetItemDate(1, u"fecha"_s).toDate(), QDate(2024, 2, 29));
}

TEST(DataGridEditing, CheckBoxStoresItsOnAndOffValues)
{
    GridWindow w;
    addRows(*w.grid(), 1);
    // A single click both gives the cell the focus and toggles it. The new value is stored at
    // once, with no Tab or AcceptText needed.
    w.driver().clickCell(u"dw_1"_s, u"activo"_s, 1);
    EXPECT_EQ(text(*w.grid(), 1, "activo"), u"S"_s);
    w.driver().clickCell(u"dw_1"_s, u"activo"_s, 1);
    EXPECT_EQ(text(*w.grid(), 1, "activo"), u"N"_s);
    // The space bar toggles the box as a click does and goes through the same event, hence the
    // third entry in the log.
    w.driver().pressInGrid(u"dw_1"_s, vk::Space);
    EXPECT_EQ(text(*w.grid(), 1, "activo"), u"S"_s);
    EXPECT_EQ(w.grid()->events(u"itemchanged"_s),
              (QStringList{u"itemchanged 1 activo S"_s, u"itemchanged 1 activo N"_s, u"itemchanged 1 activo S"_s}));
}

TEST(DataGridEditing, DropDownShowsTheDisplayTextAndStoresTheDataValue)
{
    GridWindow w;
    // The child is the list behind the drop-down. It is filled here by hand, and the grid looks up
    // the display text for each stored code in it.
    rt::DataStore *list = w.grid()->GetChild(u"pais"_s);
    ASSERT_NE(list, nullptr);
    for (const auto &[code, name] : {std::pair{u"ARG"_s, u"Argentina"_s}, {u"CHL"_s, u"Chile"_s}}) {
        // InsertRow(0) adds the row at the end and answers its number, which the two SetItem calls
        // need.
        const long row = list->InsertRow(0);
        list->SetItem(row, u"pais"_s, rt::Value(code));
        list->SetItem(row, u"descripcion"_s, rt::Value(name));
    }
    addRows(*w.grid(), 2);
    w.grid()->SetItem(1, u"pais"_s, rt::Value(u"CHL"_s));
    w.grid()->SetItem(2, u"pais"_s, rt::Value(u"URY"_s));
    EXPECT_EQ(w.grid()->store().cellText(1, u"pais"_s), u"Chile"_s);
    EXPECT_EQ(w.grid()->store().cellText(2, u"pais"_s), u"URY"_s);   // missing from the list: as stored

    w.driver().clickCell(u"dw_1"_s, u"pais"_s, 1);
    // Clicking a drop-down column puts the focus in a combo box, so the line edit helper would
    // find nothing here.
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), u"Chile"_s);
    // GetText answers the display text while the store holds the code CHL. The data passed to
    // itemchanged further down is the code again.
    EXPECT_EQ(w.grid()->GetText(), u"Chile"_s);
    w.driver().chooseInGrid(u"dw_1"_s, u"Argentina"_s);
    EXPECT_EQ(text(*w.grid(), 1, "pais"), u"ARG"_s);
    EXPECT_EQ(w.grid()->events(u"itemchanged"_s), QStringList{u"itemchanged 1 pais ARG"_s});
    w.driver().chooseInGrid(u"dw_1"_s, u"Argentina"_s);   // the same again: no change
    EXPECT_EQ(w.grid()->events(u"itemchanged"_s).size(), 1);
}

TEST(DataGridEditing, EnterInAKeyDownEventAppendsARowAndStaysOnIt)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    w.grid()->bindKeyDownEvent(u"ue_nuevo_item"_s);
    // The handler first accepts the typed text, so that Segunda is stored in row 2 before the
    // current row changes. The row count is taken before the insert, which makes rows + 1 the
    // number of the new row.
    w.grid()->onKeyDown = [&](int key, unsigned) {
        if (key == vk::Enter) {
            w.grid()->AcceptText();
            const long rows = w.grid()->RowCount();
            w.grid()->InsertRow(0);
            w.grid()->SetRow(rows + 1);
            w.grid()->ScrollToRow(rows + 1);
            w.grid()->SetFocus();
        }
        // Answering 0 lets the grid handle Enter as well. The new row is the last one, so the move
        // down has nowhere to go and row 3 stays current.
        return 0L;
    };
    w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 2);
    w.driver().typeInGrid(u"dw_1"_s, u"Segunda"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Enter);
    EXPECT_EQ(w.grid()->RowCount(), 3);
    EXPECT_EQ(w.grid()->GetRow(), 3);
    EXPECT_EQ(w.grid()->GetColumnName(), u"nombre"_s);
    EXPECT_EQ(text(*w.grid(), 2, "nombre"), u"Segunda"_s);
    // the event ran before the grid's own handling, with the key's code
    EXPECT_EQ(w.grid()->log.indexOf(u"ue_nuevo_item 13"_s), w.grid()->log.indexOf(u"itemchanged 2 nombre Segunda"_s) - 1);
}

TEST(DataGridEditing, KeyDownEventAnsweringOneKeepsTheKeyFromTheGrid)
{
    GridWindow w;
    addRows(*w.grid(), 3);
    w.grid()->bindKeyDownEvent(u"ue_nuevo_item"_s);
    // Down is answered with 1 and goes no further, so the row stays at 1. Enter is answered with 0
    // and still gets the grid's usual move to the next row.
    w.grid()->onKeyDown = [](int key, unsigned) { return key == vk::Down ? 1L : 0L; };
    w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 1);
    w.driver().pressInGrid(u"dw_1"_s, vk::Down);
    EXPECT_EQ(w.grid()->GetRow(), 1);
    w.driver().pressInGrid(u"dw_1"_s, vk::Enter);
    EXPECT_EQ(w.grid()->GetRow(), 2);
}

TEST(DataGridEditing, TabFollowsTheTabOrderAndEnterMovesDown)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    w.driver().clickCell(u"dw_1"_s, u"codigo"_s, 1);
    QStringList visited{w.grid()->GetColumnName()};
    // Six Tabs reach the last column of row 1, importe, and the seventh wraps to codigo in row 2.
    // The starting column is listed without a row number.
    for (int i = 0; i < 7; ++i) {
        w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
        visited << u"%1:%2"_s.arg(w.grid()->GetRow()).arg(w.grid()->GetColumnName());
    }
    // protected "bloqueado" and tab-0 "nota" are skipped; past the last column, the next row
    EXPECT_EQ(visited, (QStringList{u"codigo"_s, u"1:nombre"_s, u"1:cantidad"_s, u"1:fecha"_s, u"1:activo"_s,
                                    u"1:pais"_s, u"1:importe"_s, u"2:codigo"_s}));
    // Shift+Tab from the first column goes back to the last column of the row above, and Enter
    // then moves down a row.
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab, Qt::ShiftModifier);
    EXPECT_EQ(u"%1:%2"_s.arg(w.grid()->GetRow()).arg(w.grid()->GetColumnName()), u"1:importe"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Enter);
    EXPECT_EQ(w.grid()->GetRow(), 2);
    w.driver().pressInGrid(u"dw_1"_s, vk::Enter);   // no row below: stays
    EXPECT_EQ(w.grid()->GetRow(), 2);
    w.driver().pressInGrid(u"dw_1"_s, vk::Up);
    EXPECT_EQ(w.grid()->GetRow(), 1);
}

TEST(DataGridEditing, ProtectedAndHiddenColumnsRefuseTheFocus)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    // bloqueado is refused because it is protected, nota because its tab order is 0. A refused
    // SetColumn answers -1.
    EXPECT_EQ(w.grid()->SetColumn(u"bloqueado"_s), -1);
    EXPECT_EQ(w.grid()->SetColumn(u"nota"_s), -1);
    EXPECT_EQ(w.grid()->SetColumn(u"nombre"_s), 1);
    w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 1);
    w.driver().clickCell(u"dw_1"_s, u"bloqueado"_s, 2);
    EXPECT_EQ(w.grid()->GetRow(), 2);                    // the row follows the click
    EXPECT_EQ(w.grid()->GetColumnName(), u"nombre"_s);   // the column does not
    // The click also moves the row back to 1, so the abc typed next goes into nombre of row 1 and
    // nothing reaches nota.
    w.driver().clickCell(u"dw_1"_s, u"nota"_s, 1);       // outside the tab order
    EXPECT_EQ(w.grid()->GetColumnName(), u"nombre"_s);
    w.driver().typeInGrid(u"dw_1"_s, u"abc"_s);
    EXPECT_EQ(w.grid()->AcceptText(), 1);
    EXPECT_TRUE(w.grid()->GetItem(1, u"nota"_s).isNull());
    EXPECT_EQ(text(*w.grid(), 1, "nombre"), u"abc"_s);
    // a protect set by a script later takes the column out the same way
    w.grid()->Modify(u"cantidad.protect=1"_s);
    // SetColumn looks at the attributes as they are now, not as the data object was defined.
    EXPECT_EQ(w.grid()->SetColumn(u"cantidad"_s), -1);
    w.grid()->Modify(u"cantidad.protect=0 cantidad.visible=0"_s);
    // The protection has been lifted by now, so hiding the column is enough by itself to refuse
    // the focus.
    EXPECT_EQ(w.grid()->SetColumn(u"cantidad"_s), -1);
}

TEST(DataGridEditing, ReadOnlyGridOpensNoEditor)
{
    GridWindow w;
    addRows(*w.grid(), 2);
    w.grid()->Modify(u"datagrid.readonly=yes"_s);
    w.driver().clickCell(u"dw_1"_s, u"nombre"_s, 2);
    EXPECT_EQ(w.grid()->GetRow(), 2);
    // With no editor open the focus stays on the grid itself, and that is where the following keys
    // arrive.
    EXPECT_EQ(QApplication::focusWidget(), w.grid());
    w.driver().typeInGrid(u"dw_1"_s, u"zz"_s);
    // A check box toggles without an editor, so it needs its own check that a read-only grid
    // ignores the click.
    w.driver().clickCell(u"dw_1"_s, u"activo"_s, 2);
    EXPECT_EQ(text(*w.grid(), 2, "nombre"), u"Fila 2"_s);
    EXPECT_EQ(text(*w.grid(), 2, "activo"), QString());
    EXPECT_TRUE(w.grid()->events(u"itemchanged"_s).isEmpty());
    w.driver().pressInGrid(u"dw_1"_s, vk::Up);
    EXPECT_EQ(w.grid()->GetRow(), 1);   // the arrows still move the row
    // Tab leaves a read-only grid for the window's next control
    auto *next = new QLineEdit(w.window());
    next->setObjectName(u"sle_siguiente"_s);
    // A child added to a window already on screen stays hidden until it is shown, and Tab passes
    // over hidden widgets. The window is its parent and deletes it.
    next->show();
    w.grid()->setFocus();
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST(DataGridEditing, EditStylesLimitCaseAndPassword)
{
    rt::DataObjectBuilder b(u"t_estilos"_s, rt::Presentation::Freeform);
    // The limit of 4 given to edit is shorter than the column's 20 characters and is the one that
    // counts: perez is cut after the fourth letter and raised to PERE as it is typed.
    b.column(u"usuario"_s, u"char(20)"_s).edit(4).upperCase().tab(10).at(10, 10, 400, 70);
    b.column(u"clave"_s, u"char(20)"_s).password().tab(20).at(10, 100, 400, 70);
    b.column(u"importe"_s, u"decimal(2)"_s).tab(30).at(10, 190, 400, 70);
    rt::registerDataObject(b.build());
    GridWindow w(u"t_estilos"_s);
    w.grid()->InsertRow(0);
    w.driver().clickCell(u"dw_1"_s, u"usuario"_s, 1);
    w.driver().typeInGrid(u"dw_1"_s, u"perez"_s);
    EXPECT_EQ(w.grid()->GetText(), u"PERE"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
    EXPECT_EQ(w.grid()->GetItemString(1, u"usuario"_s).toString(), u"PERE"_s);
    ASSERT_NE(lineEditor(w.grid()), nullptr);
    // Password mode changes only what is drawn; the store below receives secreta as typed.
    EXPECT_EQ(lineEditor(w.grid())->echoMode(), QLineEdit::Password);
    w.driver().typeInGrid(u"dw_1"_s, u"secreta"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
    EXPECT_EQ(w.grid()->GetItemString(1, u"clave"_s).toString(), u"secreta"_s);
    // The comma is read as the decimal sign, so the stored value is 1234.5. It is compared as a
    // plain string, which has no zero added to fill the second decimal.
    w.driver().typeInGrid(u"dw_1"_s, u"1234,5"_s);
    EXPECT_EQ(w.grid()->AcceptText(), 1);
    EXPECT_EQ(rt::decimalToPlainString(w.grid()->GetItemDecimal(1, u"importe"_s).toDecimal()), u"1234.5"_s);
}

TEST(DataGridEditing, SetTextAndGetTextWorkOnThePendingEdit)
{
    GridWindow w;
    addRows(*w.grid(), 1);
    w.grid()->SetFocus();
    // The column is chosen by script and not by a click, which must leave GetText and SetText with
    // the same current cell to work on.
    ASSERT_EQ(w.grid()->SetColumn(u"nombre"_s), 1);
    EXPECT_EQ(w.grid()->GetText(), u"Fila 1"_s);
    // SetText acts as typing would: it fills the pending edit and neither stores the value nor
    // raises itemchanged. AcceptText then does both.
    EXPECT_EQ(w.grid()->SetText(u"Por programa"_s), 1);
    EXPECT_EQ(text(*w.grid(), 1, "nombre"), u"Fila 1"_s);   // pending until accepted
    EXPECT_EQ(w.grid()->AcceptText(), 1);
    EXPECT_EQ(text(*w.grid(), 1, "nombre"), u"Por programa"_s);
    EXPECT_EQ(w.grid()->events(u"itemchanged"_s), QStringList{u"itemchanged 1 nombre Por programa"_s});
}

TEST(DataGridEditing, RedrawOffDefersThePaintUntilSetOn)
{
    GridWindow w;
    // Rows are added with the viewport's updates switched off. Turning redraw on again must also
    // leave the scroll range up to date, or the last of the 200 rows could not be reached.
    w.grid()->SetRedraw(false);
    addRows(*w.grid(), 200);
    EXPECT_FALSE(w.grid()->viewport()->updatesEnabled());
    w.grid()->SetRedraw(true);
    EXPECT_TRUE(w.grid()->viewport()->updatesEnabled());
    w.grid()->ScrollToRow(200);
    EXPECT_EQ(w.grid()->geometry().lastVisibleRow(), 200);   // the scroll range covers every row
}

TEST(DataGridEditing, CodeTableEditStoresTheDataOfTheTypedDisplayAndDisplayOnlyRefusesTyping)
{
    rt::DataObjectBuilder b(u"t_pago"_s, rt::Presentation::Freeform);
    // The table pairs the text shown with the value stored, so the column holds a number while the
    // user sees and types a word.
    b.column(u"pago"_s, u"long"_s).edit().codeTable({{u"Ventanilla"_s, u"1"_s}, {u"Credito"_s, u"2"_s}}).tab(10)
        .at(10, 10, 400, 70);
    b.column(u"total"_s, u"decimal(2)"_s).displayOnly().tab(20).at(10, 100, 400, 70);
    rt::registerDataObject(b.build());
    GridWindow w(u"t_pago"_s);
    w.grid()->InsertRow(0);
    w.grid()->SetItem(1, u"pago"_s, rt::Value::fromLong(1));
    w.grid()->SetItem(1, u"total"_s, rt::Value(12.5));
    w.driver().clickCell(u"dw_1"_s, u"pago"_s, 1);
    EXPECT_EQ(w.grid()->GetText(), u"Ventanilla"_s);
    // The typed word matches Credito whatever its case, and the value 2 that goes with it is
    // stored and passed to itemchanged.
    w.driver().typeInGrid(u"dw_1"_s, u"credito"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
    EXPECT_EQ(w.grid()->GetItemNumber(1, u"pago"_s).toLong(), 2);
    EXPECT_EQ(w.grid()->events(u"itemchanged"_s), QStringList{u"itemchanged 1 pago 2"_s});
    // If Tab had not reached total, the 99 would be typed somewhere else and the last check would
    // pass without having tested anything.
    ASSERT_EQ(w.grid()->GetColumnName(), u"total"_s);
    // A display-only column can take the focus, unlike a protected one, but ignores the keys, so
    // 12.5 is still there after the Tab.
    w.driver().typeInGrid(u"dw_1"_s, u"99"_s);
    w.driver().pressInGrid(u"dw_1"_s, vk::Tab);
    EXPECT_EQ(rt::decimalToPlainString(w.grid()->GetItemDecimal(1, u"total"_s).toDecimal()), u"12.5"_s);
}
