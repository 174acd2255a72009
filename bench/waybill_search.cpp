// The waybill browse's search over 1,000,000 waybills (the large data set): the statement of
// ww_guias_int read as the browse reads it, from a cursor, its first screen timed on the server,
// with the whole answer through the same cursor beside it, and the cheapest plain ways to the same
// first screen on the same rows and connection: walking the waybills in number order until a
// screen of them matches (the matching cities found once), and reading every match through an
// index that holds its number, index-only, and sorting them. First, the cost of a waybill insert
// and the sizes of the table and its indexes with the indexes of this build and those of the build
// before. The texts are what a counter clerk types: a waybill number, the first digits of a
// thousand numbers, an invoice, a sender, a consignee and a city. Fails when a first screen takes
// more than twice the cheaper bare way plus a few milliseconds, or when its plan reads without an
// index; then gathers the statistics afresh several times and judges each text likewise at its
// slowest sample (the plan must not rest on the sample). Then the same for senders whose waybills
// are the most recent, which a walk of the number order meets only at its end: a new customer
// given the last 1 % of the numbers, and after it the senders of the last 100,001 numbers renamed
// "Zyx …", judged first on the statistics of before (stale) and then at the slowest of several
// fresh samples; and senders who shipped once long ago and became big shippers much later (3 in 10
// of the numbers after the first tenth, fifth or half), with and without their early waybill, on
// the server and from the Enter to the screen painted. Prints the plans of a number and of a city,
// then the client's time from the search to the first screen held in the browse's data store,
// beside the time to every row. Then the time the user waits in the browse itself, from the Enter
// to the first screen painted, for one character, two, "%" and whole texts, judged likewise
// against the cheaper bare way plus the paint of a grid holding only the rows shown. Last, a grid
// of shapes of the data of its own (bench/support/waybill_shapes.h), each judged in paired runs.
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
#include "bench/support/waybill_shapes.h"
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
// The pairs of runs each shape of the grid is timed in (bench/support/waybill_shapes.h).
constexpr int kShapePairs = 5;
// A new customer holding the last 1 % of the numbers, and texts of its name.
const QString kNewSender = QStringLiteral("Yacyretá S.A.");
constexpr int kNewSenderWaybills = 10001;
const QStringList kNewSenderTexts = {QStringLiteral("Yacyretá"), QStringLiteral("Yac")};
// The senders of the last numbers renamed "Zyx …": texts that they alone hold ("Zy", "Zyx") and
// one that senders and a city hold all along the numbers too ("Z").
constexpr int kLateSendersWaybills = 100001;
const QStringList kLateSendersTexts = {QStringLiteral("Z"), QStringLiteral("Zy"), QStringLiteral("Zyx")};
// Senders who shipped once long ago (one waybill early in the number order, "… Antiguo") and much
// later became big shippers ("… Binacional"): 3 in 10 of the numbers after the first tenth, fifth
// or half of them, each on its own tenths. Their whole names' texts hold the early waybill, their
// later names' do not.
struct LateBigSender
{
    const char *name;
    int earlyPlace;   // of the early waybill in the number order
    int gapPercent;   // of the numbers before the run
    int firstTenth;   // the run's numbers end in the three tenths from this one
};
const LateBigSender kLateBigSenders[] = {{"Acaray", 502, 10, 0}, {"Itaipú", 503, 20, 3}, {"Tebicuary", 504, 50, 6}};

// The columns the browse lists, for the bare ways.
const QString kListed = QStringLiteral(
    "SELECT g.guia, g.remi_desc, g.cons_desc, p.descripcion AS pais_desc, c.descripcion AS ciudad_desc, g.facturamd, "
    "g.total ");
const QString kJoins = QStringLiteral(
    "LEFT JOIN public.paises AS p ON p.pais = g.pais "
    "LEFT JOIN public.ciudades_int AS c ON c.pais = g.pais AND c.ciudad = g.ciudad ");

// The bare ways to the browse's first screen, the cheapest plain statements over the same rows:
// the waybills whose number, sender, invoice, consignee or city begins with the text, in number
// order, the planner kept to walking that order until a screen of them matches (the matching
// cities found once, as a list, and the screen's countries and cities joined after); or every
// match read through an index that holds its number (the city through the waybills' destination
// index), index-only and kept from bitmaps, and sorted.
bench::BareWays bareWays()
{
    const QString screen = QString::number(kFirstScreenRows);
    const QString walk = QStringLiteral(
        "%1FROM (SELECT * FROM public.guias_internacionales AS w "
        "WHERE w.guia COLLATE \"C\" LIKE $1 || '%' OR w.remi_desc LIKE $1 || '%' OR w.facturamd LIKE $1 || '%' "
        "OR w.cons_desc LIKE $1 || '%' OR (w.pais, w.ciudad) IN "
        "(SELECT pais, ciudad FROM public.ciudades_int WHERE descripcion LIKE $1 || '%') "
        "ORDER BY w.guia COLLATE \"C\" LIMIT %3) AS g %2ORDER BY g.guia COLLATE \"C\"")
                             .arg(kListed, kJoins, screen);
    const QString readAll = QStringLiteral(
        "%1FROM (SELECT DISTINCT guia COLLATE \"C\" AS guia FROM ("
        "SELECT guia FROM public.guias_internacionales WHERE guia COLLATE \"C\" LIKE $1 || '%' UNION ALL "
        "SELECT guia FROM public.guias_internacionales WHERE remi_desc LIKE $1 || '%' UNION ALL "
        "SELECT guia FROM public.guias_internacionales WHERE facturamd LIKE $1 || '%' UNION ALL "
        "SELECT guia FROM public.guias_internacionales WHERE cons_desc LIKE $1 || '%' UNION ALL "
        "SELECT w.guia FROM public.ciudades_int AS cities JOIN public.guias_internacionales AS w "
        "ON w.pais = cities.pais AND w.ciudad = cities.ciudad WHERE cities.descripcion LIKE $1 || '%') AS found "
        "ORDER BY 1 LIMIT %3) AS matched JOIN public.guias_internacionales AS g ON g.guia = matched.guia %2"
        "ORDER BY g.guia COLLATE \"C\"")
                                .arg(kListed, kJoins, screen);
    return {{QStringLiteral("walk"), walk, QStringLiteral("SET enable_bitmapscan = off; SET enable_sort = off"),
             QStringLiteral("RESET enable_bitmapscan; RESET enable_sort")},
            {QStringLiteral("read all"), readAll, QStringLiteral("SET enable_bitmapscan = off; SET enable_seqscan = off"),
             QStringLiteral("RESET enable_bitmapscan; RESET enable_seqscan")}};
}

// The last `waybills` numbers given to `sender`, or to their senders' names after `prefix`; then
// the table vacuumed for its index-only reads, and analyzed when `analyze`. The statistics are
// otherwise left as they were: no background ANALYZE from here on. Returns the failure's text.
QString giveTheLastNumbers(QSqlDatabase &db, int waybills, const QString &sender, const QString &prefix, bool analyze)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "UPDATE guias_internacionales SET remi_desc = coalesce(?, ? || remi_desc) WHERE guia COLLATE \"C\" >= "
        "(SELECT guia COLLATE \"C\" FROM guias_internacionales ORDER BY guia COLLATE \"C\" DESC OFFSET ? LIMIT 1)"));
    q.addBindValue(sender.isEmpty() ? QVariant() : sender);
    q.addBindValue(prefix);
    q.addBindValue(waybills - 1);
    QSqlQuery settle(db);
    const bool done = settle.exec(QStringLiteral("ALTER TABLE guias_internacionales SET (autovacuum_enabled = false)"))
                      && q.exec()
                      && settle.exec(analyze ? QStringLiteral("VACUUM (ANALYZE) guias_internacionales")
                                             : QStringLiteral("VACUUM guias_internacionales"));
    return done ? QString() : settle.lastError().text() + q.lastError().text();
}

// The first screens of senders whose waybills are the most recent, beside their bare ways.
QString judgeLateSenders(QSqlDatabase &db, bench::Goals &goals, const bench::SearchSide &indexed,
                         const bench::BareWays &bare)
{
    const QString table = QStringLiteral("guias_internacionales");
    if (const QString failure = giveTheLastNumbers(db, kNewSenderWaybills, kNewSender, QString(), true);
        !failure.isEmpty())
        return failure;
    const QString newSender = QStringLiteral("WaybillSearch, remitente nuevo");
    bench::runSearchComparison(db, goals, newSender, kNewSenderTexts, indexed, bare, true, kIterations,
                               kFirstScreenRows);
    bench::firstScreensOverSamples(db, goals, newSender, table, indexed, bare, kNewSenderTexts, kSamples, 3,
                                   kFirstScreenRows);
    bench::printFirstScreenPlan(db, indexed, kNewSenderTexts.first());

    if (const QString failure = giveTheLastNumbers(db, kLateSendersWaybills, QString(), QStringLiteral("Zyx "), false);
        !failure.isEmpty())
        return failure;
    bench::runSearchComparison(db, goals, QStringLiteral("WaybillSearch, remitentes tardíos, estadísticas de antes"),
                               kLateSendersTexts, indexed, bare, true, kIterations, kFirstScreenRows);
    bench::firstScreensOverSamples(db, goals, QStringLiteral("WaybillSearch, remitentes tardíos"), table,
                                   indexed, bare, kLateSendersTexts, kSamples, 3, kFirstScreenRows);
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Zyx"));
    return QString();
}

// The first screens of the senders who became big shippers late, beside their bare ways, and what
// the user waits for in the browse for them. Returns the failure's text.
QString judgeLateBigSenders(QSqlDatabase &db, bench::Goals &goals, const bench::SearchSide &indexed,
                            const bench::BareWays &bare)
{
    QStringList names, texts;
    for (const LateBigSender &sender : kLateBigSenders) {
        const QString name = QString::fromUtf8(sender.name);
        names << QStringLiteral("WHEN n = %1 THEN '%2 Antiguo' WHEN n > total * %3 / 100 AND n % 10 BETWEEN %4 AND %4 + 2 "
                                "THEN '%2 Binacional'")
                     .arg(sender.earlyPlace)
                     .arg(name)
                     .arg(sender.gapPercent)
                     .arg(sender.firstTenth);
        texts << name << name + QStringLiteral(" B");
    }
    QSqlQuery q(db);
    const bool done
        = q.exec(QStringLiteral("UPDATE guias_internacionales AS g SET remi_desc = placed.name FROM ("
                                "SELECT guia, CASE %1 END AS name FROM (SELECT guia, row_number() OVER (ORDER BY guia "
                                "COLLATE \"C\") AS n, count(*) OVER () AS total FROM guias_internacionales) AS numbered) "
                                "AS placed WHERE g.guia = placed.guia AND placed.name IS NOT NULL")
                     .arg(names.join(QLatin1Char(' '))))
          && q.exec(QStringLiteral("VACUUM (ANALYZE) guias_internacionales"));
    if (!done)
        return q.lastError().text();
    const QString title = QStringLiteral("WaybillSearch, grandes remitentes tardíos");
    bench::runSearchComparison(db, goals, title, texts, indexed, bare, true, kIterations, kFirstScreenRows);
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Itaipú"));
    return QString();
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
    const bench::SearchSide indexed
        = bench::programSide(QStringLiteral("indexed"), ww_guias_int(), {{QStringLiteral(":texto"), QStringLiteral("$1")}});
    const bench::BareWays bare = bareWays();
    bench::Goals goals;
    if (const QString failure = bench::showWaybillIndexCosts(db, goals); !failure.isEmpty())
        return bench::setupFailed(failure);
    bench::runSearchComparison(db, goals, QStringLiteral("WaybillSearch"), kTexts, indexed, bare, true, kIterations,
                               kFirstScreenRows);
    bench::firstScreensOverSamples(db, goals, QStringLiteral("WaybillSearch"), QStringLiteral("guias_internacionales"),
                                   indexed, bare, kOverSamples, kSamples, 3, kFirstScreenRows);
    bench::printFirstScreenPlan(db, indexed, kTexts.first());
    bench::printFirstScreenPlan(db, indexed, kTexts.last());


    rt::Transaction tx;
    if (!bench::connectStaff(tx, *scratch))
        return bench::setupFailed(tx.sqlerrtext());
    bench::timeStoreSearch(tx, ww_guias_int(), QStringLiteral("WaybillSearch"), kTexts, kIterations);

    bench::WindowSession session(*scratch);
    if (!session.failure().isEmpty())
        return bench::setupFailed(session.failure());
    if (!bench::timeKeyToPaint(goals, QStringLiteral("WaybillSearch"), QStringLiteral("w_ww_guias_int"),
                               QStringLiteral("em_like"), QStringLiteral("dw_1"), kTypedInBrowse, kIterations, db,
                               bare, kFirstScreenRows))
        return 2; // the browse did not open: said on stderr
    // last, as they change the data the searches above read
    if (const QString failure = judgeLateSenders(db, goals, indexed, bare); !failure.isEmpty())
        return bench::setupFailed(failure);
    if (const QString failure = judgeLateBigSenders(db, goals, indexed, bare); !failure.isEmpty())
        return bench::setupFailed(failure);
    const QStringList lateBigSenderTexts = {QStringLiteral("Itaipú"), QStringLiteral("Acaray B")};
    if (!bench::timeKeyToPaint(goals, QStringLiteral("WaybillSearch, grandes remitentes tardíos"),
                               QStringLiteral("w_ww_guias_int"), QStringLiteral("em_like"), QStringLiteral("dw_1"),
                               lateBigSenderTexts, kIterations, db, bare, kFirstScreenRows))
        return 2;
    if (const QString failure = bench::judgeWaybillShapes(db, goals, indexed, bare, kShapePairs); !failure.isEmpty())
        return bench::setupFailed(failure);
    benchmark::Shutdown();
    return goals.exitStatus();
}
