/*
 * Checks the expression language behind filters and computed values. A text is parsed, usually
 * against an in-memory table that resolves its column names, and the result is evaluated for one
 * row at a time, giving a value or a decision to keep the row. Two kinds of trouble are kept
 * apart: a malformed text gives no expression and a message, while missing data or a division by
 * zero gives a null value. Expected values are compared as their default text, so decimals appear
 * with a comma.
 */
#include "runtime/value/builtins.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/functions.h"
#include "support/memory_row_context.h"
#include "support/rows_kept.h"
#include "support/qt_printers.h"

#include <QDate>

#include <gtest/gtest.h>


using intl::test::MemoryRowContext;
using rt::Decimal;
using rt::Value;
using rt::ValueType;

namespace {

// Built from text, so that no binary rounding enters before the decimal arithmetic is tested.
Value dec(const char *text)
{
    return Value(Decimal(text));
}

Value text(const char *s)
{
    return Value(QString::fromUtf8(s));
}

// Six rows shaped like the browse grids the filters run on: a currency number and name, a
// contact's names, a date, an amount, a country with a drop-down display and the report's codes.
// Nulls sit in several columns on purpose.
MemoryRowContext sampleRows()
{
    // Filters also reach columns by position, counted from 1: #2 is descripcion and #7 is pais. A
    // new column belongs at the end.
    MemoryRowContext rows({"moneda", "descripcion", "nombres", "apellidos", "desde", "importe", "pais",
                           "facturadomd", "clientes_tipo"});
    // A typed null, not an empty text: an empty text would be different from 'S' or 'Dolar' and
    // pass the <> filters, which null must not.
    const Value noText = Value::null(ValueType::String);
    rows.addRow({dec("1"), text("Dolar"), text("Ana"), text("Gomez"), Value(QDate(2024, 3, 14)), dec("12.5"),
                 text("AR"), text("S"), text("C")});
    rows.addRow({dec("2"), text("Euro"), text("ANABEL"), text("Goñi"), Value(QDate(2024, 1, 1)), dec("100"),
                 text("BR"), noText, text("C")});
    rows.addRow({dec("3"), text("Peso Argentino"), text("Juan"), text("Perez"), Value(QDate(2023, 12, 31)),
                 Value::null(ValueType::Decimal), text("UY"), text("N"), text("V")});
    // The apostrophes in this row's two names are what the quoting cases search for.
    rows.addRow({dec("4"), text("O'Brien Pound"), noText, text("O'Brien"), Value::null(ValueType::Date),
                 dec("7.25"), text("AR"), text("S"), text("V")});
    // The zero amount here is the counterpart of the null in row 3. Replacing null by 0 in a
    // filter keeps both rows, while a plain comparison sees only this one.
    rows.addRow({dec("5"), noText, text("arnaldo"), noText, Value(QDate(2024, 3, 14)), dec("0"), noText,
                 text("S"), text("V")});
    // The leap day lies just after 28/02/2024, so a filter from that date on has to keep this row
    // by comparing dates and not texts.
    rows.addRow({dec("6"), text("ARS cuenta"), text("Juana"), text("Gomez"), Value(QDate(2024, 2, 29)),
                 dec("30"), text("UY"), text("N"), text("J")});
    rows.setDisplayList("pais", {{"AR", "Argentina"}, {"BR", "Brasil"}, {"UY", "Uruguay"}});
    return rows;
}

// The value's default text, or "null".
QString shown(const Value &v)
{
    // Null is tested first so that it shows as a word of its own and cannot be mistaken for an
    // empty text.
    return v.isNull() ? QStringLiteral("null") : rt::String(v).toString();
}

} // namespace

TEST(Expression, FiltersOfTheBrowseWindowsKeepTheRightRows)
{
    const MemoryRowContext rows = sampleRows();
    // A row stays only when the filter is true, and null is not true. "not (importe > 10)" keeps
    // rows 4 (7.25) and 5 (0) but drops row 3, because negating null leaves null. In "importe > 10
    // or isnull(importe)" one true side is enough, so row 3 stays.
    const struct { const char *filter; QList<int> passing; } cases[] = {
        // pop-up menu, numeric and text forms
        {"moneda = 5", {5}},
        {"moneda <> 5", {1, 2, 3, 4, 6}},
        {"string(descripcion) = 'Dolar'", {1}},
        {"string(descripcion) <> 'Dolar'", {2, 3, 4, 6}},            // null is neither equal nor different
        {"string(desde) = '14/03/2024'", {1, 5}},
        {"importe = 12,5", {1}},                                       // a value's default text uses the decimal comma
        {"importe = 12.5", {1}},
        // type-ahead searches
        {"upper(descripcion) like 'AR%'", {6}},
        {"upper(nombres) like 'ANA%'", {1, 2}},
        {"(upper(nombres) like 'ANA%') and (upper(apellidos) like 'GO%')", {1, 2}},
        {"upper(apellidos) like 'GO%'", {1, 2, 6}},
        {"upper(nombres) like 'J_AN%'", {3, 6}},
        {"upper(nombres) like 'JUAN%'", {3, 6}},
        {"upper(nombres) not like 'JUAN%'", {1, 2, 5}},
        {"lower(nombres) like 'ana%'", {1, 2}},
        {"upper(apellidos) like 'GOÑ_'", {2}},
        {"upper(nombres) like 'ana%'", {}},
        // quotes inside texts
        {"apellidos = 'O''Brien'", {4}},
        {"apellidos = 'O~'Brien'", {4}},
        {"apellidos = \"O'Brien\"", {4}},
        {"upper(descripcion) like 'O''B%'", {4}},
        // the report's billing and customer-type filter, blanks as the window builds it
        {" facturadomd = 'S'  and  clientes_tipo = 'V' ", {4, 5}},
        {" facturadomd <> 'S' ", {3, 6}},
        {" facturadomd = 'J' ", {}},
        // Find expressions
        {"facturadomd='N'", {3, 6}},
        // texts compare exactly
        {"descripcion = 'dolar'", {}},
        {"descripcion = 'Dolar '", {}},
        // nulls
        {"isnull(facturadomd)", {2}},
        {"not isnull(importe) and importe > 10", {1, 2, 6}},
        {"importe > 10 or isnull(importe)", {1, 2, 3, 6}},
        {"not (importe > 10)", {4, 5}},
        {"if(isnull(importe), 0, importe) = 0", {3, 5}},
        // dates
        {"desde >= date('2024-01-01')", {1, 2, 5, 6}},
        {"desde < date('01/01/2024')", {3}},
        {"desde = date(2024, 3, 14)", {1, 5}},
        {"desde > '28/02/2024'", {1, 5, 6}},
        {"year(desde) = 2023", {3}},
        // lists, patterns, columns by number and case
        {"pais in ('AR', 'UY')", {1, 3, 4, 6}},
        {"pais not in ('AR')", {2, 3, 6}},
        {"descripcion like '%o'", {2, 3}},
        {"descripcion like '_uro'", {2}},
        {"descripcion not like '%n%'", {1, 2}},
        {"#2 = 'Euro'", {2}},
        {"MONEDA = 1 OR Moneda = 2", {1, 2}},
        {"lookupdisplay(pais) = 'Argentina'", {1, 4}},
        {"LookUpDisplay(#7) like 'Ur%'", {3, 6}},
        {"getrow() <= 2", {1, 2}},
        {"mod(moneda, 2) = 0", {2, 4, 6}},
        {"len(apellidos) = 5", {1, 3, 6}},
        {"pos(lower(descripcion), 'pe') > 0", {3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(intl::test::rowsKeptBy(rows, QString::fromUtf8(c.filter)), c.passing);
    }
}

// Case conversion while matching must give what converting the whole text gives, also for
// characters whose conversion is not one character.
TEST(Expression, CaseConvertedPatternsMatchLikeTheConvertedText)
{
    MemoryRowContext rows({"texto"});
    // Chosen for awkward case changes: ß becomes SS, İ becomes more than one code point in lower
    // case, ÿ has its capital outside Latin-1, and the micro sign turns into the Greek capital mu.
    // Matching one character against one would go wrong on the first two.
    for (const char *t : {"straße", "STRASSE", "İstanbul", "istanbul", "ÿ", "Ñandú", "µ", "ǆ"})
        rows.addRow({Value(QString::fromUtf8(t))});
    for (const char *filter : {"upper(texto) like 'STRA%'", "upper(texto) like '%SS%'", "lower(texto) like 'i%'",
                               "upper(texto) like 'Ÿ'", "lower(texto) like 'ñ%'", "upper(texto) like 'Μ'",
                               "upper(texto) like 'Ǆ'", "lower(texto) like '%'"}) {
        SCOPED_TRACE(filter);
        QString slowForm = QString::fromUtf8(filter);
        slowForm.replace(QLatin1String("(texto)"), QLatin1String("(texto) + ''"));   // converts the whole text
        // No row numbers are written down: the slower form serves as the reference, so the two
        // routes have to agree whatever the conversion rules give.
        EXPECT_EQ(intl::test::rowsKeptBy(rows, QString::fromUtf8(filter)), intl::test::rowsKeptBy(rows, slowForm));
    }
}

TEST(Expression, ComputesValuesAndPropagatesNulls)
{
    MemoryRowContext rows = sampleRows();
    // Sets the current row apart from the row being evaluated: currentrow() gives 3 even when
    // evaluated for row 1, while getrow() follows the row passed in.
    rows.setCurrentRow(3);
    rows.setProperty("datagrid.table.sort", "descripcion A");
    // Null spreads through arithmetic, joining and comparing, so even "importe = importe" is null
    // in row 3, but if() takes a null condition as false. Decimals are exact: 2.345 is a true half
    // and rounds to 2,35, while truncate just drops the 9 of 2.349. In "moneda + importe +
    // importe" row 1 gives 1 + 12.5 + 12.5 = 26.
    const struct { const char *expression; int row; const char *expected; } cases[] = {
        {"1 + 2 * 3", 1, "7"},
        {"(1 + 2) * 3", 1, "9"},
        {"7 / 2", 1, "3,5"},
        {"0.1 + 0.2 = 0.3", 1, "true"},            // exact decimals
        {"10 - 2 - 3", 1, "5"},
        {"-moneda", 2, "-2"},
        {"- -moneda", 2, "2"},
        {"importe * 2", 1, "25"},
        {"importe * 2", 3, "null"},
        {"importe = importe", 3, "null"},
        {"1 / 0", 1, "null"},
        {"'Periodo desde el ' + string(desde) + ' al ' + string(desde)", 1,
         "Periodo desde el 14/03/2024 al 14/03/2024"},
        {"descripcion + '!'", 5, "null"},
        {"moneda + importe + importe", 1, "26"},
        {"left('Argentina', 3)", 1, "Arg"},
        {"right('Argentina', 3)", 1, "ina"},
        {"mid('Argentina', 2, 3)", 1, "rge"},
        {"mid('Argentina', 6)", 1, "tina"},
        {"pos('abcabc', 'c', 4)", 1, "6"},
        {"upper('ñandú')", 1, "ÑANDÚ"},
        {"lower(nombres)", 2, "anabel"},
        {"trim('  x  ') + '|'", 1, "x|"},
        {"len(descripcion)", 5, "null"},
        {"abs(-2.5)", 1, "2,5"},
        {"round(2.345, 2)", 1, "2,35"},
        {"truncate(2.349, 2)", 1, "2,34"},
        {"max(3, 7)", 1, "7"},
        {"MIN(3, 7)", 1, "3"},
        {"max(5,5)", 1, "5"},                               // in arguments a comma separates
        {"12,5 * 2", 1, "25"},                              // elsewhere it may be a decimal comma
        {"long('12')", 1, "12"},
        {"dec('12,5') * 2", 1, "25"},
        {"number('7')", 1, "7"},
        {"string(importe)", 1, "12,5"},
        {"string(1234.5, '#,##0.00')", 1, "1.234,50"},
        {"string(desde, 'yyyy')", 1, "2024"},
        {"if(moneda > 3, 'alto', 'bajo')", 4, "alto"},
        {"if(importe > 3, 'alto', 'bajo')", 3, "bajo"},   // a null condition is false
        {"isnull(importe)", 3, "true"},
        {"getrow()", 4, "4"},
        {"currentrow()", 1, "3"},
        {"rowcount()", 1, "6"},
        {"describe('DataGrid.Table.Sort')", 1, "descripcion A"},
        {"describe('datagrid.nada')", 1, "!"},
        {"lookupdisplay(pais)", 2, "Brasil"},
        {"lookupdisplay(pais)", 5, "null"},
        {"true and not false", 1, "true"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        QString error;
        const auto expression = rt::expr::parse(QString::fromUtf8(c.expression), &error, &rows);
        // Ends the whole test, not just this case, because the next line would use a null pointer.
        ASSERT_TRUE(expression) << error.toStdString();
        EXPECT_EQ(shown(expression->evaluate(rows, c.row)), QString::fromUtf8(c.expected));
    }
}

TEST(Expression, AggregatesCoverAllRowsPagesAndGroups)
{
    MemoryRowContext rows = sampleRows();
    // Four rows to a page puts rows 1 to 4 on the first page and 5 and 6 on the second, so pages
    // and groups break at different places.
    rows.setPageSize(4);
    rows.setGroupColumn("clientes_tipo");   // groups: rows 1-2 (C), 3-5 (V), 6 (J)
    // Aggregates skip nulls: importe adds up to 12.5 + 100 + 7.25 + 0 + 30 = 149.75 over five
    // values, so the average is 29.95 and not a sixth of the sum. The row picks the range: for row
    // 2 the page sum of moneda is 1 + 2 + 3 + 4 = 10, for row 4 the group sum is 3 + 4 + 5 = 12,
    // and the running sum at row 3 is 6.
    const struct { const char *expression; int row; const char *expected; } cases[] = {
        {"sum(importe for all)", 1, "149,75"},
        {"sum(importe)", 6, "149,75"},
        {"count(importe for all)", 1, "5"},
        {"count(descripcion for all)", 1, "5"},
        {"avg(importe for all)", 1, "29,95"},
        {"max(importe for all)", 1, "100"},
        {"min(importe for all)", 1, "0"},
        {"max(desde for all)", 1, "14/03/2024"},
        {"cumulativesum(moneda for all)", 3, "6"},
        {"sum(moneda for page)", 2, "10"},
        {"count(descripcion for page)", 5, "1"},       // rows 5-6, one name is null
        {"sum(moneda for group 1)", 4, "12"},
        {"count(moneda for group)", 6, "1"},
        {"sum(importe for all) - importe", 1, "137,25"},
        {"sum(importe for all) > 100", 1, "true"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        QString error;
        const auto expression = rt::expr::parse(QString::fromUtf8(c.expression), &error, &rows);
        ASSERT_TRUE(expression) << error.toStdString();
        // The row matters even beside a total over all rows: "sum(importe for all) - importe"
        // takes row 1's own 12.5 from 149.75 and gives 137,25.
        EXPECT_EQ(shown(expression->evaluate(rows, c.row)), QString::fromUtf8(c.expected));
    }
}

TEST(Expression, MalformedTextsGiveNoExpressionAndAMessage)
{
    const MemoryRowContext rows = sampleRows();
    // These are refused at parse time, not on evaluation: broken syntax, unknown names and
    // functions, and wrong numbers of arguments. Columns count from 1 and the table has nine, so
    // both #0 and #99 are out of range. lookupdisplay needs a column, not a text that happens to
    // be one of its codes.
    const char *malformed[] = {
        "",
        "   ",
        "moneda =",
        "(moneda = 1",
        "moneda = 1)",
        "moneda = = 1",
        "moneda @ 1",
        "and",
        "'sin cerrar",
        "upper(descripcion like 'AR%'",
        "upper(nombres) like 'O'BRIEN%'",      // a typed apostrophe, unescaped
        "noexiste = 1",
        "#99 = 1",
        "#0 = 1",
        "# = 1",
        "funcionrara(1)",
        "pos('a')",
        "if(moneda = 1, 2)",
        "sum(importe for ever)",
        "lookupdisplay('AR')",
        "pais in ()",
        "max(1, 2, 3)",
        "moneda = 1 moneda = 2",
    };
    for (const char *text : malformed) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_EQ(rt::expr::parse(QString::fromUtf8(text), &error, &rows), nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    // Syntax errors need no rows to be found. Positions count from 1: the second equals sign has
    // nine characters before it, which gives the 10 in the message.
    EXPECT_EQ(rt::expr::parse(QStringLiteral("moneda = = 1"), &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("Se esperaba un valor en la posición 10"));
}

TEST(Expression, NamesResolveLaterWhenParsedWithoutAContext)
{
    const MemoryRowContext rows = sampleRows();
    // Without rows the parser cannot know that noexiste is missing, so it accepts the name and
    // leaves the lookup to each evaluation.
    const auto expression = rt::expr::parse(QStringLiteral("Descripcion = 'Euro' or noexiste = 1"));
    ASSERT_TRUE(expression);
    // In row 2 the left side is true, which settles the or despite the null on its right. In row 1
    // false or null stays null, which does not count as true.
    EXPECT_TRUE(expression->isTrueFor(rows, 2));
    EXPECT_FALSE(expression->isTrueFor(rows, 1));   // the unknown name reads as null
}

TEST(Expression, QuotedTextsReadBackUnchanged)
{
    // Besides both kinds of quote the values include the tilde, which the language uses as its
    // escape sign. A tilde followed by an apostrophe is the hard case, since each must come back
    // as an ordinary character.
    for (const char *value : {"O'Brien", "a~b", "\"dicho\"", "", "~'", "100%"}) {
        SCOPED_TRACE(value);
        const QString original = QString::fromUtf8(value);
        const auto expression = rt::expr::parse(rt::expr::quoted(original));
        ASSERT_TRUE(expression);
        // The row plays no part, because the expression is a single quoted text.
        EXPECT_EQ(expression->evaluate(sampleRows(), 1).toString(), original);
    }
}

TEST(Expression, TodayCarriesTheTimeAndComparesWithDatesByDay)
{
    MemoryRowContext rows({"fecha"});
    // Today and yesterday as plain dates without a time. If today() were compared with its time
    // included, the first row would not be equal to it, except at midnight.
    rows.addRow({Value(QDate::currentDate())});
    rows.addRow({Value(QDate::currentDate().addDays(-1))});
    const auto today = rt::expr::parse(QStringLiteral("today()"), nullptr, &rows);
    ASSERT_TRUE(today);
    const Value now = today->evaluate(rows, 1);
    // The type is checked apart from the day, because a plain date would pass the filters below
    // just as well.
    EXPECT_EQ(now.type(), ValueType::DateTime);
    EXPECT_EQ(now.toDate(), QDate::currentDate());
    EXPECT_EQ(intl::test::rowsKeptBy(rows, QStringLiteral("fecha = today()")), QList<int>({1}));
    EXPECT_EQ(intl::test::rowsKeptBy(rows, QStringLiteral("fecha < today()")), QList<int>({2}));
}

TEST(Expression, CallsTheApplicationsRegisteredFunctions)
{
    int calls = 0;
    // Registered in lower case with no arguments and called below in upper case, so function names
    // are found without regard to case. Registration has to come before parsing, which refuses
    // names it does not know.
    rt::expr::registerFunction(QStringLiteral("get_vers"), 0, [&calls](std::span<const Value>) {
        ++calls;
        return Value(QStringLiteral("3.2.1"));
    });
    const auto expression = rt::expr::parse(QStringLiteral("'v' + GET_VERS()"));
    ASSERT_TRUE(expression);
    const MemoryRowContext rows = sampleRows();
    EXPECT_EQ(expression->evaluate(rows, 1).toString(), QStringLiteral("v3.2.1"));
    EXPECT_EQ(expression->evaluate(rows, 2).toString(), QStringLiteral("v3.2.1"));
    EXPECT_EQ(calls, 2);   // evaluated each time, never folded at parse time
    // The argument count given at registration is enforced while parsing, so a call with one
    // argument gives no expression and never reaches the function.
    EXPECT_EQ(rt::expr::parse(QStringLiteral("get_vers(1)")), nullptr);
}
