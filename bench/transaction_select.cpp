// A singleton select through rt::Transaction (host variables, savepoint, conversion into a
// target) against a bare QSqlQuery of the same statement, prepared once, on the same connection;
// over ODBC and over the native driver. Prints the ratio of the two per interface and fails when
// the transaction costs more than three times the bare query.
//
// It needs the PostgreSQL server the test fixture uses (INTL_TEST_PGHOST, _PGPORT, _PGUSER,
// _PGPASSWORD). The simplest way is
//     ./scripts/bench                      (starts a throwaway cluster, runs every bench_* program)
// or, with a cluster of your own and those variables exported,
//     build/bench/bench_transaction_select

#include "bench/support/bench_run.h"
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
const QString statement = QStringLiteral("select name, amount from bench_items where id = :id");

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

void bareQuery(benchmark::State &state, rt::Transaction *tx)
{
    QSqlQuery query(tx->database());
    query.setForwardOnly(tx->database().driverName() == QLatin1String("QODBC"));
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(QStringLiteral("select name, amount from bench_items where id = ?"))) {
        state.SkipWithError("prepare failed");
        return;
    }
    int id = 0;
    for (auto _ : state) {
        id = id % rowCount + 1;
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
    setup.exec(QStringLiteral("analyze bench_items"));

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
        benchmark::RegisterBenchmark((std::string("SelectInto/bare/") + label).c_str(), bareQuery, tx.get());
        transactions.push_back(std::move(tx));
    }

    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    int status = 0;
    for (const auto &[label, path] : interfaces) {
        const double through = reporter.time(std::string("SelectInto/transaction/") + label);
        const double bare = reporter.time(std::string("SelectInto/bare/") + label);
        if (through < 0 || bare <= 0)
            continue; // filtered out or failed: reported above
        const double ratio = through / bare;
        std::printf("%s: transaction / bare = %.2f (at most 3)\n", label, ratio);
        if (ratio > 3.0)
            status = 1;
    }
    transactions.clear();
    benchmark::Shutdown();
    return status;
}
