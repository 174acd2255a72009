// The statement overhead of rt::Transaction, over ODBC and over the native driver, each against
// its baseline on the same connection in the same run:
// - a singleton select of one row (host variables, savepoints, conversion into targets) against a
//   bare QSqlQuery of the same statement, prepared once: at most 1.5 times;
// - a singleton select whose statement matches 50,000 rows through the transaction against the
//   same select with `limit 1` sent bare (a statement the runtime does not rewrite): at most 1.5
//   times (it costs about one row).
// Prints each ratio beside its goal and fails when one is missed.
//
// It needs the PostgreSQL server the test fixture uses (INTL_TEST_PGHOST, _PGPORT, _PGUSER,
// _PGPASSWORD). The simplest way is
//     ./scripts/bench                      (starts a throwaway cluster, runs every bench_* program)
// or, with a cluster of your own and those variables exported,
//     build/bench/bench_transaction_select

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "runtime/transaction_paths.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int rowCount = 1000;
constexpr int manyRows = 50000;
constexpr double kGoal = 1.5;
const QString statement = QStringLiteral("select name, amount from bench_items where id = :id");
// every row of the group matches; the first by the order of the scan is taken
const QString manyStatement = QStringLiteral("select name, amount from bench_many where grp = :grp");

void throughTransaction(benchmark::State &state, rt::Transaction *tx)
{
    rt::Value name = rt::Value::null(rt::ValueType::String);
    rt::Value amount = rt::Value::null(rt::ValueType::Decimal);
    int id = 0;
    for (auto _ : state) {
        id = id % rowCount + 1;
        if (tx->selectInto(statement, {{QStringLiteral("id"), rt::Value(id)}}, {&name, &amount}) != 0) {
            state.SkipWithError(tx->sqlerrtext().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(amount);
    }
}

void singletonOfMany(benchmark::State &state, rt::Transaction *tx, const QString &sql)
{
    rt::Value name = rt::Value::null(rt::ValueType::String);
    rt::Value amount = rt::Value::null(rt::ValueType::Decimal);
    for (auto _ : state) {
        if (tx->selectInto(sql, {{QStringLiteral("grp"), rt::Value(1)}}, {&name, &amount}) != 0) {
            state.SkipWithError(tx->sqlerrtext().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(amount);
    }
}

// A statement sent bare through QSqlQuery, prepared once; its one value runs through 1..`ids`.
void bareQuery(benchmark::State &state, rt::Transaction *tx, const QString &sql, int ids)
{
    QSqlQuery query(tx->database());
    query.setForwardOnly(tx->database().driverName() == QLatin1String("QODBC"));
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(sql)) {
        state.SkipWithError("prepare failed");
        return;
    }
    int id = 0;
    for (auto _ : state) {
        id = id % ids + 1;
        query.bindValue(0, id);
        if (!query.exec() || !query.next()) {
            state.SkipWithError("select failed");
            break;
        }
        QVariant amount = query.value(1);
        benchmark::DoNotOptimize(amount);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<intl::test::ScratchDatabase> db = bench::start(argc, argv, QStringLiteral("template1"));
    if (!db)
        return 2;
    QSqlQuery setup(db->admin());
    setup.exec(QStringLiteral("create table bench_items (id integer primary key, name text, amount numeric(12,2))"));
    setup.exec(QStringLiteral("insert into bench_items select g, 'item ' || g, g * 1.25 from generate_series(1, %1) g")
                   .arg(rowCount));
    setup.exec(QStringLiteral("create table bench_many (grp integer, name text, amount numeric(12,2))"));
    setup.exec(QStringLiteral("insert into bench_many select 1 + g / %1, 'item ' || g, g * 1.25 from generate_series(0, %2) g")
                   .arg(manyRows)
                   .arg(manyRows * 2 - 1));
    setup.exec(QStringLiteral("analyze bench_items"));
    setup.exec(QStringLiteral("analyze bench_many"));

    const std::pair<const char *, transaction_test::Path> interfaces[] = {{"odbc", transaction_test::Path::Odbc},
                                                                          {"native", transaction_test::Path::Native}};
    std::vector<std::unique_ptr<rt::Transaction>> transactions;
    for (const auto &[label, path] : interfaces) {
        auto tx = std::make_unique<rt::Transaction>();
        transaction_test::configureAdmin(*tx, path, db->name());
        if (tx->connect() != rt::Transaction::success) {
            std::fprintf(stderr, "%s: %s\n", label, qPrintable(tx->sqlerrtext()));
            return 2;
        }
        benchmark::RegisterBenchmark((std::string("SelectInto/transaction/") + label).c_str(), throughTransaction, tx.get());
        benchmark::RegisterBenchmark((std::string("SelectInto/bare/") + label).c_str(), bareQuery, tx.get(),
                                     QStringLiteral("select name, amount from bench_items where id = ?"), rowCount);
        benchmark::RegisterBenchmark((std::string("SingletonOfMany/transaction/") + label).c_str(), singletonOfMany,
                                     tx.get(), manyStatement);
        benchmark::RegisterBenchmark((std::string("SingletonOfMany/limit1/") + label).c_str(), bareQuery, tx.get(),
                                     QStringLiteral("select name, amount from bench_many where grp = ? limit 1"), 1);
        transactions.push_back(std::move(tx));
    }

    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // each measure beside its baseline: {measure, baseline, what is compared}
    const struct
    {
        const char *measure;
        const char *baseline;
        const char *text;
    } pairs[] = {
        {"SelectInto/transaction/", "SelectInto/bare/", "una consulta de una fila, Transaction / QSqlQuery directo"},
        {"SingletonOfMany/transaction/", "SingletonOfMany/limit1/",
         "consulta de una fila entre 50.000, Transaction / limit 1 directo"},
    };
    bench::Goals goals;
    for (const auto &pair : pairs) {
        for (const auto &[label, path] : interfaces) {
            // times in nanoseconds, the baseline shown in microseconds
            const double measured = reporter.time(std::string(pair.measure) + label);
            const double baseline = reporter.time(std::string(pair.baseline) + label);
            goals.atMost(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(pair.text), QLatin1String(label)),
                         bench::ratio(measured, baseline), kGoal, QStringLiteral("x"),
                         bench::Baseline{baseline / 1000.0, QStringLiteral("us")});
        }
    }
    transactions.clear();
    benchmark::Shutdown();
    return goals.exitStatus();
}
