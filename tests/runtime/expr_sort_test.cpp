/*
 * Checks how sort texts are parsed, refused and applied, with a small in-memory table in place of
 * a grid. The helper turns a text into a SortSpec and sorts row numbers counted from 1, so
 * expected orders are lists of row numbers and the rows themselves stay put. Further tests hold
 * the precomputed keys to the same order as the direct row comparison, and evaluate header-arrow
 * expressions that read the sort text from a property.
 */
#include "runtime/expr/expression.h"
#include "runtime/expr/sort_spec.h"
#include "support/memory_row_context.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using intl::test::MemoryRowContext;
using rt::Decimal;
using rt::Value;
using rt::ValueType;
using rt::expr::SortSpec;

namespace {

// Zones whose drop-down names sort differently from their codes (2 Centro, 1 Norte, 3 Sur).
MemoryRowContext zoneRows()
{
    // The position of a column counts too: #2 in the sort texts means apellidos.
    MemoryRowContext rows({"nombres", "apellidos", "zona", "importe"});
    const auto add = [&rows](const char *nombres, const char *apellidos, int zona, Value importe) {
        rows.addRow({Value(QString::fromUtf8(nombres)), Value(QString::fromUtf8(apellidos)),
                     Value(std::int32_t(zona)), std::move(importe)});
    };
    // The order of these calls gives the rows their numbers, 1 to 5. Moving or inserting one
    // changes the expected lists below.
    add("Juan", "Perez", 1, Value(Decimal("12.5")));
    // This missing amount sits beside a zero in row 4 and a negative in row 5, so the sort has to
    // place null below -3 and not treat it as zero.
    add("Ana", "Gomez", 3, Value::null(ValueType::Decimal));
    add("Juan", "Alvarez", 2, Value(Decimal("100")));
    add("Ana", "Diaz", 1, Value(Decimal("0")));
    add("Beto", "Zapata", 2, Value(Decimal("-3")));
    // The list is keyed by text while zona holds integers, so the lookup has to match the number 1
    // with "1".
    rows.setDisplayList("zona", {{"1", "Norte"}, {"2", "Centro"}, {"3", "Sur"}});
    return rows;
}

// The rows in the order the sort text puts them (a stable sort of 1..n).
QList<int> sortedRows(const MemoryRowContext &rows, const QString &text)
{
    QString error;
    const std::optional<SortSpec> spec = SortSpec::parse(text, &error, &rows);
    // An EXPECT and not an ASSERT, because ASSERT cannot be used in a function that returns a
    // value. The check on spec below then keeps a failed parse from being dereferenced.
    EXPECT_TRUE(spec) << error.toStdString();
    QList<int> order(rows.rowCount());
    std::iota(order.begin(), order.end(), 1);
    if (spec) {
        // Stability decides ties: "zona A" gives 1, 4 and then 3, 5, with equal zones in row
        // order. An empty specification finds all rows equal and so leaves 1 to 5 as they were.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return spec->compare(rows, a, b) < 0; });
    }
    return order;
}

} // namespace

TEST(SortSpec, OrdersRowsByEveryKindOfSpecification)
{
    const MemoryRowContext rows = zoneRows();
    // For "nombres asc,apellidos asc" the two Anas come first, Diaz (4) before Gomez (2), then
    // Beto (5), then the Juans, Alvarez (3) before Perez (1). For upper(left(apellidos, 1)) D the
    // initials Z, P, G, D, A give 5, 1, 2, 4, 3.
    const struct { const char *spec; QList<int> order; } cases[] = {
        {"apellidos A", {3, 4, 2, 1, 5}},
        {"apellidos D", {5, 1, 2, 4, 3}},
        {"nombres asc,apellidos asc", {4, 2, 5, 3, 1}},             // the contact browses' sort
        {"nombres A, apellidos D", {2, 4, 5, 1, 3}},
        {"NOMBRES Desc, apellidos ASC", {3, 1, 5, 4, 2}},
        {"zona A", {1, 4, 3, 5, 2}},
        {"LookUpDisplay(zona) A", {3, 5, 1, 4, 2}},                  // by the names shown
        {"lookupdisplay(zona) d, apellidos a", {2, 4, 1, 3, 5}},
        {"importe A", {2, 5, 4, 1, 3}},                              // null first ascending
        {"importe D", {3, 1, 4, 5, 2}},                              // and last descending
        {"#2 A", {3, 4, 2, 1, 5}},
        {"upper(left(apellidos, 1)) D", {5, 1, 2, 4, 3}},
        {"apellidos", {3, 4, 2, 1, 5}},                              // no direction: ascending
        {"", {1, 2, 3, 4, 5}},
        {"   ", {1, 2, 3, 4, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(sortedRows(rows, QString::fromUtf8(c.spec)), c.order);
    }
}

TEST(SortSpec, ReadsKeysAndDirections)
{
    // No rows are passed, so names are not checked and need not exist. The third key holds commas
    // inside parentheses and inside a quoted text, and neither may split it.
    const std::optional<SortSpec> spec =
        SortSpec::parse(QStringLiteral("paises_descripcion A, LookUpDisplay(ciudad) D,if(a > 1, 'x, y', b) asc"));
    ASSERT_TRUE(spec);
    ASSERT_EQ(spec->keys().size(), 3u);
    EXPECT_EQ(spec->keys()[0].expression->text(), QStringLiteral("paises_descripcion"));
    EXPECT_FALSE(spec->keys()[0].descending);
    EXPECT_EQ(spec->keys()[1].expression->text(), QStringLiteral("LookUpDisplay(ciudad)"));
    EXPECT_TRUE(spec->keys()[1].descending);
    EXPECT_EQ(spec->keys()[2].expression->text(), QStringLiteral("if(a > 1, 'x, y', b)"));
    // A null text is a valid specification without keys, not a parse failure.
    EXPECT_TRUE(SortSpec::parse(QString())->isEmpty());
}

TEST(SortSpec, MalformedSpecificationsAreRefused)
{
    const MemoryRowContext rows = zoneRows();
    // The list mixes broken syntax with unknown columns. The rows must be passed to parse for a
    // name such as noexiste to be refused at this point.
    for (const char *text : {"apellidos A,", ", apellidos A", "noexiste A", "upper(apellidos A", "apellidos A D",
                             "compute_1_a A", "A"}) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_FALSE(SortSpec::parse(QString::fromUtf8(text), &error, &rows));
        EXPECT_FALSE(error.isEmpty());
    }
}

// Precomputed keys are useful only if they give the same order as comparing rows. The loops try
// all 25 pairs, each row with itself included, and the null amount of row 2 takes part.
TEST(SortSpec, PrecomputedKeysOrderLikeTheRowComparison)
{
    const MemoryRowContext rows = zoneRows();
    const std::optional<SortSpec> spec =
        SortSpec::parse(QStringLiteral("nombres A, importe D"), nullptr, &rows);
    ASSERT_TRUE(spec);
    for (int a = 1; a <= rows.rowCount(); ++a) {
        for (int b = 1; b <= rows.rowCount(); ++b) {
            const int byRows = spec->compare(rows, a, b);
            const int byKeys = spec->compareKeyValues(spec->keyValues(rows, a), spec->keyValues(rows, b));
            // Only the sign of a comparison has meaning, so the two results are checked for being
            // negative and for being zero, never for having the same value.
            EXPECT_EQ(byRows < 0, byKeys < 0) << a << " " << b;
            EXPECT_EQ(byRows == 0, byKeys == 0) << a << " " << b;
        }
    }
}

namespace {

// The header arrow of the base grid for one column, exactly as the grid builds it.
QString arrowExpression(const QString &name)
{
    // The shared piece ends inside an open quote, which each use closes after adding a name and a
    // direction. Four such pieces open four nested ifs, closed by the four parentheses at the end.
    // The sort text is lowercased first, so the name must be given in lower case.
    const QString test = QStringLiteral("if(pos(lower(describe('datagrid.table.sort')), '");
    return test + name + QStringLiteral(" a') > 0, '5', ") + test + name + QStringLiteral(" d') > 0, '6', ")
        + test + QStringLiteral("lookupdisplay(") + name + QStringLiteral(") a') > 0, '5', ") + test
        + QStringLiteral("lookupdisplay(") + name + QStringLiteral(") d') > 0, '6', ''))))");
}

} // namespace

TEST(SortSpec, HeaderArrowsFollowTheSortInForce)
{
    MemoryRowContext grid({"descripcion", "b", "ab", "pais"});
    const auto descripcion = rt::expr::parse(arrowExpression(QStringLiteral("descripcion")), nullptr, &grid);
    const auto b = rt::expr::parse(arrowExpression(QStringLiteral("b")), nullptr, &grid);
    const auto pais = rt::expr::parse(arrowExpression(QStringLiteral("pais")), nullptr, &grid);
    ASSERT_TRUE(descripcion && b && pais);

    // For "LookUpDisplay(pais) D" the lowered text has a parenthesis between pais and d, so the
    // two plain tests miss and the fourth one finds its piece, giving 6.
    const struct { const char *sort; const char *descripcion; const char *b; const char *pais; } cases[] = {
        {"descripcion A", "5", "", ""},
        {"descripcion D", "6", "", ""},
        {"?", "", "", ""},                                 // no sort
        {"", "", "", ""},
        {"LookUpDisplay(pais) D", "", "", "6"},
        {"lookupdisplay(pais) A", "", "", "5"},
        {"pais A, descripcion D", "6", "", "5"},          // every key shows its arrow
        {"ab A", "", "5", ""},                             // a plain substring test: b matches "ab a"
        {"DESCRIPCION D", "6", "", ""},
    };
    // The same parsed expressions serve every sort: they read the sort again on each evaluation.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sort);
        // Set in mixed case but read in lower case by the expressions, so property names must
        // match without regard to case.
        grid.setProperty(QStringLiteral("DataGrid.Table.Sort"), QString::fromUtf8(c.sort));
        // Row 0 will do because these expressions read no column, and the grid has no rows at all.
        EXPECT_EQ(descripcion->evaluate(grid, 0).toString(), QString::fromUtf8(c.descripcion));
        EXPECT_EQ(b->evaluate(grid, 0).toString(), QString::fromUtf8(c.b));
        EXPECT_EQ(pais->evaluate(grid, 0).toString(), QString::fromUtf8(c.pais));
    }
}
