/*
 * Checks how SQL with ":name" host variables is prepared for a server that takes numbered places.
 * HostSql finds the variables; render replaces each through a callback, while names and values
 * list them in that same order, so the numbers and the bound values line up. It also tells which
 * statements count rows.
 */
#include "runtime/sql/hostvariables.h"

#include <gtest/gtest.h>

using rt::HostSql;

namespace {

QString positional(const HostSql &sql)
{
    return sql.render([](int n) { return QStringLiteral("$%1").arg(n); });
}

} // namespace

TEST(HostSql, FindsHostVariablesOutsideQuotesCommentsAndCasts)
{
    // A doubled quote stays inside its string, a backslash escapes the quote only in an E string,
    // block comments nest, and dollar quotes may carry a tag. In a[1:2] a digit follows the colon,
    // so no name starts there.
    const struct {
        const char *sql;
        const char *rendered;
        const char *names;
    } cases[] = {
        {"select a from t where b = :b and c = :c", "select a from t where b = $1 and c = $2", "b,c"},
        {"select :x, :x", "select $1, $2", "x,x"}, // one name, several places
        {"select x::numeric from t where y = :y", "select x::numeric from t where y = $1", "y"},
        {"select ':no', \"col:no\" from t where a = :a", "select ':no', \"col:no\" from t where a = $1", "a"},
        {"select 'it''s :no' where a = :a", "select 'it''s :no' where a = $1", "a"},
        {"select E'\\' :no' where a = :a", "select E'\\' :no' where a = $1", "a"},
        {"select 1 -- :no\nwhere a = :a", "select 1 -- :no\nwhere a = $1", "a"},
        {"select /* :no /* :no */ :no */ :a", "select /* :no /* :no */ :no */ $1", "a"},
        {"do $body$ begin x := :no; end $body$", "do $body$ begin x := :no; end $body$", ""},
        {"select $$:no$$, :a", "select $$:no$$, $1", "a"},
        {"select a[1:2] from t", "select a[1:2] from t", ""},
        {"update t set a = :Valor_1", "update t set a = $1", "Valor_1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const HostSql sql(QString::fromUtf8(c.sql));
        EXPECT_EQ(positional(sql), QString::fromUtf8(c.rendered));
        EXPECT_EQ(sql.names().join(QLatin1Char(',')), QString::fromUtf8(c.names));
    }
}

TEST(HostSql, MatchesBindsByNameInOrderOfAppearance)
{
    // Names match without regard to case, and a bind may carry its own colon. Two binds fill three
    // places because :b appears twice.
    const HostSql sql(QStringLiteral("select :b, :A, :b"));
    const auto values = sql.values({{QStringLiteral("a"), rt::Value(1)}, {QStringLiteral(":B"), rt::Value("x")}});
    ASSERT_TRUE(std::holds_alternative<QList<rt::Value>>(values));
    const QList<rt::Value> expected = {rt::Value("x"), rt::Value(1), rt::Value("x")};
    EXPECT_EQ(std::get<QList<rt::Value>>(values), expected);

    // With a bind missing, the result is the name of the unmatched variable instead of a list.
    const auto missing = HostSql(QStringLiteral("select :a, :c")).values({{QStringLiteral("a"), rt::Value(1)}});
    ASSERT_TRUE(std::holds_alternative<QString>(missing));
    EXPECT_EQ(std::get<QString>(missing), QStringLiteral("c"));
}

TEST(HostSql, TellsWhichStatementsCountRows)
{
    // Leading blanks, comments and an opening parenthesis are skipped before the first keyword is
    // judged.
    const struct {
        const char *sql;
        bool counts;
    } cases[] = {
        {"  SELECT 1", true},
        {"-- note\n(select 1)", true},
        {"/* x */ update t set a = 1", true},
        {"delete from t", true},
        {"with x as (select 1) insert into t select * from x", true},
        {"create table t (a int)", false},
        {"call p()", false},
        {"set datestyle to iso", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HostSql(QString::fromUtf8(c.sql)).countsRows(), c.counts) << c.sql;
}
