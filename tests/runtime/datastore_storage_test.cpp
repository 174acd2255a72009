// Cells, buffers and status of a data store, on external data objects (no database).
#include "runtime/datastore/datastore.h"
#include "runtime/datastore/cell_store.h"
#include "runtime/datastore/sort_keys.h"
#include "runtime/expr/operators.h"
#include "runtime/sql/pgtext.h"
#include "runtime/value/text_order.h"

#include <gtest/gtest.h>

#include <functional>

using rt::Buffer;
using rt::DataStore;
using rt::ItemStatus;
using rt::Value;
using rt::ValueType;

namespace {

rt::DataObject sortLists()
{
    // the lists of the sort dialog: an external tabular data object
    rt::DataObjectBuilder b(QStringLiteral("d_sortselect_test"), rt::Presentation::Tabular);
    b.column(QStringLiteral("column_desc"), QStringLiteral("char(40)")).at(14, 8, 704, 52);
    b.column(QStringLiteral("column_name"), QStringLiteral("char(40)"));
    b.column(QStringLiteral("sort_type"), QStringLiteral("char(3)")).initial(QStringLiteral("A"))
        .checkBox(QStringLiteral("A"), QStringLiteral("D")).at(741, 8, 64, 52);
    b.sort(QStringLiteral("column_desc A"));
    return b.build();
}

rt::DataObject typedColumns()
{
    rt::DataObjectBuilder b(QStringLiteral("typed_test"), rt::Presentation::Grid);
    b.column(QStringLiteral("texto"), QStringLiteral("char(20)"));
    b.column(QStringLiteral("entero"), QStringLiteral("long"));
    b.column(QStringLiteral("importe"), QStringLiteral("decimal(2)")).initial(QStringLiteral("0"));
    b.column(QStringLiteral("fecha"), QStringLiteral("date")).initial(QStringLiteral("today"));
    b.column(QStringLiteral("momento"), QStringLiteral("datetime"));
    b.column(QStringLiteral("hora"), QStringLiteral("time"));
    b.column(QStringLiteral("real"), QStringLiteral("number"));
    return b.build();
}

} // namespace

TEST(CellStore, KeepsEveryTypeExactlyWithItsNulls)
{
    rt::CellStore cells({ValueType::String, ValueType::Long, ValueType::Decimal, ValueType::Date,
                         ValueType::DateTime, ValueType::Time, ValueType::Double, ValueType::Integer});
    const QDateTime dst(QDate(2024, 3, 31), QTime(2, 30));   // a wall-clock time a DST jump skips in Europe
    const Value row[] = {QStringLiteral("Ñandú \"x\""), std::int32_t(2147483647), Value(rt::Decimal("-12345678901234.567")),
                         QDate(2024, 2, 29), dst, QTime(23, 59, 58), 0.25, std::int32_t(32767)};
    for (int c = 0; c < 8; ++c)
        cells.appendValue(c, row[c]);
    cells.finishRow();
    for (int c = 0; c < 8; ++c)
        cells.appendValue(c, Value());
    cells.finishRow();

    EXPECT_EQ(cells.value(0, 0), Value(QStringLiteral("Ñandú \"x\"")));
    EXPECT_EQ(cells.value(0, 1), Value(std::int32_t(2147483647)));
    EXPECT_EQ(rt::decimalToPlainString(cells.value(0, 2).toDecimal()), QStringLiteral("-12345678901234.567"));
    EXPECT_EQ(cells.value(0, 3).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(cells.value(0, 4).toDateTime().time(), QTime(2, 30));
    EXPECT_EQ(cells.value(0, 5).toTime(), QTime(23, 59, 58));
    EXPECT_EQ(cells.value(0, 6).toDouble(), 0.25);
    EXPECT_EQ(cells.value(0, 7).type(), ValueType::Integer);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(cells.value(1, c).isNull());
        EXPECT_EQ(cells.value(1, c).type(), cells.type(c));   // a null keeps its column's type
    }
}

TEST(CellStore, ConvertsAValueToTheColumnTypeAndAnImpossibleDateToNull)
{
    rt::CellStore cells({ValueType::Decimal, ValueType::Date, ValueType::String});
    cells.appendRow();
    cells.setValue(0, 0, Value(QStringLiteral("1.234,50")));
    cells.setValue(0, 1, Value(QStringLiteral("31/02/2024")));
    cells.setValue(0, 2, Value(std::int32_t(42)));
    EXPECT_EQ(rt::decimalToPlainString(cells.value(0, 0).toDecimal()), QStringLiteral("1234.5"));
    EXPECT_TRUE(cells.value(0, 1).isNull());
    EXPECT_EQ(cells.value(0, 2).toString(), QStringLiteral("42"));
}

// Each column's cells packed in as few bytes as its values need: a later value that needs more
// (a wider number, more decimal places, a text beyond Latin-1, a decimal no count holds) must
// leave every earlier cell as it was, whether it came by a retrieve or was set afterwards.
TEST(CellStore, KeepsEveryValueWhenALaterOneNeedsMoreRoom)
{
    struct Case
    {
        const char *name;
        ValueType type;
        std::vector<Value> values;   // appended in this order, nulls between them
    };
    const auto decimal = [](const char *text) { return Value(rt::Decimal(text)); };
    const std::vector<Case> cases = {
        {"whole numbers over every width", ValueType::Long,
         {std::int32_t(5), std::int32_t(5), std::int32_t(-100), std::int32_t(30000), std::int32_t(-2147483647 - 1),
          std::int32_t(2147483647), std::int32_t(0)}},
        {"decimals gaining places", ValueType::Decimal,
         {decimal("150"), decimal("12.5"), decimal("-0.001"), decimal("99999999999.99"), decimal("0"), decimal("7.25")}},
        {"decimals no count holds", ValueType::Decimal,
         {decimal("1.5"), decimal("123456789012345678901234.5"), decimal("0.0000000000000000001"), decimal("-2.75")}},
        {"dates and a far one", ValueType::Date,
         {Value(QDate(2025, 1, 1)), Value(QDate(2025, 1, 2)), Value(QDate(1900, 1, 1)), Value(QDate(9999, 12, 31))}},
        {"date-times", ValueType::DateTime,
         {Value(QDateTime(QDate(2025, 1, 1), QTime(8, 0))), Value(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0, 1))),
          Value(QDateTime(QDate(2025, 6, 30), QTime(23, 59, 59, 999)))}},
        {"texts repeated, empty, then beyond Latin-1", ValueType::String,
         {Value(QStringLiteral("Asunción")), Value(QStringLiteral("Asunción")), Value(QString(QLatin1String(""))),
          Value(QStringLiteral("Łódź")), Value(QStringLiteral("Asunción")), Value(QStringLiteral("東京"))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rt::CellStore cells({c.type});
        for (const Value &v : c.values) {
            cells.appendValue(0, v);
            cells.finishRow();
            cells.appendValue(0, Value());
            cells.finishRow();
        }
        cells.shrinkToFit();   // as after a retrieve
        const auto expectAll = [&](const std::vector<Value> &expected) {
            for (std::size_t i = 0; i < expected.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(cells.value(rt::RowId(2 * i), 0), expected[i]);
                EXPECT_TRUE(cells.value(rt::RowId(2 * i + 1), 0).isNull());
            }
        };
        expectAll(c.values);
        // set afterwards, in the opposite order, each value onto another row: the widest arrives first
        std::vector<Value> reversed(c.values.rbegin(), c.values.rend());
        for (std::size_t i = 0; i < reversed.size(); ++i)
            cells.setValue(rt::RowId(2 * i), 0, reversed[i]);
        expectAll(reversed);
    }
}

TEST(CellStore, ATextColumnNumbersEqualTextsAlike)
{
    rt::CellStore cells({ValueType::String});
    for (const char *text : {"E", "I", "E", "D", "I"}) {
        cells.appendValue(0, Value(QString::fromLatin1(text)));
        cells.finishRow();
    }
    EXPECT_EQ(cells.textCodeCount(0), 3u);
    EXPECT_EQ(cells.textCode(0, 0), cells.textCode(2, 0));
    EXPECT_NE(cells.textCode(0, 0), cells.textCode(1, 0));
    EXPECT_EQ(cells.textOfCode(0, cells.textCode(3, 0)), QStringLiteral("D"));
}

TEST(CellStore, TextsSentOrSetAreNumberedOnceWhateverTheirCharactersAndCount)
{
    // more rows than the pool judges before it may stop looking texts up: texts of Latin-1
    // characters only, texts that widen the pool from the third row on, and texts all distinct
    constexpr int kRows = 70000;
    rt::CellStore cells({ValueType::String, ValueType::String, ValueType::String});
    const auto textOf = [](int column, int row) {
        switch (column) {
        case 0: return QStringLiteral("Núñez Peña %1").arg(row % 700);
        case 1: return (row % 2 ? QStringLiteral("Calle %1") : QStringLiteral("€ %1 😀")).arg(row % 800);
        default: return QStringLiteral("7%1").arg(row, 9, 10, QLatin1Char('0'));
        }
    };
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QByteArray utf8 = textOf(column, row).toUtf8();
            cells.prepareText(column, ValueType::String, utf8.constData(), int(utf8.size()));
            ASSERT_TRUE(cells.appendText(column, ValueType::String, utf8.constData(), int(utf8.size())));
        }
        cells.finishRow();
    }
    EXPECT_EQ(cells.textCodeCount(0), 700u);
    EXPECT_EQ(cells.textCodeCount(1), 800u);
    for (int row = 0; row < kRows; row += 997) {
        for (int column = 0; column < 3; ++column)
            ASSERT_EQ(cells.text(rt::RowId(row), column), textOf(column, row)) << row << " " << column;
    }
    // a text set later finds the number of the same text sent
    for (int column = 0; column < 2; ++column)
        cells.appendValue(column, Value(textOf(column, 1234)));
    cells.appendValue(2, Value());
    cells.finishRow();
    EXPECT_EQ(cells.textCode(kRows, 0), cells.textCode(1234, 0));
    EXPECT_EQ(cells.textCode(kRows, 1), cells.textCode(1234, 1));
}

TEST(DataStoreRows, InsertRowAppliesInitialValuesAndInsertsBeforeARow)
{
    DataStore ds;
    ds.setDataObject(sortLists());
    EXPECT_EQ(ds.InsertRow(0), 1);
    EXPECT_EQ(ds.InsertRow(0), 2);
    EXPECT_EQ(ds.InsertRow(1), 1);                   // before row 1
    EXPECT_EQ(ds.InsertRow(ds.RowCount() + 1), 4);   // one past the end appends
    EXPECT_EQ(ds.InsertRow(9), -1);
    EXPECT_EQ(ds.RowCount(), 4);
    EXPECT_EQ(ds.GetItemString(1, "sort_type").toString(), QStringLiteral("A"));
    EXPECT_TRUE(ds.GetItemString(1, "column_desc").isNull());
    EXPECT_EQ(ds.GetRowStatus(1), ItemStatus::New);   // initial values do not count as changes
}

TEST(DataStoreRows, SetItemMarksStatusAndKeepsTheOriginal)
{
    DataStore ds;
    ds.setDataObject(typedColumns());
    ds.InsertRow(0);
    EXPECT_EQ(ds.SetItem(1, "importe", Value(rt::Decimal("12.5"))), 1);
    EXPECT_EQ(ds.GetRowStatus(1), ItemStatus::NewModified);
    EXPECT_EQ(ds.GetItemStatus(1, "importe"), ItemStatus::DataModified);
    EXPECT_EQ(ds.GetItemStatus(1, "texto"), ItemStatus::NotModified);

    ds.ResetUpdate();   // as after a save: the row now counts as stored
    EXPECT_EQ(ds.GetRowStatus(1), ItemStatus::NotModified);
    ds.SetItem(1, 3, Value(rt::Decimal("99")));
    ds.SetItem(1, 3, Value(rt::Decimal("100")));
    EXPECT_EQ(ds.GetRowStatus(1), ItemStatus::DataModified);
    EXPECT_EQ(ds.GetItemDecimal(1, 3).toDecimal(), rt::Decimal(100));
    EXPECT_EQ(ds.GetItemDecimal(1, 3, Buffer::Primary, true).toDecimal(), rt::Decimal("12.5"));
    EXPECT_EQ(ds.ModifiedCount(), 1);
}

TEST(DataStoreRows, SetItemTakesNullsAndLongsAndRefusesBadAddresses)
{
    DataStore ds;
    ds.setDataObject(typedColumns());
    ds.InsertRow(0);
    EXPECT_EQ(ds.SetItem(1, "entero", 7L), 1);
    EXPECT_EQ(ds.GetItemNumber(1, "entero").toDouble(), 7.0);
    EXPECT_EQ(ds.SetItem(1, "entero", Value::null(ValueType::Long)), 1);
    EXPECT_TRUE(ds.GetItem(1, "entero").isNull());
    EXPECT_EQ(ds.SetItem(2, "entero", 1), -1);
    EXPECT_EQ(ds.SetItem(1, "no_such", 1), -1);
    EXPECT_EQ(ds.SetItem(1, 99, 1), -1);
    EXPECT_TRUE(ds.GetItemString(5, 1).isNull());
    EXPECT_EQ(ds.GetItemDate(1, "fecha").toDate(), QDate::currentDate());
}

// A whole number set from the program's 64-bit integers reaches a decimal column whole: the keys
// the columns hold take ten digits, past a 32-bit long.
TEST(DataStoreRows, SetItemOfAWholeNumberKeepsEveryDigit)
{
    DataStore ds;
    ds.setDataObject(typedColumns());
    ds.InsertRow(0);
    for (const long long n : {9999999999LL, 2147483648LL, -2147483649LL, -9999999999LL, 7LL}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ds.SetItem(1, "importe", n), 1);
        EXPECT_EQ(ds.GetItemDecimal(1, "importe").toDecimal(), rt::Decimal(n));
        EXPECT_EQ(ds.SetItem(1, "importe", long(n)), 1);
        EXPECT_EQ(ds.GetItemDecimal(1, "importe").toDecimal(), rt::Decimal(n));
    }
}

TEST(DataStoreRows, DeleteRowDropsNewRowsAndKeepsStoredOnesForUpdate)
{
    DataStore ds;
    ds.setDataObject(sortLists());
    for (int i = 0; i < 3; ++i)
        ds.SetItem(ds.InsertRow(0), "column_name", Value(QStringLiteral("c%1").arg(i)));
    ds.ResetUpdate();
    ds.InsertRow(0);   // a new row, never stored
    ds.SetRow(2);
    EXPECT_EQ(ds.DeleteRow(0), 1);   // the current row
    EXPECT_EQ(ds.DeleteRow(3), 1);   // the new row
    EXPECT_EQ(ds.RowCount(), 2);
    EXPECT_EQ(ds.DeletedCount(), 1);
    EXPECT_EQ(ds.GetItemString(1, "column_name", Buffer::Delete).toString(), QStringLiteral("c1"));
    EXPECT_EQ(ds.GetRow(), 2);
    EXPECT_EQ(ds.DeleteRow(5), -1);
    ds.Reset();
    EXPECT_EQ(ds.RowCount() + ds.DeletedCount() + ds.FilteredCount(), 0);
    EXPECT_EQ(ds.GetRow(), 0);
    // the maintenance forms: a new empty record, deleted again as "the current row"
    ds.InsertRow(0);
    EXPECT_EQ(ds.GetRow(), 1);
    EXPECT_EQ(ds.DeleteRow(0), 1);
    EXPECT_EQ(ds.RowCount(), 0);
    EXPECT_EQ(ds.DeleteRow(0), -1);
}

TEST(DataStoreRows, SetItemStatusFollowsTheLegacyTransitions)
{
    DataStore ds;
    ds.setDataObject(sortLists());
    ds.InsertRow(0);
    const struct {
        ItemStatus set;
        ItemStatus row;
    } rowCases[] = {
        {ItemStatus::DataModified, ItemStatus::NewModified},   // a new row stays a new one
        {ItemStatus::New, ItemStatus::New},
        {ItemStatus::NotModified, ItemStatus::NotModified},
        {ItemStatus::DataModified, ItemStatus::DataModified},
    };
    for (const auto &c : rowCases) {
        EXPECT_EQ(ds.SetItemStatus(1, 0, Buffer::Primary, c.set), 1);
        EXPECT_EQ(ds.GetRowStatus(1), c.row);
    }
    ds.SetItemStatus(1, 0, Buffer::Primary, ItemStatus::NotModified);
    ds.SetItemStatus(1, "column_name", Buffer::Primary, ItemStatus::DataModified);
    EXPECT_EQ(ds.GetRowStatus(1), ItemStatus::DataModified);
    ds.SetItemStatus(1, "column_name", Buffer::Primary, ItemStatus::NotModified);
    EXPECT_EQ(ds.GetRowStatus(1), ItemStatus::NotModified);
}

TEST(DataStoreRows, SelectionFollowsTheRows)
{
    DataStore ds;
    ds.setDataObject(sortLists());
    for (int i = 0; i < 4; ++i)
        ds.InsertRow(0);
    ds.SelectRow(3, true);
    EXPECT_EQ(ds.GetSelectedRow(0), 3);
    ds.InsertRow(1);
    EXPECT_EQ(ds.GetSelectedRow(0), 4);   // the selected row moved down with its row
    ds.SelectRow(0, false);
    EXPECT_EQ(ds.GetSelectedRow(0), 0);
    ds.SelectRow(0, true);
    EXPECT_EQ(ds.GetSelectedRow(2), 3);
}

TEST(SortKeys, OrderRowsAsTheExpressionComparisonDoes)
{
    // every kind of key the sort prepares, with nulls and ties, against the comparison rule
    const auto text = [](int i) { return Value(QStringLiteral("t%1").arg(i % 5)); };   // few distinct: ranked
    const auto unique = [](int i) { return Value(QStringLiteral("u%1").arg((i * 37) % 101)); };
    const auto decimal = [](int i) { return Value(rt::Decimal(i % 7) / rt::Decimal(3)); };
    const auto whole = [](int i) { return Value(std::int32_t(100 - i % 9)); };
    const auto day = [](int i) { return Value(QDate(2024, 1, 1).addDays(i % 4)); };
    const auto mixed = [](int i) { return i % 2 ? Value(std::int32_t(i % 3)) : Value(QStringLiteral("%1").arg(i % 4)); };
    const std::vector<std::function<Value(int)>> kinds = {text, unique, decimal, whole, day, mixed};
    const int rows = 101;
    for (std::size_t first = 0; first < kinds.size(); ++first) {
        for (std::size_t second = 0; second < kinds.size(); ++second) {
            SCOPED_TRACE(testing::Message() << first << "," << second);
            std::vector<std::vector<Value>> table(rows);
            rt::SortKeys keys(rows);
            for (const bool descending : {false, true}) {   // the second key descending
                std::vector<Value> values;
                for (int i = 0; i < rows; ++i) {
                    values.push_back(i % 11 == 0 ? Value::null(ValueType::String) : kinds[descending ? second : first](i));
                    table[std::size_t(i)].push_back(values.back());
                }
                keys.addValues(values, descending);
            }
            const std::vector<std::size_t> order = keys.order();
            ASSERT_EQ(order.size(), std::size_t(rows));
            for (std::size_t i = 1; i < order.size(); ++i) {
                const auto &a = table[order[i - 1]];
                const auto &b = table[order[i]];
                int c = rt::expr::compareForSort(a[0], b[0]);
                if (c == 0)
                    c = -rt::expr::compareForSort(a[1], b[1]);
                ASSERT_TRUE(c < 0 || (c == 0 && order[i - 1] < order[i])) << "at " << i;
            }
        }
    }
}

TEST(SortKeys, OneKeyOrdersAsTheExpressionComparisonDoesInEitherDirection)
{
    // one key alone, with nulls and ties: few distinct values or spread ones, texts or numbers
    const std::vector<std::function<Value(int)>> kinds = {
        [](int i) { return Value(QStringLiteral("t%1").arg(i % 5)); },
        [](int i) { return Value(QStringLiteral("u%1").arg((i * 37) % 101)); },
        [](int i) { return Value(std::int32_t(100 - i % 9)); },
        [](int i) { return Value(std::int32_t((i * 7919) % 100003 - 50000)); },
        [](int i) { return Value(QDate(2024, 1, 1).addDays(i % 4)); },
    };
    const int rows = 101;
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind << (descending ? " D" : " A"));
            std::vector<Value> values;
            for (int i = 0; i < rows; ++i)
                values.push_back(i % 11 == 0 ? Value::null(ValueType::String) : kinds[kind](i));
            rt::SortKeys keys(rows);
            keys.addValues(values, descending);
            const std::vector<std::size_t> order = keys.order();
            ASSERT_EQ(order.size(), std::size_t(rows));
            for (std::size_t i = 1; i < order.size(); ++i) {
                int c = rt::expr::compareForSort(values[order[i - 1]], values[order[i]]);
                c = descending ? -c : c;
                ASSERT_TRUE(c < 0 || (c == 0 && order[i - 1] < order[i])) << "at " << i;
            }
        }
    }
}

namespace {

// Every text of one or two characters of `alphabet`, the empty one, and `more`, each twice (the
// second time under a code of its own, as a column that stopped looking texts up keeps it).
std::vector<QString> textsOf(const QString &alphabet, const QStringList &more)
{
    std::vector<QString> texts = {QString()};
    for (const QChar a : alphabet) {
        texts.push_back(QString(a));
        for (const QChar b : alphabet)
            texts.push_back(QString(a) + b);
    }
    texts.insert(texts.end(), more.begin(), more.end());
    const std::size_t once = texts.size();
    for (std::size_t i = 0; i < once; ++i)
        texts.push_back(texts[i]);
    return texts;
}

} // namespace

TEST(SortKeys, TextsOfCodesAndNumbersOrderAsTheCollationDoes)
{
    // waybill, invoice and tax numbers rank without collation keys: they must come out in the
    // collation's order all the same, and texts that only look like them must not be ranked so
    const struct
    {
        const char *name;
        QString alphabet;
        QStringList more;
    } cases[] = {
        {"digits, capitals, signs", QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -./"),
         {QStringLiteral("7000848629"), QStringLiteral("001-000123"), QStringLiteral("1234567890123456"),
          QStringLiteral("12345678901234567"), QStringLiteral("123456789012345")}},
        {"digits, small letters, signs", QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz -./"),
         {QStringLiteral("ruc 80012345-6")}},
        {"both cases", QStringLiteral("aAbB1"), {}},
        {"accents and ñ", QStringLiteral("nNñÑoeé"), {}},
        {"a comma among the signs", QStringLiteral("-,.1A"), {}},
        {"an underscore among the signs", QStringLiteral("-_/1A"), {}},
    };
    for (const auto &c : cases) {
        for (const bool coded : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (coded ? ", coded" : ", in place"));
            std::vector<QString> texts = textsOf(c.alphabet, c.more);
            std::vector<std::size_t> rowsOf(texts.size());
            for (std::size_t i = 0; i < texts.size(); ++i)
                rowsOf[i] = (i * 7919) % texts.size();   // the rows in no order of their texts
            std::vector<QStringView> rowTexts(texts.size());
            std::vector<std::uint32_t> codes(texts.size());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                rowTexts[rowsOf[i]] = texts[i];
                codes[rowsOf[i]] = std::uint32_t(i);
            }
            rt::SortKeys keys(texts.size());
            if (coded)
                keys.addCodedTexts(codes, std::vector<QStringView>(texts.begin(), texts.end()),
                                   std::vector<bool>(texts.size(), false), false);
            else
                keys.addTexts(rowTexts, std::vector<bool>(texts.size(), false), false);
            const std::vector<std::size_t> order = keys.order();
            ASSERT_EQ(order.size(), texts.size());
            for (std::size_t i = 1; i < order.size(); ++i) {
                const QStringView a = rowTexts[order[i - 1]], b = rowTexts[order[i]];
                const int c = rt::compareTextsForSort(a, b);
                ASSERT_TRUE(c < 0 || (c == 0 && order[i - 1] < order[i]))
                    << "\"" << a.toString().toStdString() << "\" before \"" << b.toString().toStdString() << "\"";
            }
        }
    }
}

TEST(CellStore, TextsReadStraightIntoCellsHoldWhatTheDecodedValuesHold)
{
    // each text the server may send, through appendText where it takes it and through the
    // decoder otherwise, against the same text decoded into a value and appended as one
    const struct
    {
        ValueType column;
        unsigned int oid;
        const char *text;   // null: a null cell
        bool straight;      // appendText takes it
    } cases[] = {
        {ValueType::String, 1043, "González, Ñandutí €", true},
        {ValueType::String, 1043, "", true},
        {ValueType::String, 1043, nullptr, true},
        {ValueType::String, 1043, "Calle Estrella 1705, Asunción", true},   // Latin-1 after eight ASCII bytes
        {ValueType::String, 1043, "PEÑA ÿ", true},                         // the last Latin-1 character
        {ValueType::String, 1043, "Ā", true},                              // the first past Latin-1
        {ValueType::String, 1043, "envío 😀 fuera del plano", true},       // a pair of surrogates
        {ValueType::String, 1043, "7000197372", true},
        {ValueType::Decimal, 1700, "-0.000001", true},
        {ValueType::Decimal, 1700, "0012.50", true},   // leading zeros
        {ValueType::Decimal, 1700, "-99999999999.99", true},
        {ValueType::Decimal, 1700, "123456.123456789", true},   // many places
        {ValueType::Date, 1082, "1969-12-31", true},
        {ValueType::Date, 1082, "1900-01-01", true},
        {ValueType::Date, 1082, "0001-01-01", true},
        {ValueType::Date, 1082, "9999-12-31", true},
        {ValueType::Decimal, 1700, "12.50", true},
        {ValueType::Decimal, 1700, "-0.125", true},   // raises the column's places
        {ValueType::Decimal, 1700, "7", true},
        {ValueType::Decimal, 1700, "-0.00", true},
        {ValueType::Decimal, 1700, "123456789012345678901234.5", false},   // kept apart
        {ValueType::Decimal, 23, "42", false},        // a whole number into a decimal column
        {ValueType::Long, 23, "-2147483648", true},
        {ValueType::Long, 20, "2147483647", true},
        {ValueType::Long, 21, "17", true},
        {ValueType::Date, 1082, "2024-02-29", true},
        {ValueType::Date, 1082, "1582-10-04", true},
        {ValueType::Date, 1082, "0044-03-15 BC", false},
        {ValueType::Date, 1082, "12024-01-01", false},
        {ValueType::DateTime, 1114, "2024-03-10 02:30:00", true},
        {ValueType::DateTime, 1114, "2024-03-10 02:30:00.257", false},
        {ValueType::DateTime, 1184, "2024-03-10 02:30:00+00", false},
        {ValueType::Time, 1083, "23:59:59", true},
        {ValueType::Time, 1083, "08:00:00.5", false},
        {ValueType::String, 1700, "12.50", false},   // a number into a text column
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        rt::CellStore decoded({c.column, c.column});
        const int length = c.text ? int(qstrlen(c.text)) : 0;
        const Value value = rt::pgtext::decode(c.oid, c.text, length);
        // a first row of another value, so that the case's own row follows stored ones
        decoded.appendValue(0, Value());
        decoded.appendValue(1, Value());
        decoded.finishRow();
        decoded.appendValue(0, value);
        decoded.appendValue(1, value);
        decoded.finishRow();
        // appendText alone, and after the row's prepareText as a retrieve calls them
        for (const bool prepared : {false, true}) {
            SCOPED_TRACE(prepared ? "prepared" : "alone");
            rt::CellStore straight({c.column, c.column});
            straight.appendValue(0, Value());
            straight.appendValue(1, Value());
            straight.finishRow();
            const rt::ValueType type = rt::pgtext::valueType(c.oid);
            if (prepared) {
                straight.prepareText(0, type, c.text, length);
                straight.fetchPreparedTexts();
            }
            const bool taken = straight.appendText(0, type, c.text, length);
            EXPECT_EQ(taken, c.straight);
            if (!taken)
                straight.appendValue(0, value);
            straight.appendValue(1, value);
            straight.finishRow();
            EXPECT_EQ(straight.isNull(1, 0), decoded.isNull(1, 0));
            EXPECT_EQ(straight.value(1, 0), decoded.value(1, 0));
            EXPECT_EQ(straight.value(1, 0).toString(), decoded.value(1, 0).toString());
            EXPECT_EQ(straight.value(1, 1), decoded.value(1, 1));
            // the text sent and the same text set as a value later are one text of the column
            if (c.column == ValueType::String && c.text && taken) {
                straight.appendValue(0, value);
                straight.appendValue(1, Value());
                straight.finishRow();
                EXPECT_EQ(straight.textCode(2, 0), straight.textCode(1, 0));
            }
        }
    }
}
