// The customer browse's search by part of the name over 200,000 customers (the large data set):
// the statement of ww_clientes as the browse binds it, prepared once and executed again and again
// as the runtime does, timed on the server with EXPLAIN ANALYZE, beside the same statement over an
// unindexed copy of the same customers on the same connection. Every prefix of a few names is
// searched as if typed, one letter included. Fails when a search takes 50 ms or more on average,
// or when its plan reads the customers without an index. Prints the plans of a short and a long
// text.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one. The first
// program of a run builds the large data set (a few minutes).

#include "bench/support/bench_run.h"
#include "bench/support/large_data.h"
#include "bench/support/search_comparison.h"
#include "bench/support/server_plan.h"
#include "customers/customer_dataobjects.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double kGoalMs = 50.0;
constexpr int kIterations = 5;
// Names as typed, letter by letter: short common texts match most customers.
const QStringList kTyped = {QStringLiteral("Rolón"), QStringLiteral("Comercial"), QStringLiteral("Lapacho"),
                            QStringLiteral("González")};

// The browse's statement with its text as the first parameter, over `table`.
bool prepare(QSqlDatabase &db, const QString &name, const QString &table)
{
    QString statement = ww_clientes().select;
    statement.replace(QStringLiteral(":texto"), QStringLiteral("$1"));
    statement.replace(QStringLiteral("public.clientes"), QStringLiteral("public.") + table);
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PREPARE %1(text) AS %2").arg(name, statement));
}

// The same customers without any index, vacuumed like the indexed table.
bool copyWithoutIndexes(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("CREATE TABLE clientes_sin_indices AS SELECT * FROM clientes"))
        && q.exec(QStringLiteral("VACUUM (ANALYZE) clientes_sin_indices"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<intl::test::ScratchDatabase> scratch = bench::start(argc, argv, bench::kLargeDataTemplate);
    if (!scratch)
        return 2;
    QSqlDatabase db = scratch->admin();
    if (!copyWithoutIndexes(db) || !prepare(db, QStringLiteral("indexed"), QStringLiteral("clientes"))
        || !prepare(db, QStringLiteral("unindexed"), QStringLiteral("clientes_sin_indices")))
        return bench::setupFailed(QSqlQuery(db).lastError().text());

    QStringList texts;
    for (const QString &name : kTyped) {
        for (qsizetype length = 1; length <= name.size(); ++length)
            texts << name.left(length);
    }
    const bool met = bench::runSearchComparison(db, QStringLiteral("CustomerSearch"), texts,
                                                {QStringLiteral("indexed"), QStringLiteral("indexed"), {}, {}},
                                                {QStringLiteral("unindexed"), QStringLiteral("unindexed"), {}, {}},
                                                kGoalMs, kIterations);
    benchmark::Shutdown();
    bench::printPlan(db, QStringLiteral("indexed"), QStringLiteral("Ro"));
    bench::printPlan(db, QStringLiteral("indexed"), QStringLiteral("Lapacho"));
    return met ? 0 : 1;
}
