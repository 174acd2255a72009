// The waybill browse's search over 1,000,000 waybills (the large data set): the statement of
// ww_guias_int read as the browse reads it, from a cursor, its first screen timed on the server,
// with the whole answer through the same cursor beside it, and the bare ways to the same first
// screen on the same rows and connection (the statement with the planner kept to walking an order,
// or kept from it). The texts are what a counter clerk types: a waybill number, the first digits
// of a thousand numbers, an invoice, a sender, a consignee and a city. Fails when a first screen
// takes more than 1.5 times the cheaper bare way plus a few milliseconds, or when its plan reads
// without an index; then gathers the statistics afresh several times and judges each text
// likewise at its slowest sample (the plan must not rest on the sample). Prints the plans of a number and of a city, then the client's time from the search to
// the first screen held in the browse's data store, beside the time to every row. Last, the time
// the user waits in the browse itself, from the Enter to the first screen painted, for one
// character, two, "%" and whole texts: it fails too at 50 ms or more.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one. The first
// program of a run builds the large data set (a few minutes).

#include "bench/support/bench_run.h"
#include "bench/support/browse_paint.h"
#include "bench/support/goals.h"
#include "bench/support/large_data.h"
#include "bench/support/search_comparison.h"
#include "bench/support/server_plan.h"
#include "bench/support/store_search.h"
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"
#include "waybills/ww_guias_int.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double kGoalMs = 50.0;
constexpr int kIterations = 5;
constexpr int kFirstScreenRows = rt::kFirstScreenRows;   // what the browse's data store asks for first
// What the user waits for in the browse itself: one character, two, the wildcard alone, whole texts.
const QStringList kTypedInBrowse
    = {QStringLiteral("7"),   QStringLiteral("M"),   QStringLiteral("Z"),  QStringLiteral("%"),
       QStringLiteral("70"),  QStringLiteral("Co"),  QStringLiteral("Ca"), QStringLiteral("Sa"),
       QStringLiteral("Gon"), QStringLiteral("Car"), QStringLiteral("7000848629"), QStringLiteral("Oporto")};
const QStringList kTexts = {QStringLiteral("7000848629"), QStringLiteral("7000848"), QStringLiteral("001236497"),
                            QStringLiteral("Comercial Tajy S.A."), QStringLiteral("Müller, Anna"), QStringLiteral("Oporto")};
// Timed after each of several fresh samples of the statistics: the number texts among them, whose
// first screen has taken 13 ms after one sample and 402 ms after another.
const QStringList kOverSamples = {QStringLiteral("7"),       QStringLiteral("70008"),   QStringLiteral("7000848"),
                                  QStringLiteral("7000848629"), QStringLiteral("001236497"), QStringLiteral("Co"),
                                  QStringLiteral("Müller, Anna"), QStringLiteral("Oporto")};
constexpr int kSamples = 5;

// The browse's statement with its text as $1.
QString statement()
{
    QString statement = ww_guias_int().select;
    statement.replace(QStringLiteral(":texto"), QStringLiteral("$1"));
    return statement;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::unique_ptr<intl::test::ScratchDatabase> scratch = bench::start(argc, argv, bench::kLargeDataTemplate);
    if (!scratch)
        return 2;
    QSqlDatabase db = scratch->admin();
    const bench::SearchSide indexed {QStringLiteral("indexed"), statement(), {}, {}};
    // the browse's own statement with the planner kept to walking an order or kept from it: the
    // bare ways to its first screen
    const bench::BareWays bare = bench::bareWaysOf(statement());
    bench::Goals goals;
    bench::runSearchComparison(db, goals, QStringLiteral("WaybillSearch"), kTexts, indexed, bare, true, kIterations,
                               kFirstScreenRows);
    benchmark::Shutdown();
    bench::firstScreensOverSamples(db, goals, QStringLiteral("WaybillSearch"), QStringLiteral("guias_internacionales"),
                                   statement(), bare, kOverSamples, kSamples, 3, kFirstScreenRows);
    bench::printCursorPlan(db, statement(), kTexts.first());
    bench::printCursorPlan(db, statement(), kTexts.last());

    rt::Transaction tx;
    if (!bench::connectAdmin(tx, *scratch))
        return bench::setupFailed(tx.sqlerrtext());
    bench::timeStoreSearch(tx, ww_guias_int(), QStringLiteral("WaybillSearch"), kTexts, kIterations);

    bench::WindowSession session(*scratch);
    if (!session.failure().isEmpty())
        return bench::setupFailed(session.failure());
    if (!bench::timeKeyToPaint(goals, QStringLiteral("WaybillSearch"), QStringLiteral("w_ww_guias_int"),
                               QStringLiteral("em_like"), QStringLiteral("dw_1"), kTypedInBrowse, kIterations, kGoalMs))
        return 2; // the browse did not open: said on stderr
    return goals.exitStatus();
}
