// The statement overhead of rt::Transaction, over ODBC and over the native driver, each against
// its baseline on the same connection in the same run:
// - a singleton select of one row (host variables, savepoints, conversion into targets) against a
//   bare QSqlQuery of the same statement, prepared once: at most 1.5 times;
// - a singleton select whose statement matches 50,000 rows through the transaction against the
//   same select with `limit 1` sent bare (a statement the runtime does not rewrite): at most 1.5
//   times (it costs about one row).
// Each ratio is the median of pairs of runs taken in turn (bench::PairedRatio). Prints each ratio
// beside its goal and fails when one is missed.
//
// It needs the PostgreSQL server the test fixture uses (INTL_TEST_PGHOST, _PGPORT, _PGUSER,
// _PGPASSWORD). The simplest way is
//     ./scripts/bench                      (starts a throwaway cluster, runs every bench_* program)
// or, with a cluster of your own and those variables exported,
//     build/bench/bench_transaction_select

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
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

// Statements per run of a side; a run takes some tens of milliseconds.
constexpr int kStatements = 1000;
constexpr int kPairs = 9;

// A run of singleton selects through the transaction; the host variable runs through 1..`ids`.
double throughTransaction(rt::Transaction *tx, const QString &sql, const char *host, int ids)
{
    rt::Value name = rt::Value::null(rt::ValueType::String);
    rt::Value amount = rt::Value::null(rt::ValueType::Decimal);
    return bench::timeMs(bench::Clock::Wall, [&] {
        for (int i = 0; i < kStatements; ++i) {
            const int id = i % ids + 1;
            if (tx->selectInto(sql, {{QString::fromLatin1(host), rt::Value(id)}}, {&name, &amount}) != 0) {
                std::fprintf(stderr, "%s\n", qPrintable(tx->sqlerrtext()));
                return false;
            }
            benchmark::DoNotOptimize(amount);
        }
        return true;
    });
}

// A statement sent bare through QSqlQuery, prepared once; its one value runs through 1..`ids`.
class BareQuery
{
public:
    BareQuery(rt::Transaction *tx, const QString &sql, int ids) : m_query(tx->database()), m_ids(ids)
    {
        m_query.setForwardOnly(tx->database().driverName() == QLatin1String("QODBC"));
        m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        m_prepared = m_query.prepare(sql);
    }
    double run()
    {
        return bench::timeMs(bench::Clock::Wall, [this] {
            for (int i = 0; m_prepared && i < kStatements; ++i) {
                m_query.bindValue(0, i % m_ids + 1);
                if (!m_query.exec() || !m_query.next())
                    return false;
                QVariant amount = m_query.value(1);
                benchmark::DoNotOptimize(amount);
            }
            return m_prepared;
        });
    }

private:
    QSqlQuery m_query;
    int m_ids;
    bool m_prepared = false;
};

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
    // each measure beside its baseline, over each interface
    struct Ratio
    {
        QString measure;
        bench::PairedRatio pairs;
    };
    std::vector<std::unique_ptr<rt::Transaction>> transactions;
    std::vector<std::unique_ptr<BareQuery>> bareQueries;
    std::vector<std::unique_ptr<Ratio>> ratios;
    for (const auto &[label, path] : interfaces) {
        auto tx = std::make_unique<rt::Transaction>();
        transaction_test::configureAdmin(*tx, path, db->name());
        if (tx->connect() != rt::Transaction::success) {
            std::fprintf(stderr, "%s: %s\n", label, qPrintable(tx->sqlerrtext()));
            return 2;
        }
        rt::Transaction *t = tx.get();
        const auto pair = [&](const char *name, const QString &text, const QString &sql, const char *host,
                              const QString &bareSql, int ids) {
            bareQueries.push_back(std::make_unique<BareQuery>(t, bareSql, ids));
            BareQuery *bare = bareQueries.back().get();
            ratios.push_back(std::make_unique<Ratio>(Ratio{QStringLiteral("%1 (%2)").arg(text, QLatin1String(label)), {}}));
            bench::registerPairs(std::string(name) + label, ratios.back()->pairs,
                                 [t, sql, host, ids] { return throughTransaction(t, sql, host, ids); },
                                 [bare] { return bare->run(); }, kPairs);
        };
        pair("SelectInto/transaction_vs_bare/", QStringLiteral("una consulta de una fila, Transaction / QSqlQuery directo"),
             statement, "id", QStringLiteral("select name, amount from bench_items where id = ?"), rowCount);
        pair("SingletonOfMany/transaction_vs_limit1/",
             QStringLiteral("consulta de una fila entre 50.000, Transaction / limit 1 directo"), manyStatement, "grp",
             QStringLiteral("select name, amount from bench_many where grp = ? limit 1"), 1);
        transactions.push_back(std::move(tx));
    }

    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bench::Goals goals;
    for (const auto &ratio : ratios) {
        // the baseline shown in microseconds a statement
        const double reference = ratio->pairs.referenceMs();
        goals.ratioAtMost(ratio->measure, ratio->pairs, kGoal,
                          bench::Baseline{reference >= 0 ? reference * 1000.0 / kStatements : reference,
                                          QStringLiteral("us")});
    }
    bareQueries.clear();
    transactions.clear();
    benchmark::Shutdown();
    return goals.exitStatus();
}
