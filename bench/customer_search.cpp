// The customer browse's search by part of the name over 200,000 customers (the large data set):
// the statement of ww_clientes read as the browse reads it, from a cursor, its first screen timed
// on the server, with the whole answer through the same cursor beside it, and beside them the bare
// ways to the same first screen on the same connection (plain ILIKE over the names: the planner
// kept to walking the name order until a screen of matches, or reading every match and sorting
// them). Every prefix of a few names is searched as if typed, one letter included, and one or two
// letters that few names or none hold. A tenth of the customers are renamed "Zyx …" first: names
// that sort last, which a short text of theirs ("Zy", "X") or a long one ("Zyx") matches by the
// thousand, and which a walk of the name order meets only at its end. Texts that many names hold
// but few of the first 5,000 ("Villalba", "S.A.", "ez "...) are searched too, and texts that
// thousands hold with fewer than a screen among the first 8,000 names: a surname's end and the
// next name's start ("z a", "s r"...), and "Sucursal", which one in five customers after the first
// 14,000 names get. Fails when a first screen
// takes more than 1.5 times the cheaper bare way plus a few milliseconds (the absolute times are
// printed, with the machine's load), or when its plan reads the customers without an index; then
// gathers the statistics afresh several times and judges each text likewise at its slowest sample
// (the plan must not rest on the sample). Prints the plans of a short common text, a short rare
// one, a late one and a long one, then the client's time from the search to the first screen held
// in the browse's data store, beside the time to every row. Last, the time the user waits in the
// browse itself, from the Enter to the first screen painted, for one letter, two, "%", rare and
// late short texts and whole names, judged likewise against the cheaper bare way plus the paint
// of a grid holding only the rows shown.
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
#include "customers/customer_dataobjects.h"
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kIterations = 5;
constexpr int kFirstScreenRows = rt::kFirstScreenRows;   // what the browse's data store asks for first
// One or two letters that no name of the data set holds, or one or two do: no walk of the list's
// order meets a screen of them before its end.
const QStringList kRareShort = {QStringLiteral("K"),  QStringLiteral("W"),  QStringLiteral("Wo"), QStringLiteral("Ka"),
                                QStringLiteral("Yo"), QStringLiteral("Ts"), QStringLiteral("Qz"), QStringLiteral("zz")};
// Texts that the renamed customers' names hold, thousands of them, all at the end of the name order.
const QStringList kLate = {QStringLiteral("Zy"), QStringLiteral("zY"), QStringLiteral("Zyx"), QStringLiteral("Zyx G"),
                           QStringLiteral("X")};
// Texts that many names hold, fewer than a screen of them among the first 5,000 names of the
// order: surnames and company suffixes that sort after them, one letter, texts with a space.
const QStringList kAfterFirstNames = {QStringLiteral("Villalba"), QStringLiteral("Vera"), QStringLiteral("S.A."),
                                      QStringLiteral("v"),        QStringLiteral("ez "), QStringLiteral("ra "),
                                      QStringLiteral("z ")};
// Texts that thousands of names hold, fewer than a screen of them among the first 8,000 of the
// order: spread all along it, or from some way into it ("Sucursal").
const QStringList kFewAmongFirstWalk = {QStringLiteral("z a"),  QStringLiteral("ez A"), QStringLiteral("ez R"),
                                        QStringLiteral("z Ro"), QStringLiteral("s A"),  QStringLiteral("a, Ana"),
                                        QStringLiteral("z g"),  QStringLiteral("s r"),  QStringLiteral("Sucursal")};
// What the user waits for in the browse itself: one character, two, the wildcard alone, whole texts.
const QStringList kTypedInBrowse
    = QStringList{QStringLiteral("G"),   QStringLiteral("R"),         QStringLiteral("%"),
                  QStringLiteral("Go"),  QStringLiteral("Ro"),        QStringLiteral("Com"),
                  QStringLiteral("Comercial"), QStringLiteral("González"), QStringLiteral("Lapacho")}
      + kRareShort + kLate + kAfterFirstNames + QStringList{QStringLiteral("z a"), QStringLiteral("Sucursal")};
// Texts whose first screen has hung on the statistics' sample, timed after each of several.
const QStringList kOverSamples = QStringList{QStringLiteral("González"), QStringLiteral("Go"), QStringLiteral("R"),
                                             QStringLiteral("Comercial"), QStringLiteral("Lapacho"), QStringLiteral("K")}
                                 + kLate + kAfterFirstNames + kFewAmongFirstWalk;
constexpr int kSamples = 5;
// Names as typed, letter by letter: short common texts match most customers.
const QStringList kTyped = {QStringLiteral("Rolón"), QStringLiteral("Comercial"), QStringLiteral("Lapacho"),
                            QStringLiteral("González")};

// The bare ways to the same first screen: the plain search of the names in the list's order, the
// planner kept to walking that order until a screen of matches, or kept from it, reading every
// match (through the trigram index where the text gives trigrams) and sorting them.
bench::BareWays bareWays()
{
    const QString plain = QStringLiteral(
        "SELECT clientes, descripcion, ruc, telefono, direccion FROM public.clientes "
        "WHERE descripcion ILIKE '%' || $1 || '%' ORDER BY descripcion ASC, clientes ASC LIMIT %1")
                              .arg(kFirstScreenRows);
    return bench::bareWaysOf(plain);
}

// One customer in ten renamed "Zyx …", then one in five of those after the first 14,000 names of
// the order named a branch ("… Sucursal", about 37,000), kept in the table in number order as if
// they had come in that way.
bool prepareCustomers(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("UPDATE clientes SET descripcion = 'Zyx ' || descripcion WHERE clientes % 10 = 3"))
        && q.exec(QStringLiteral(
            "UPDATE clientes SET descripcion = descripcion || ' Sucursal' WHERE clientes % 10 IN (1, 6) "
            "AND descripcion > (SELECT descripcion FROM clientes ORDER BY descripcion, clientes OFFSET 13999 LIMIT 1)"))
        && q.exec(QStringLiteral("CLUSTER clientes USING clientes_pkey"))
        && q.exec(QStringLiteral("VACUUM (ANALYZE) clientes"));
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
    if (!prepareCustomers(db))
        return bench::setupFailed(QSqlQuery(db).lastError().text());

    QStringList texts;
    for (const QString &name : kTyped) {
        for (qsizetype length = 1; length <= name.size(); ++length)
            texts << name.left(length);
    }
    texts << kRareShort << kLate << kAfterFirstNames << kFewAmongFirstWalk;
    const bench::SearchSide indexed
        = bench::programSide(QStringLiteral("browse"), ww_clientes(), {{QStringLiteral(":texto"), QStringLiteral("$1")}});
    bench::Goals goals;
    bench::runSearchComparison(db, goals, QStringLiteral("CustomerSearch"), texts, indexed, bareWays(), true,
                               kIterations, kFirstScreenRows);
    benchmark::Shutdown();
    bench::firstScreensOverSamples(db, goals, QStringLiteral("CustomerSearch"), QStringLiteral("clientes"), indexed,
                                   bareWays(), kOverSamples, kSamples, 3, kFirstScreenRows);
    bench::printCursorPlan(db, indexed.firstScreen, QStringLiteral("Ro"));
    bench::printCursorPlan(db, indexed.firstScreen, QStringLiteral("Qz"));
    bench::printCursorPlan(db, indexed.firstScreen, QStringLiteral("Zy"));
    bench::printCursorPlan(db, indexed.firstScreen, QStringLiteral("Lapacho"));
    bench::printCursorPlan(db, indexed.firstScreen, QStringLiteral("Villalba"));
    bench::printCursorPlan(db, indexed.firstScreen, QStringLiteral("Sucursal"));

    rt::Transaction tx;
    if (!bench::connectAdmin(tx, *scratch))
        return bench::setupFailed(tx.sqlerrtext());
    bench::timeStoreSearch(tx, ww_clientes(), QStringLiteral("CustomerSearch"),
                           {QStringLiteral("R"), QStringLiteral("Ro"), QStringLiteral("Qz"), QStringLiteral("Zy"),
                            QStringLiteral("Comercial"), QStringLiteral("Lapacho")},
                           kIterations);

    bench::WindowSession session(*scratch);
    if (!session.failure().isEmpty())
        return bench::setupFailed(session.failure());
    if (!bench::timeKeyToPaint(goals, QStringLiteral("CustomerSearch"), QStringLiteral("w_ww_clientes"),
                               QStringLiteral("em_like"), QStringLiteral("dw_1"), kTypedInBrowse, kIterations, db,
                               bareWays(), kFirstScreenRows))
        return 2; // the browse did not open: said on stderr
    return goals.exitStatus();
}
