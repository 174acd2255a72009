// Sorting and filtering a data store give the same rows in the same order as the comparison rule
// applied row by row, over every column type, nulls, ties and decimals of every size; the cells
// keep every value exactly. These cases guard the compact storage and the prepared sort keys.
#include "runtime/datastore/cell_store.h"
#include "runtime/datastore/datastore.h"
#include "runtime/expr/operators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using rt::DataStore;
using rt::Decimal;
using rt::Value;
using rt::ValueType;

namespace {

// Decimals that fit a scaled whole number and some that do not (too many digits, too many places).
const char *const kDecimals[] = {
    "0", "10.5", "-10.50", "0.01", "-0.01", "123456789012.34", "-99999999.999", "5.25", "1000", "0.001",
    "92233720368547758.07", "-92233720368547758.08", "99999999999999999999.5", "0.0000000000000000000001",
    "-123456789012345678901234.5", "7", "7.000", "-0", "3.14159265358979323846", "250000",
};

// Declares the nine columns the order and filter tests work on, under the name SetUp later looks
// up. The names and their sequence must stay in step with kColumns and with the switch in cellOf,
// since the tests address columns by position. importe is declared with two decimal places, yet
// the tests expect longer decimals to be kept whole.
rt::DataObject orderedRows()
{
    rt::DataObjectBuilder b(QStringLiteral("test_order_rows"), rt::Presentation::Grid);
    b.column(QStringLiteral("id"), QStringLiteral("long"));
    b.column(QStringLiteral("texto"), QStringLiteral("char(20)"));
    b.column(QStringLiteral("entero"), QStringLiteral("long"));
    b.column(QStringLiteral("importe"), QStringLiteral("decimal(2)"));
    b.column(QStringLiteral("fecha"), QStringLiteral("date"));
    b.column(QStringLiteral("momento"), QStringLiteral("datetime"));
    b.column(QStringLiteral("real"), QStringLiteral("number"));
    b.column(QStringLiteral("corto"), QStringLiteral("int"));
    b.column(QStringLiteral("hora"), QStringLiteral("time"));
    return b.build();
}

// Position in this list is the column number used throughout: the argument of cellOf, the inner
// index of currentRows, the sort keys and the r[n] of the filter conditions. Moving an entry
// shifts the meaning of them all; importe, for instance, is 3.
const QStringList kColumns = {QStringLiteral("id"),    QStringLiteral("texto"),   QStringLiteral("entero"),
                              QStringLiteral("importe"), QStringLiteral("fecha"), QStringLiteral("momento"),
                              QStringLiteral("real"),  QStringLiteral("corto"),   QStringLiteral("hora")};

// Row i's value of each column, a null now and then (a different rhythm per column), many ties.
Value cellOf(int row, int column)
{
    // Column c is null where row + c is a multiple of 9, so importe (3) is null in rows 6, 15, 24
    // and so on. The id column is exempt, because ids() relies on it to tell the rows apart.
    if ((row + column) % 9 == 0 && column > 0)
        return Value();
    static const char *const texts[] = {"Perez", "peña", "Pena", "Ñandú", "ana", "Ana", "Álvaro", "zeta", "", "Peña"};
    switch (column) {
    case 0: return Value(std::int32_t(row));
    // The factor 7 shares no divisor with 10, so ten consecutive rows visit each text once. Every
    // fourth row gets a digit appended, which makes near-ties: row 0 gives "Perez0", and row 4
    // takes the empty text and gives "1".
    case 1: return Value(QString::fromUtf8(texts[(row * 7) % 10]) + (row % 4 == 0 ? QString::number(row % 3) : QString()));
    case 2: return Value(std::int32_t((row * 37) % 23 - 11));
    // Stepping by 13 through 20 entries reaches each decimal once in 20 rows. The pair around
    // 92233720368547758 sits at the two ends of a signed 64-bit integer counted in hundredths, so
    // the list covers both sides of that limit.
    case 3: return Value(Decimal(kDecimals[(row * 13) % std::size(kDecimals)]));
    case 4: return Value(QDate(2024, 1, 1).addDays((row * 11) % 17 - 8));
    // Half-hour steps from one hour before the base time to two hours after it. The base is a
    // local time, and in Central European zones the clocks jump from 02:00 to 03:00 on that date,
    // so the steps cross the change there.
    case 5: return Value(QDateTime(QDate(2024, 3, 31), QTime(2, 30)).addSecs((row * 5) % 7 * 1800 - 3600));
    // Gives quarters from -0.75 to 1.0, which a double holds exactly; the filter test can
    // therefore compare with 0.5 by plain equality. Row 7 gives 21 % 8 = 5, then 5 / 4 - 0.75 =
    // 0.5.
    case 6: return Value(double((row * 3) % 8) / 4.0 - 0.75);
    case 7: return Value(std::int16_t((row * 5) % 6 - 3));
    default: return Value(QTime(8, 0).addSecs((row % 5) * 61));
    }
}

// Gives each test a store of its own filled with the 240 generated rows, plus a copy read back
// before anything is sorted or filtered. The declaration is registered once for the suite, ahead
// of the first SetUp that asks for it by name.
class DataStoreOrder : public ::testing::Test
{
protected:
    static constexpr int kRows = 240;

    static void SetUpTestSuite() { rt::registerDataObject(orderedRows()); }

    void SetUp() override
    {
        ASSERT_EQ(ds.setDataObject(QStringLiteral("test_order_rows")), 1);
        for (int row = 0; row < kRows; ++row) {
            // InsertRow(0) appends and returns the new row's number, counted from 1, so generated
            // row 0 becomes row 1 of the store.
            const long r = ds.InsertRow(0);
            for (int c = 0; c < kColumns.size(); ++c)
                ds.SetItem(r, kColumns[c], cellOf(row, c));
        }
        // Taken while the rows still stand in insertion order, so stored[n] belongs to generated
        // row n.
        stored = currentRows();
    }

    // Reduces the current row order to a list of ids. As id is unique and never null, two equal
    // lists mean the same rows in the same order.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (long r = 1; r <= ds.RowCount(); ++r)
            out.push_back(ds.GetItem(r, QStringLiteral("id")).toLong());
        return out;
    }

    std::vector<std::vector<Value>> currentRows() const
    {
        std::vector<std::vector<Value>> rows;
        for (long r = 1; r <= ds.RowCount(); ++r) {
            std::vector<Value> values;
            for (const QString &column : kColumns)
                values.push_back(ds.GetItem(r, column));
            rows.push_back(values);
        }
        return rows;
    }

    DataStore ds;
    std::vector<std::vector<Value>> stored;   // the rows as inserted, read back
};

} // namespace

TEST_F(DataStoreOrder, CellsKeepEveryValueExactly)
{
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns.size(); ++c) {
            const Value expected = cellOf(row, c);
            const Value &got = stored[std::size_t(row)][std::size_t(c)];
            // Nullness is compared first and separately: cellOf returns an untyped null, so only
            // values that exist go on to the equality check.
            ASSERT_EQ(got.isNull(), expected.isNull()) << row << " " << kColumns[c].toStdString();
            if (!expected.isNull()) {
                ASSERT_EQ(got, expected) << row << " " << kColumns[c].toStdString() << " " << got.toString().toStdString();
            }
        }
    }
    // a decimal cell given another value of any size keeps it, and null again
    rt::CellStore cells({ValueType::Decimal});
    const rt::RowId row = cells.appendRow();
    for (const char *text : kDecimals) {
        // The same cell is overwritten each time, so a short decimal follows a long one and the
        // other way round; nothing of the previous value may remain.
        cells.setValue(row, 0, Value(Decimal(text)));
        EXPECT_EQ(rt::decimalToPlainString(cells.value(row, 0).toDecimal()), rt::decimalToPlainString(Decimal(text))) << text;
    }
    cells.setValue(row, 0, Value::null(ValueType::Decimal));
    EXPECT_TRUE(cells.isNull(row, 0));
}

TEST_F(DataStoreOrder, SortsAsTheComparisonRuleRowByRowAndKeepsTiesInOrder)
{
    // Each case states one order twice: as the text the store parses and as column positions for
    // the reference sort. The two must be edited together.
    const struct {
        const char *spec;
        std::vector<std::pair<int, bool>> keys;   // column index, descending
    } cases[] = {
        {"importe A", {{3, false}}},
        {"importe D", {{3, true}}},
        {"fecha A", {{4, false}}},
        {"fecha D", {{4, true}}},
        {"entero A", {{2, false}}},
        {"corto D", {{7, true}}},
        {"real A", {{6, false}}},
        {"momento D", {{5, true}}},
        {"hora A", {{8, false}}},
        {"texto A", {{1, false}}},
        {"texto D", {{1, true}}},
        {"importe A, fecha D", {{3, false}, {4, true}}},
        {"fecha A, importe D", {{4, false}, {3, true}}},
        {"texto A, entero D", {{1, false}, {2, true}}},
        {"entero D, texto A, importe A", {{2, true}, {1, false}, {3, false}}},
        {"corto A, real D, fecha A, importe D", {{7, false}, {6, true}, {4, false}, {3, true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spec);
        // the expected order: the rows as they stand, stable-sorted by the comparison rule
        ds.SetSort(QStringLiteral("id D"));
        // Starting from descending ids makes ties visible. Rows 0 and 5 both hold 08:00:00 in
        // hora, so after "hora A" row 5 must still come before row 0; a sort that fell back to
        // insertion order would fail.
        ds.Sort();
        const std::vector<std::vector<Value>> rows = currentRows();
        std::vector<std::size_t> expected(rows.size());
        std::iota(expected.begin(), expected.end(), std::size_t(0));
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            for (const auto &[column, descending] : c.keys) {
                const int order = rt::expr::compareForSort(rows[a][std::size_t(column)], rows[b][std::size_t(column)]);
                // The first key that differs decides. A descending key negates the whole
                // comparison, so the place of nulls is reversed along with the values.
                if (order != 0)
                    return (descending ? -order : order) < 0;
            }
            // Rows equal on each key count as equivalent, and stable_sort then leaves them in the
            // descending id order they came in.
            return false;
        });
        std::vector<int> expectedIds;
        for (std::size_t i : expected)
            expectedIds.push_back(rows[i][0].toLong());

        ASSERT_EQ(ds.SetSort(QString::fromUtf8(c.spec)), 1);
        ASSERT_EQ(ds.Sort(), 1);
        EXPECT_EQ(ids(), expectedIds);
    }
}

TEST_F(DataStoreOrder, FiltersKeepTheRowsTheirConditionHolds)
{
    using Row = const std::vector<Value> &;
    const Decimal ten("10");
    const struct {
        const char *filter;
        std::function<bool(Row)> keeps;
    } cases[] = {
        {"importe > 10", [&](Row r) { return !r[3].isNull() && r[3].toDecimal() > ten; }},
        {"isnull(importe)", [](Row r) { return r[3].isNull(); }},
        {"fecha >= date('2024-01-01') and entero < 0",
         [](Row r) { return !r[4].isNull() && r[4].toDate() >= QDate(2024, 1, 1) && !r[2].isNull() && r[2].toLong() < 0; }},
        {"real = 0.5 or corto = 2", [](Row r) {
             // A null on one side of the "or" leaves the other side to decide: row 47 has a null
             // corto but a real of 0.5, and stays.
             return (!r[6].isNull() && r[6].toDouble() == 0.5) || (!r[7].isNull() && r[7].toInteger() == 2);
         }},
        {"upper(texto) like 'PE%'", [](Row r) { return !r[1].isNull() && r[1].toString().toUpper().startsWith(QStringLiteral("PE")); }},
        {"not isnull(momento) and importe < 0", [](Row r) {
             return !r[5].isNull() && !r[3].isNull() && r[3].toDecimal() < Decimal(0);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<int> expected;
        // The expected ids come from the order the rows have now, so the test does not depend on
        // how lifting the previous filter arranged them.
        for (const auto &row : currentRows()) {
            if (c.keeps(row))
                expected.push_back(row[0].toLong());
        }
        ASSERT_EQ(ds.SetFilter(QString::fromUtf8(c.filter)), 1);
        ASSERT_EQ(ds.Filter(), 1);
        EXPECT_EQ(ids(), expected);
        // Rows that fail the condition are set aside and not lost: the visible and the filtered
        // ones still add up to 240.
        EXPECT_EQ(ds.RowCount() + ds.FilteredCount(), kRows);
        // An empty filter brings the rows back. Without this step the next case would work out its
        // expected ids from the rows this filter left.
        ds.SetFilter(QString());
        ds.Filter();
        EXPECT_EQ(ds.RowCount(), kRows);
    }
}
