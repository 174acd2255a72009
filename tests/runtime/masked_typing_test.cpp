// Typing into masked cells key by key through the window system, as a user does: what the cell
// shows while typing is what it stores when it is left.
#include "datagrid_fixture.h"
#include "support/dialog_script.h"

#include "runtime/datastore/dataobject.h"
#include "runtime/window/virtual_keys.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using intl::test::DialogScript;
using intl::test::GridWindow;
using rt::Decimal;
using rt::Value;

namespace {

// One column per mask the windows use, no display formats.
void registerMaskedGrid()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    rt::DataObjectBuilder b(u"t_mascaras"_s, rt::Presentation::Grid);
    b.band(u"header"_s, 72).band(u"detail"_s, 76);
    const struct
    {
        const char *name, *type, *mask;
    } columns[] = {
        {"monto", "decimal(2)", "##0.00"},       {"peso", "decimal(3)", "##0.000"},
        {"miles", "decimal(2)", "#,##0.00"},     {"tasa", "decimal(3)", "#0.##0"},
        {"hora", "decimal(2)", "00.00"},         {"total", "decimal(2)", "###,##0.00"},
        {"kilos", "decimal(3)", "#,##0.##0"},    {"factor", "decimal(3)", "###.###"},
        {"fecha", "date", "dd/mm/yyyy"},         {"momento", "datetime", "dd/mm/yyyy hh:mm"},
        {"nombre", "char(10)", "xxxxxxxxxx"},
        {"declarado", "decimal(2)", "###,###0.##0"},   // a two-place column typed through a three-decimal mask
    };
    int x = 5, tab = 10;
    for (const auto &c : columns) {
        b.column(QString::fromLatin1(c.name), QString::fromLatin1(c.type))
            .editMask(QString::fromLatin1(c.mask))
            .tab(tab)
            .at(x, 4, 420, 68);
        x += 425;
        tab += 10;
    }
    rt::registerDataObject(b.build());
}

Value dec(const char *plain) { return Value(Decimal(plain)); }
Value nothing() { return Value(); }
const Value leapDay(QDate(2024, 2, 29));

// Where the user starts typing: over the whole text, or after a click before a character.
constexpr int kOver = -1;

struct TypingCase
{
    const char *column;
    Value held;            // what the cell holds before (null: empty cell)
    int clickAt;           // kOver, or the text position clicked
    const char *keys;      // typed key by key; \b is Backspace, \x7f Delete
    const char *pasted;    // then pasted with Ctrl+V, when not null
    const char *seen;      // what the cell shows before it is left
    Value stored;          // what it holds after (null: empty)
    int beeps = 0;         // keys (and pastes) refused aloud
    // A digit was refused on the way: leaving the cell refuses the text aloud once more, the
    // cell goes back to what it held and keeps the focus.
    bool noneOfIt = false;
};

// Types a case into row 1 of a fresh grid and leaves the cell with Tab. In the amount and weight
// columns the grid's key-down event accepts the text at every key, as the zone form's tariff
// grid does.
void typeCase(const TypingCase &c)
{
    registerMaskedGrid();
    GridWindow w(u"t_mascaras"_s, QSize(1400, 200));
    const long row = w.grid()->InsertRow(0);
    if (!c.held.isNull())
        w.grid()->SetItem(row, QString::fromLatin1(c.column), c.held);
    const bool acceptEachKey = qstrcmp(c.column, "monto") == 0 || qstrcmp(c.column, "peso") == 0;
    w.grid()->onKeyDown = [&](int, unsigned) {
        if (acceptEachKey)
            w.grid()->AcceptText();
        return 0L;
    };
    w.grid()->bindKeyDownEvent(u"ue_nuevo_item"_s);

    auto &driver = w.driver();
    driver.clickCell(u"dw_1"_s, QString::fromLatin1(c.column), row);
    ASSERT_NE(driver.gridEditor(u"dw_1"_s), nullptr);
    if (c.clickAt == kOver)
        driver.typeInGrid(u"dw_1"_s, QString());   // selects what the cell holds, types nothing yet
    else
        driver.clickInGridEditor(u"dw_1"_s, c.clickAt);
    DialogScript script;
    // Backspace and Delete pressed, every other character typed by the driver key by key
    for (const QString &run : QString::fromUtf8(c.keys).split(QRegularExpression(u"(?=[\b\x7f])|(?<=[\b\x7f])"_s))) {
        if (run == u"\b"_s)
            driver.pressKey(Qt::Key_Backspace);
        else if (run == u"\x7f"_s)
            driver.pressKey(Qt::Key_Delete);
        else
            driver.typeKeys(run);
    }
    if (c.pasted)
        driver.paste(QString::fromUtf8(c.pasted));
    EXPECT_EQ(script.beeps(), c.beeps);
    auto *editor = qobject_cast<QLineEdit *>(driver.gridEditor(u"dw_1"_s));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromUtf8(c.seen));
    driver.pressInGrid(u"dw_1"_s, rt::vk::Tab);
    EXPECT_EQ(script.beeps(), c.beeps + (c.noneOfIt ? 1 : 0));
    if (c.noneOfIt) {
        EXPECT_EQ(w.grid()->GetColumnName(), QString::fromLatin1(c.column));
    }
    const Value stored = w.grid()->GetItem(row, QString::fromLatin1(c.column));
    if (c.stored.isNull())
        EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
    else
        EXPECT_EQ(stored, c.stored) << stored.toString().toStdString();
    EXPECT_TRUE(w.grid()->events(u"itemerror"_s).isEmpty());
}

void run(const std::vector<TypingCase> &cases)
{
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " held " + c.held.toString().toStdString() + " typed \""
                     + c.keys + "\"" + (c.pasted ? std::string(" pasted \"") + c.pasted + "\"" : std::string()));
        typeCase(c);
    }
}

} // namespace

TEST(MaskedTyping, NumbersOverWhatTheCellHolds)
{
    run({
        {"monto", dec("36"), kOver, "40", nullptr, "40", dec("40")},   // the tariff grid's case
        {"monto", dec("36"), kOver, "-4", nullptr, "-4", dec("-4")},   // a minus alone is no value yet
        {"peso", nothing(), kOver, "1,5", nullptr, "1,5", dec("1.5")},
        {"peso", dec("0"), kOver, "0,5", nullptr, "0,5", dec("0.5")},
        {"miles", dec("1234.5"), kOver, "1.5", nullptr, "1.5", dec("1.5")},   // no whole group after the point: the comma
        {"tasa", nothing(), kOver, "7,125", nullptr, "7,125", dec("7.125")},
        {"hora", nothing(), kOver, "5,5", nullptr, "5,5", dec("5.5")},
        {"kilos", nothing(), kOver, ",5", nullptr, "0,5", dec("0.5")},
        {"factor", nothing(), kOver, "12.5", nullptr, "12,5", dec("12.5")},
        {"miles", dec("36"), kOver, "-3", nullptr, "-3", dec("-3")},
    });
}

// A "." typed in a grouped number groups thousands before a whole group of three digits and is
// the decimal comma otherwise; typed key by key or pasted, the same text is the same number.
TEST(MaskedTyping, APointGroupsThousandsBeforeThreeDigitsElseItIsTheComma)
{
    run({
        {"total", nothing(), kOver, "1.234,56", nullptr, "1234,56", dec("1234.56")},
        {"total", nothing(), kOver, "", "1.234,56", "1234,56", dec("1234.56")},
        {"total", nothing(), kOver, "999.999,99", nullptr, "999999,99", dec("999999.99")},
        {"total", nothing(), kOver, "1.000", nullptr, "1.000", dec("1000")},
        {"total", nothing(), kOver, "", "1.000", "1.000", dec("1000")},
        {"total", nothing(), kOver, "1.5", nullptr, "1.5", dec("1.5")},
        {"total", nothing(), kOver, "", "1.5", "1.5", dec("1.5")},
        {"total", nothing(), kOver, "12.50", nullptr, "12.50", dec("12.5")},
        {"kilos", nothing(), kOver, "1.234", nullptr, "1.234", dec("1234")},   // three decimals fit too: a group
        {"kilos", nothing(), kOver, "1.234,5", nullptr, "1234,5", dec("1234.5")},
        {"kilos", nothing(), kOver, "1234.5", nullptr, "1234,5", dec("1234.5")},   // no room for a group
        {"miles", nothing(), kOver, "12.5", nullptr, "12,5", dec("12.5")},
        {"total", nothing(), kOver, "1.23,4", nullptr, "1.234", dec("1234"), 1},   // a comma after a short group
        {"hora", nothing(), kOver, "5.5", nullptr, "5,5", dec("5.5")},   // no grouping: the keypad's comma
    });
}

// Once a "." has grouped thousands, every "." after it groups thousands too: where its group has
// no room it is refused, never read as the decimal comma.
TEST(MaskedTyping, APointAfterAThousandsPointGroupsThousandsToo)
{
    run({
        {"declarado", nothing(), kOver, "12.345.678", nullptr, "12.345", nothing(), 4, true},   // an eighth digit
        {"kilos", nothing(), kOver, "1.234.567", nullptr, "1.234", nothing(), 4, true},       // a fifth digit
        {"kilos", dec("2"), kOver, "1.234.5", nullptr, "1.234", dec("2"), 2, true},
        {"total", nothing(), kOver, "1.234.56", nullptr, "1.234", nothing(), 3, true},
        {"declarado", nothing(), kOver, "1.234.567", nullptr, "1.234.567", dec("1234567")},
        {"declarado", nothing(), kOver, "", "1.234.567", "1.234.567", dec("1234567")},
        {"declarado", nothing(), kOver, "1.234.567,5", nullptr, "1234567,5", dec("1234567.5")},
        {"declarado", nothing(), kOver, "12.345,67", nullptr, "12345,67", dec("12345.67")},
        {"declarado", nothing(), kOver, "1.23.", nullptr, "1.23", dec("1.23"), 1},   // a short group: refused
    });
}

// A group cut short after a thousands point is no number: leaving the cell says so once and
// keeps the text for the user to finish.
TEST(MaskedTyping, AShortGroupAfterAThousandsPointIsRefusedWhenTheCellIsLeft)
{
    registerMaskedGrid();
    GridWindow w(u"t_mascaras"_s, QSize(1400, 200));
    const long row = w.grid()->InsertRow(0);
    auto &driver = w.driver();
    DialogScript script;
    script.expectMessage(u"Error de validación"_s, u"El valor '1.234.5' no es válido para declarado."_s);
    driver.clickCell(u"dw_1"_s, u"declarado"_s, row);
    driver.typeInGrid(u"dw_1"_s, u"1.234.5"_s);
    driver.pressInGrid(u"dw_1"_s, rt::vk::Tab);
    script.verify();
    EXPECT_EQ(script.beeps(), 0);
    EXPECT_TRUE(w.grid()->GetItem(row, u"declarado"_s).isNull());
    EXPECT_EQ(w.grid()->GetColumnName(), u"declarado"_s);

    driver.typeKeys(u"67"_s);
    driver.pressInGrid(u"dw_1"_s, rt::vk::Tab);
    EXPECT_EQ(w.grid()->GetItem(row, u"declarado"_s), dec("1234567"));
}

// What a cell holds once it is left is what its column stores: a third decimal typed into a
// two-place column is rounded half away from zero, as the server rounds, and shown so.
TEST(MaskedTyping, ANumberIsRoundedToItsColumnsPlacesWhenTheCellIsLeft)
{
    run({
        {"declarado", nothing(), kOver, "2,105", nullptr, "2,105", dec("2.11")},
        {"declarado", nothing(), kOver, "1,235", nullptr, "1,235", dec("1.24")},
        {"declarado", nothing(), kOver, "2,104", nullptr, "2,104", dec("2.1")},
        {"declarado", nothing(), kOver, "-1,005", nullptr, "-1,005", dec("-1.01")},
        {"declarado", nothing(), kOver, "12.345,678", nullptr, "12345,678", dec("12345.68")},
        {"declarado", nothing(), kOver, "0,004", nullptr, "0,004", dec("0")},
        {"kilos", nothing(), kOver, "1,2345", nullptr, "1,234", nothing(), 1, true},   // three places: the mask's own
        {"tasa", nothing(), kOver, "7,125", nullptr, "7,125", dec("7.125")},
    });

    // itemchanged is told the value the cell will hold, and the editor shows it
    registerMaskedGrid();
    GridWindow w(u"t_mascaras"_s, QSize(1400, 200));
    const long row = w.grid()->InsertRow(0);
    QString told;
    w.grid()->onItemChanged = [&](long, const rt::GridObject &, const QString &data) {
        told = data;
        return 0L;
    };
    auto &driver = w.driver();
    driver.clickCell(u"dw_1"_s, u"declarado"_s, row);
    driver.typeInGrid(u"dw_1"_s, u"2,105"_s);
    EXPECT_EQ(w.grid()->AcceptText(), 1);
    EXPECT_EQ(told, u"2,110"_s);
    EXPECT_EQ(w.grid()->GetText(), u"2,110"_s);
    EXPECT_EQ(w.grid()->GetItem(row, u"declarado"_s), dec("2.11"));
}

TEST(MaskedTyping, NumbersRefuseWhatHasNoPlaceInTheMask)
{
    run({
        {"miles", nothing(), kOver, "12,345", nullptr, "12,34", nothing(), 1, true},   // a third decimal
        {"miles", dec("7"), kOver, "123456", nullptr, "1234", dec("7"), 2, true},   // a fifth integer digit
        {"total", nothing(), kOver, "1234567890123456789012345678901234567890", nullptr, "123456", nothing(), 34, true},
        {"miles", nothing(), kOver, "ab1c,,2x", nullptr, "1,2", dec("1.2"), 5},   // letters, two commas
        {"miles", nothing(), kOver, "1-2", nullptr, "12", dec("12"), 1},   // a minus in the middle
        {"hora", nothing(), kOver, "123", nullptr, "12", nothing(), 1, true},
        {"hora", dec("8.5"), kOver, "12345678,99", nullptr, "12,99", dec("8.5"), 6, true},
        {"monto", dec("36"), kOver, "1234", nullptr, "123", dec("36"), 1, true},   // stored at each key meanwhile
        {"peso", dec("2"), kOver, "12345\b", nullptr, "12", dec("12"), 2},   // corrected: what is seen
        {"monto", nothing(), kOver, "1,2.3", nullptr, "1,23", dec("1.23"), 1},   // a point after the comma
        {"total", dec("5"), kOver, "", "1234567", "5,00", dec("5"), 1},   // too wide a paste: none of it
    });
}

TEST(MaskedTyping, NumbersEditedInTheMiddleAndAcrossTheComma)
{
    run({
        {"monto", dec("36"), 1, "1", nullptr, "316,00", dec("316")},
        {"monto", dec("36"), 3, "\b", nullptr, "36,00", dec("36"), 1},   // 3600 has no place in ##0.00
        {"miles", dec("12.5"), 3, "\b", nullptr, "1250", dec("1250")},   // the comma gone: what is seen
        {"miles", dec("12.5"), 2, "\x7f", nullptr, "1250", dec("1250")},
        {"monto", dec("36"), 2, "\x7f", nullptr, "36,00", dec("36"), 1},
        {"peso", dec("1.5"), 5, "\b\b\b", nullptr, "1,", dec("1")},
        {"monto", dec("36"), kOver, "\b", nullptr, "", nothing()},   // emptied
        {"miles", dec("1234.5"), 4, ".", nullptr, "1234,50", dec("1234.5"), 1},   // a second comma: refused
    });
}

TEST(MaskedTyping, NumbersPasted)
{
    run({
        {"miles", nothing(), kOver, "", "1.234,5", "1234,5", dec("1234.5")},
        {"miles", nothing(), kOver, "", " 1 234,5 ", "1234,5", dec("1234.5")},
        {"miles", nothing(), kOver, "", "1.234", "1.234", dec("1234")},
        {"miles", nothing(), kOver, "", "12.5", "12,5", dec("12.5")},
        {"miles", nothing(), kOver, "", "12.34.5", "", nothing(), 1},   // badly grouped: refused
        {"miles", nothing(), kOver, "", "12345,6", "", nothing(), 1},   // too wide: refused
        {"miles", nothing(), kOver, "", "12 kg", "", nothing(), 1},
        {"monto", dec("36"), kOver, "", "4O", "36,00", dec("36"), 1},   // a letter O: refused
    });
}

TEST(MaskedTyping, DatesFillTheirPositions)
{
    const Value dec31(QDate(2024, 12, 31));
    const Value feb1(QDate(2024, 2, 1));
    run({
        {"fecha", nothing(), kOver, "31122024", nullptr, "31/12/2024", dec31},
        {"fecha", nothing(), kOver, "31/12/2024", nullptr, "31/12/2024", dec31},
        {"fecha", nothing(), kOver, "1/2/2024", nullptr, "01/02/2024", feb1},
        {"fecha", nothing(), kOver, "311220245", nullptr, "31/12/2024", dec31, 1},   // a ninth digit
        {"fecha", nothing(), kOver, "3a1.1-22024", nullptr, "31/12/2024", dec31, 3},   // letters and others refused
        {"fecha", leapDay, kOver, "01022024", nullptr, "01/02/2024", feb1},
        {"fecha", leapDay, 3, "03", nullptr, "29/03/2024", Value(QDate(2024, 3, 29))},
        {"fecha", leapDay, 3, "\b", nullptr, "2 /02/2024", Value(QDate(2024, 2, 2))},   // over the slash
        {"fecha", leapDay, 2, "\x7f", nullptr, "29/ 2/2024", leapDay},
        {"fecha", leapDay, kOver, "\x7f", nullptr, "  /  /    ", nothing()},   // emptied
        {"fecha", nothing(), kOver, "", "15/08/2023", "15/08/2023", Value(QDate(2023, 8, 15))},
        {"fecha", leapDay, kOver, "", "fecha", "29/02/2024", leapDay, 1},   // refused
        {"momento", nothing(), kOver, "290220241305", nullptr, "29/02/2024 13:05",
         Value(QDateTime(QDate(2024, 2, 29), QTime(13, 5)))},
        {"momento", nothing(), kOver, "29/2/2024 9:5", nullptr, "29/02/2024 09:5 ",
         Value(QDateTime(QDate(2024, 2, 29), QTime(9, 5)))},
    });
}

TEST(MaskedTyping, TextStopsAtTheMaskLength)
{
    run({
        {"nombre", nothing(), kOver, "abcdefghijkl", nullptr, "abcdefghij", Value(u"abcdefghij"_s), 2},
        {"nombre", nothing(), kOver, "Ñandú 🚚📦", nullptr, "Ñandú 🚚📦", Value(u"Ñandú 🚚📦"_s)},
        // a character with no room left is refused whole, never cut in half
        {"nombre", nothing(), kOver, "abcdefghi🚚", nullptr, "abcdefghi", Value(u"abcdefghi"_s), 1},
        {"nombre", Value(u"Pérez"_s), 2, "x", nullptr, "Péxrez", Value(u"Péxrez"_s)},
        {"nombre", nothing(), kOver, "", "abcdefghijkl", "abcdefghij", Value(u"abcdefghij"_s)},   // cut to the mask
    });
}

TEST(MaskedTyping, MaskedColumnWithoutDisplayFormatShowsThroughItsMask)
{
    registerMaskedGrid();
    GridWindow w(u"t_mascaras"_s, QSize(1400, 200));
    const long row = w.grid()->InsertRow(0);
    const struct
    {
        const char *column;
        Value value;
        const char *shown;
    } cases[] = {
        {"hora", dec("5.5"), "05,50"},   {"peso", dec("1.5"), "1,500"},  {"miles", dec("1234.5"), "1.234,50"},
        {"tasa", dec("7"), "7,000"},       {"factor", dec("12.5"), "12,5"}, {"fecha", leapDay, "29/02/2024"},
        {"momento", Value(QDateTime(QDate(2024, 2, 29), QTime(13, 5))), "29/02/2024 13:05"},
        {"nombre", Value(u"Ana"_s), "Ana"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        w.grid()->SetItem(row, QString::fromLatin1(c.column), c.value);
        EXPECT_EQ(w.grid()->store().cellText(row, QString::fromLatin1(c.column)), QString::fromUtf8(c.shown));
    }
}

// A value the cell refuses says why once: leaving it again, or the window accepting the text
// before a save, refuses it without another box until the user changes it.
TEST(MaskedTyping, ARefusedValueIsToldOnceUntilItChanges)
{
    registerMaskedGrid();
    GridWindow w(u"t_mascaras"_s, QSize(1400, 200));
    const long row = w.grid()->InsertRow(0);
    auto &driver = w.driver();
    DialogScript script;
    script.expectMessage(u"Error de validación"_s, u"El valor '29/02/2023' no es válido para fecha."_s);
    driver.clickCell(u"dw_1"_s, u"fecha"_s, row);
    driver.typeInGrid(u"dw_1"_s, u"29/02/2023"_s);
    driver.pressInGrid(u"dw_1"_s, rt::vk::Tab);
    driver.pressInGrid(u"dw_1"_s, rt::vk::Tab);
    EXPECT_EQ(w.grid()->AcceptText(), -1);
    EXPECT_EQ(w.grid()->AcceptText(), -1);
    script.verify();

    script.expectMessage(u"Error de validación"_s, u"El valor '31/04/2024' no es válido para fecha."_s);
    driver.typeInGrid(u"dw_1"_s, u"31/04/2024"_s);
    EXPECT_EQ(w.grid()->AcceptText(), -1);
    EXPECT_EQ(w.grid()->AcceptText(), -1);
    script.verify();

    driver.typeInGrid(u"dw_1"_s, u"30/04/2024"_s);
    EXPECT_EQ(w.grid()->AcceptText(), 1);
    EXPECT_EQ(w.grid()->GetItem(row, u"fecha"_s), Value(QDate(2024, 4, 30)));
}
