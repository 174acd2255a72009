// The customer browse's search by part of the name over 200,000 customers (the large data set):
// the statement of ww_clientes read as the browse reads it, from a cursor, its first screen timed
// on the server, with the whole answer through the same cursor beside it, and beside them what the
// server does for the same answer over an unindexed copy of the customers (ILIKE over every name,
// then a sort), on the same connection. Every prefix of a few names is searched as if typed, one
// letter included, and one or two letters that few names or none hold. A tenth of the customers
// are renamed "Zyx …" first: names that sort last, which a short text of theirs ("Zy", "X") or a
// long one ("Zyx") matches by the thousand, and which a walk of the name order meets only at its
// end. Fails when a first screen takes 50 ms or more on average, or when its plan reads the
// customers without an index; then gathers the statistics afresh several times and fails when a
// first screen takes 50 ms or more after any of them (the plan must not rest on the sample).
// Prints the plans of a short common text, a short rare one, a late one and a long one, then the
// client's time from the search to the first screen held in the browse's data store, beside the
// time to every row. Last, the time the user waits in the browse itself, from the Enter to the
// first screen painted, for one letter, two, "%", rare and late short texts and whole names: it
// fails too at 50 ms or more.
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

constexpr double kGoalMs = 50.0;
constexpr int kIterations = 5;
constexpr int kFirstScreenRows = rt::kFirstScreenRows;   // what the browse's data store asks for first
// One or two letters that no name of the data set holds, or one or two do: no walk of the list's
// order meets a screen of them before its end.
const QStringList kRareShort = {QStringLiteral("K"),  QStringLiteral("W"),  QStringLiteral("Wo"), QStringLiteral("Ka"),
                                QStringLiteral("Yo"), QStringLiteral("Ts"), QStringLiteral("Qz"), QStringLiteral("zz")};
// Texts that the renamed customers' names hold, thousands of them, all at the end of the name order.
const QStringList kLate = {QStringLiteral("Zy"), QStringLiteral("zY"), QStringLiteral("Zyx"), QStringLiteral("Zyx G"),
                           QStringLiteral("X")};
// What the user waits for in the browse itself: one character, two, the wildcard alone, whole texts.
const QStringList kTypedInBrowse
    = QStringList{QStringLiteral("G"),   QStringLiteral("R"),         QStringLiteral("%"),
                  QStringLiteral("Go"),  QStringLiteral("Ro"),        QStringLiteral("Com"),
                  QStringLiteral("Comercial"), QStringLiteral("González"), QStringLiteral("Lapacho")}
      + kRareShort + kLate;
// Texts whose first screen has hung on the statistics' sample, timed after each of several.
const QStringList kOverSamples = QStringList{QStringLiteral("González"), QStringLiteral("Go"), QStringLiteral("R"),
                                             QStringLiteral("Comercial"), QStringLiteral("Lapacho"), QStringLiteral("K")}
                                 + kLate;
constexpr int kSamples = 5;
// Names as typed, letter by letter: short common texts match most customers.
const QStringList kTyped = {QStringLiteral("Rolón"), QStringLiteral("Comercial"), QStringLiteral("Lapacho"),
                            QStringLiteral("González")};

// The browse's statement with its text as $1.
QString browseStatement()
{
    QString statement = ww_clientes().select;
    statement.replace(QStringLiteral(":texto"), QStringLiteral("$1"));
    return statement;
}

// What the server does for the same answer without any help: ILIKE over every name, then a sort.
QString unindexedStatement()
{
    return QStringLiteral("SELECT clientes, descripcion, ruc, telefono, direccion FROM public.clientes_sin_indices "
                          "WHERE descripcion ILIKE '%' || $1 || '%' ORDER BY descripcion ASC, clientes ASC");
}

// One customer in ten renamed "Zyx …", kept in the table in number order as if they had come in
// that way, then the same customers without any index, both vacuumed alike.
bool prepareCustomers(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("UPDATE clientes SET descripcion = 'Zyx ' || descripcion WHERE clientes % 10 = 3"))
        && q.exec(QStringLiteral("CLUSTER clientes USING clientes_pkey"))
        && q.exec(QStringLiteral("VACUUM (ANALYZE) clientes"))
        && q.exec(QStringLiteral("CREATE TABLE clientes_sin_indices AS SELECT * FROM clientes"))
        && q.exec(QStringLiteral("VACUUM (ANALYZE) clientes_sin_indices"));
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
    texts << kRareShort << kLate;
    const QString indexed = browseStatement();
    bench::Goals goals;
    bench::runSearchComparison(db, goals, QStringLiteral("CustomerSearch"), texts,
                               {QStringLiteral("indexed"), indexed, {}, {}},
                               {QStringLiteral("unindexed"), unindexedStatement(), {}, {}},
                               kGoalMs, kIterations, kFirstScreenRows);
    benchmark::Shutdown();
    bench::firstScreensOverSamples(db, goals, QStringLiteral("CustomerSearch"), QStringLiteral("clientes"), indexed,
                                   kOverSamples, kSamples, 3, kGoalMs, kFirstScreenRows);
    bench::printCursorPlan(db, indexed, QStringLiteral("Ro"));
    bench::printCursorPlan(db, indexed, QStringLiteral("Qz"));
    bench::printCursorPlan(db, indexed, QStringLiteral("Zy"));
    bench::printCursorPlan(db, indexed, QStringLiteral("Lapacho"));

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
                               QStringLiteral("em_like"), QStringLiteral("dw_1"), kTypedInBrowse, kIterations, kGoalMs))
        return 2; // the browse did not open: said on stderr
    return goals.exitStatus();
}
