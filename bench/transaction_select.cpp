// The statement overhead of rt::Transaction, over ODBC and over the native driver, each against
// its baseline on the same connection in the same run:
// - a singleton select of one row (host variables, savepoints, conversion into targets) against a
//   bare QSqlQuery of the same statement, prepared once: at most 1.5 times;
// - a singleton select whose statement matches 50,000 rows against the same select with
//   `limit 1`, both through the transaction: at most 1.5 times (it costs about one row).
// Prints each ratio beside its goal and fails when one is missed.
//
// It needs the PostgreSQL server the test fixture uses (INTL_TEST_PGHOST, _PGPORT, _PGUSER,
// _PGPASSWORD). The simplest way is
//     ./scripts/bench                      (starts a throwaway cluster, runs every bench_* program)
// or, with a cluster of your own and those variables exported,
//     build/bench/bench_transaction_select

#include "runtime/sql/connectparams.h"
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

void connectAsAdmin(rt::Transaction &tx, bool odbc, const QString &database)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    tx.setAutocommit(false);
    if (odbc) {
        tx.setDbms(QStringLiteral("ODBC"));
        tx.setDbparm(QStringLiteral("ConnectString='Driver=") + rt::dbparmOdbcValue(QStringLiteral("PostgreSQL Unicode"))
                     + QStringLiteral(";ServerName=") + rt::dbparmOdbcValue(server.host + QLatin1Char(':') + QString::number(server.port))
                     + QStringLiteral(";Database=") + rt::dbparmOdbcValue(database) + QStringLiteral(";UID=")
                     + rt::dbparmOdbcValue(server.user) + QStringLiteral(";PWD=") + rt::dbparmOdbcValue(server.password)
                     + QStringLiteral(";'"));
    } else {
        tx.setDbms(QStringLiteral("JDBC"));
        tx.setLogid(server.user);
        tx.setLogpass(server.password);
        tx.setDbparm(QStringLiteral("Driver='org.postgresql.Driver',URL='jdbc:postgresql://%1:%2/%3'")
                         .arg(server.host, QString::number(server.port), database));
    }
    tx.connect();
}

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

// Keeps the time per iteration of every run, to compare the pairs at the end.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                timePerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> timePerIteration;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!intl::test::PgServer::fromEnvironment().available()) {
        std::fprintf(stderr, "No database server: run ./scripts/bench (see the top of this file).\n");
        return 2;
    }
    intl::test::ScratchDatabase db(QStringLiteral("template1"));
    if (!db.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.error()));
        return 2;
    }
    QSqlQuery setup(db.admin());
    setup.exec(QStringLiteral("create table bench_items (id integer primary key, name text, amount numeric(12,2))"));
    setup.exec(QStringLiteral("insert into bench_items select g, 'item ' || g, g * 1.25 from generate_series(1, %1) g")
                   .arg(rowCount));
    setup.exec(QStringLiteral("create table bench_many (grp integer, name text, amount numeric(12,2))"));
    setup.exec(QStringLiteral("insert into bench_many select 1 + g / %1, 'item ' || g, g * 1.25 from generate_series(0, %2) g")
                   .arg(manyRows)
                   .arg(manyRows * 2 - 1));
    setup.exec(QStringLiteral("analyze bench_items"));
    setup.exec(QStringLiteral("analyze bench_many"));

    const std::pair<const char *, bool> interfaces[] = {{"odbc", true}, {"native", false}};
    std::vector<std::unique_ptr<rt::Transaction>> transactions;
    for (const auto &[label, odbc] : interfaces) {
        auto tx = std::make_unique<rt::Transaction>();
        connectAsAdmin(*tx, odbc, db.name());
        if (!tx->isConnected()) {
            std::fprintf(stderr, "%s: %s\n", label, qPrintable(tx->sqlerrtext()));
            return 2;
        }
        benchmark::RegisterBenchmark((std::string("SelectInto/transaction/") + label).c_str(), throughTransaction, tx.get());
        benchmark::RegisterBenchmark((std::string("SelectInto/bare/") + label).c_str(), bareQuery, tx.get());
        benchmark::RegisterBenchmark((std::string("SingletonOfMany/transaction/") + label).c_str(), singletonOfMany,
                                     tx.get(), manyStatement);
        benchmark::RegisterBenchmark((std::string("SingletonOfMany/limit1/") + label).c_str(), singletonOfMany,
                                     tx.get(), manyStatement + QStringLiteral(" limit 1"));
        transactions.push_back(std::move(tx));
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // each measure beside its baseline: {measure, baseline, what is compared}
    const struct
    {
        const char *measure;
        const char *baseline;
        const char *text;
    } pairs[] = {
        {"SelectInto/transaction/", "SelectInto/bare/", "one look-up, transaction / bare QSqlQuery"},
        {"SingletonOfMany/transaction/", "SingletonOfMany/limit1/",
         "singleton select of 50,000 matching rows / the same with limit 1"},
    };
    int status = 0;
    for (const auto &pair : pairs) {
        for (const auto &[label, odbc] : interfaces) {
            const auto measured = reporter.timePerIteration.find(std::string(pair.measure) + label);
            const auto baseline = reporter.timePerIteration.find(std::string(pair.baseline) + label);
            if (measured == reporter.timePerIteration.end() || baseline == reporter.timePerIteration.end())
                continue; // filtered out or failed: reported above
            const double ratio = measured->second / baseline->second;
            std::printf("%s: %s = %.2f (%.1f us against %.1f us; at most %.1f)\n", label, pair.text, ratio,
                        measured->second / 1000.0, baseline->second / 1000.0, kGoal);
            if (ratio > kGoal)
                status = 1;
        }
    }
    transactions.clear();
    benchmark::Shutdown();
    return status;
}
