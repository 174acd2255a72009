// The customer browse's search by part of the name over 200,000 customers (the large data set):
// the statement of ww_clientes read as the browse reads it, from a cursor, its first screen timed
// on the server, with the whole answer through the same cursor beside it, and beside them the
// cheapest plain ways to the same first screen on the same connection (bareWays(): the walk of the
// list's order through its index, index-only, until a screen of matches; the read of every match
// through the index that suits the text, letters or trigrams, and a top-N sort). Every prefix of a
// few names is searched as if typed, one letter included, and one or two letters that few names
// or none hold. A tenth of the customers are renamed "Zyx …" first: names that sort last, which a
// short text of theirs ("Zy", "X") or a long one ("Zyx") matches by the thousand, and which a walk
// of the name order meets only at its end. Texts that many names hold but few of the first 5,000
// ("Villalba", "S.A.", "ez "...) are searched too, and texts that thousands hold with fewer than a
// screen among the first 8,000 names: a surname's end and the next name's start ("z a", "s r"...),
// and "Sucursal", which one in five customers after the first 14,000 names get, and short words
// that few names hold or none ("o Ba"). Then a grid of
// shapes of its own (kShapes), marked on the same data with one UPDATE: none, some or many
// matches among the first 8,000 names, then a thousand or 60,000 later, packed or spread,
// searched with and without a leading space, the two letters that two marks share, texts with
// one-letter words, a screen among the first names none of which any sample of the customers
// holds, a two-letter word after a space, and patterns from which the trigram index draws no
// trigram with their screen just past the first walk; it prints which shape each text is. Texts
// with wildcards of real names are searched too. Then a day's edits, not vacuumed nor counted
// (2,000 phone numbers rewritten, 5,000 names renamed): the renamed names' texts and the grid's
// texts searched again on that table. Fails when a first screen takes
// more than firstScreenLimitMs() of the cheaper plain way (the absolute times are printed, with
// the machine's load), or when its plan reads the customers without an index; then gathers the
// statistics afresh several times and judges each text likewise at its slowest sample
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
// Short words that few names hold or none: their read, through the trigrams or the letters of
// the word that has them, finds next to nothing, where the walk of the list finds no screen
// before its end ("o Ba", "a y"); and one letter as a word of its own.
const QStringList kShortWordsFewHold = {QStringLiteral("o Ba"), QStringLiteral("a y"), QStringLiteral("y"),
                                        QStringLiteral("e Y"), QStringLiteral("o Wu")};
// Texts with wildcards, as clerks type them: a surname, "%" and a first name; a word with "_" for a
// letter not known; a surname's end and a first name's start. Their read goes through the trigrams
// the index draws from each run of letters of the pattern.
const QStringList kWildcardNames = {QStringLiteral("Benítez%Elena"), QStringLiteral("González%María"),
                                    QStringLiteral("Gonz_lez"), QStringLiteral("Rol_n"), QStringLiteral("Ben_tez, J"),
                                    QStringLiteral("ez, Mar_a")};
// What the user waits for in the browse itself: one character, two, the wildcard alone, whole texts.
const QStringList kTypedInBrowse
    = QStringList{QStringLiteral("G"),   QStringLiteral("R"),         QStringLiteral("%"),
                  QStringLiteral("Go"),  QStringLiteral("Ro"),        QStringLiteral("Com"),
                  QStringLiteral("Comercial"), QStringLiteral("González"), QStringLiteral("Lapacho")}
      + kRareShort + kLate + kAfterFirstNames
      + QStringList{QStringLiteral("z a"), QStringLiteral("Sucursal"), QStringLiteral("Benítez%Elena"),
                    QStringLiteral("Gonz_lez"), QStringLiteral("vq_z")};
// Texts whose first screen has hung on the statistics' sample, timed after each of several.
const QStringList kOverSamples = QStringList{QStringLiteral("González"), QStringLiteral("Go"), QStringLiteral("R"),
                                             QStringLiteral("Comercial"), QStringLiteral("Lapacho"), QStringLiteral("K")}
                                 + kLate + kAfterFirstNames + kFewAmongFirstWalk;
constexpr int kSamples = 5;
// Names as typed, letter by letter: short common texts match most customers.
const QStringList kTyped = {QStringLiteral("Rolón"), QStringLiteral("Comercial"), QStringLiteral("Lapacho"),
                            QStringLiteral("González")};

// The cheapest plain ways to the same first screen: the walk of the list's order through the
// index that holds it (clientes_listado_por_descripcion, each name lower-cased beside it, so the
// walk compares what the index holds, index-only), the planner kept to it until a screen of
// matches; and the read of every match through the index that suits the text (the letters and
// pairs for one or two letters, the trigrams otherwise) with a top-N sort, the planner kept from
// walking an order.
bench::BareWays bareWays()
{
    const QString columns = QStringLiteral("SELECT clientes, descripcion, ruc, telefono, direccion FROM public.clientes ");
    const QString order = QStringLiteral(" ORDER BY descripcion ASC, clientes ASC LIMIT %1").arg(kFirstScreenRows);
    const QString walked = columns + QStringLiteral("WHERE lower(descripcion) LIKE lower('%' || $1 || '%')") + order;
    const QString read = columns
                         + QStringLiteral("WHERE CASE WHEN public.gramas_de_texto_buscado($1) IS NULL "
                                          "THEN descripcion ILIKE '%' || $1 || '%' "
                                          "ELSE public.gramas_de_texto(lower(descripcion)) @> public.gramas_de_texto_buscado($1) END")
                         + order;
    return {bench::bareWaysOf(walked).walk, bench::bareWaysOf(read).readAll};
}

// The grid of shapes: each a mark of its own (four letters no name holds, no trigram shared with
// the others' first three) appended to the names at the places of the list's order the shape
// says: none, 30 or 400 among the first 8,000 names, then 1,000 or 60,000 later, packed from the
// 100,001st name on or spread evenly over the rest of the list. One UPDATE marks them all. Each
// is searched by its mark and, some, with a leading space (a word's start: trigrams that more
// names hold).
struct Shape
{
    const char *mark;
    int early;
    int later;
    bool packed;
};
constexpr Shape kShapes[] = {
    {"Qjhf", 0, 1000, true},   {"Qjfh", 0, 1000, false},   {"Qhjf", 0, 60000, true},   {"Qhfj", 0, 60000, false},
    {"Qfjh", 30, 1000, true},  {"Qfhj", 30, 1000, false},  {"Jqhf", 30, 60000, true},  {"Jqfh", 30, 60000, false},
    {"Jhqf", 400, 1000, true}, {"Jhfq", 400, 1000, false}, {"Jfqh", 400, 60000, true}, {"Jfhq", 400, 60000, false},
};
// Two letters that the marks "Qjhf" and "Qjfh" share, and no other name holds: read by the
// letters index, about 2,000 names, none among the first 8,000, half packed and half spread.
const QString kLettersOfTwoMarks = QStringLiteral("Qj");
// Texts with one-letter words, as typed: the end of one word and the start of the next, whose
// read finds common trigrams only; and whole words with an initial.
const QStringList kOneLetterWords = {QStringLiteral("o Fe"),  QStringLiteral("e R"),  QStringLiteral("nez F"),
                                     QStringLiteral("nez B"), QStringLiteral("na R"), QStringLiteral("a M"),
                                     QStringLiteral("Vera L")};

QString shapeLabel(const Shape &shape)
{
    return QStringLiteral("%1 of the first 8,000, %2 later %3")
        .arg(shape.early)
        .arg(shape.later)
        .arg(shape.packed ? QStringLiteral("packed") : QStringLiteral("spread"));
}

bool markShapes(QSqlDatabase &db)
{
    QStringList rows;
    for (const Shape &shape : kShapes)
        rows << QStringLiteral("('%1', %2, %3, %4)")
                    .arg(QLatin1String(shape.mark))
                    .arg(shape.early)
                    .arg(shape.later)
                    .arg(shape.packed ? QStringLiteral("true") : QStringLiteral("false"));
    QSqlQuery q(db);
    return q.exec(QStringLiteral(
               "UPDATE clientes AS c SET descripcion = c.descripcion || m.marcas "
               "FROM (SELECT l.clientes, string_agg(' ' || f.marca, '' ORDER BY f.marca) AS marcas "
               "FROM (VALUES %1) AS f (marca, tempranos, tardios, juntos) "
               "JOIN (SELECT clientes, row_number() OVER (ORDER BY descripcion, clientes) AS lugar, "
               "count(*) OVER () AS nombres FROM clientes) AS l "
               "ON (l.lugar <= 8000 AND f.tempranos > 0 AND l.lugar % (8000 / f.tempranos) = 0) "
               "OR (l.lugar > 8000 AND f.juntos AND l.lugar BETWEEN 100001 AND 100000 + f.tardios) "
               "OR (l.lugar > 8000 AND NOT f.juntos AND (l.lugar - 8000) % ((l.nombres - 8000) / f.tardios) = 0 "
               "AND l.lugar - 8000 <= (l.nombres - 8000) / f.tardios * f.tardios) "
               "GROUP BY l.clientes) AS m WHERE m.clientes = c.clientes")
                      .arg(rows.join(QStringLiteral(", "))))
           && q.exec(QStringLiteral("VACUUM (ANALYZE) clientes"));
}

// Shapes no sample of the customers foretells, each a mark of its own appended to the names at
// the list's places it says:
// - "Wkxv": a screen among the first 3,000 names, every one of them outside any sample of the
//   customers by the hash of the number (one in 16 or 32), and 3,000 more spread over the rest;
// - "Xw", a word of two letters, on 1,000 names spread from the 40,001st on: " xw" is read
//   through its trigrams, selective, where the walk meets its screen near the 56,000th name;
// - "Vqkz" on about 110 names just past the first walk (kNamesWalked), none of them in the sample:
//   searched as "vq_z" and "vq%z", patterns from which the trigram index draws no trigram (a run
//   of two letters and one of one, each touching a wildcard), so that their read hands on every
//   name and rechecks each, where the walk finds the screen a few thousand names on.
bool markUnforetoldShapes(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral(
               "UPDATE clientes AS c SET descripcion = c.descripcion || m.marca "
               "FROM (SELECT clientes, lugar, CASE WHEN lugar <= 3000 AND lugar % 28 = 0 AND (hash_numeric(clientes) & 15) <> 0 "
               "THEN ' Wkxv' WHEN lugar > 8000 AND (lugar - 8000) % 64 = 0 THEN ' Wkxv' ELSE '' END "
               "|| CASE WHEN lugar > 40000 AND lugar % 160 = 0 THEN ' Xw' ELSE '' END "
               "|| CASE WHEN lugar > %1 AND lugar <= %1 + 115 AND (hash_numeric(clientes) & 31) <> 0 "
               "THEN ' Vqkz' ELSE '' END AS marca "
               "FROM (SELECT clientes, row_number() OVER (ORDER BY descripcion, clientes) AS lugar FROM clientes) AS l) AS m "
               "WHERE m.clientes = c.clientes AND m.marca <> ''").arg(kNamesWalked))
           && q.exec(QStringLiteral("VACUUM (ANALYZE) clientes"));
}
const QStringList kUnforetoldShapes = {QStringLiteral("Wkxv"), QStringLiteral(" wkxv"), QStringLiteral(" xw"),
                                       QStringLiteral("Xw"), QStringLiteral("vq_z"), QStringLiteral("vq%z")};

// A day's edits at the office, not yet vacuumed nor counted: 2,000 customers' phone numbers
// rewritten and 5,000 names spread over the list renamed to end in " Ykwz", after the statistics
// were last gathered. Each edited row leaves its page without the mark that lets a walk of the
// names' index skip the table: the walk fetches those pages too. The table is kept from
// autovacuum for the rest of the run, so that what is timed is that state, not a vacuum racing it.
bool editADay(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("ALTER TABLE clientes SET (autovacuum_enabled = off)"))
        && q.exec(QStringLiteral("UPDATE clientes SET telefono = '021' || lpad((clientes % 1000000)::text, 6, '0') "
                                 "WHERE clientes % 100 = 11"))
        && q.exec(QStringLiteral("UPDATE clientes SET descripcion = descripcion || ' Ykwz' WHERE clientes % 40 = 7"));
}
const QStringList kRenamedUncounted = {QStringLiteral("Ykwz"), QStringLiteral(" ykwz"), QStringLiteral("Yk"),
                                       QStringLiteral("wz")};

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
    texts << kRareShort << kLate << kAfterFirstNames << kFewAmongFirstWalk << kShortWordsFewHold << kWildcardNames;
    const bench::SearchSide indexed
        = bench::programSide(QStringLiteral("browse"), ww_clientes(), {{QStringLiteral(":texto"), QStringLiteral("$1")}});
    bench::Goals goals;
    bench::runSearchComparison(db, goals, QStringLiteral("CustomerSearch"), texts, indexed, bareWays(), true,
                               kIterations, kFirstScreenRows);

    // the grid of shapes, on the same data marked, each text against both plain ways in the same run
    if (!markShapes(db))
        return bench::setupFailed(QSqlQuery(db).lastError().text());
    QStringList shapeTexts;
    std::printf("\nshapes of the grid (the text, where its matches lie in the list's order):\n");
    for (const Shape &shape : kShapes) {
        const QString mark = QLatin1String(shape.mark);
        shapeTexts << mark << QStringLiteral(" ") + mark.toLower();
        std::printf("  \"%s\", \" %s\": %s\n", shape.mark, qPrintable(mark.toLower()), qPrintable(shapeLabel(shape)));
    }
    std::printf("  \"%s\": the letters of \"Qjhf\" and \"Qjfh\", %s and %s\n", qPrintable(kLettersOfTwoMarks),
                qPrintable(shapeLabel(kShapes[0])), qPrintable(shapeLabel(kShapes[1])));
    std::printf("  one-letter words: %s\n", qPrintable(kOneLetterWords.join(QStringLiteral(", "))));
    if (!markUnforetoldShapes(db))
        return bench::setupFailed(QSqlQuery(db).lastError().text());
    std::printf("  \"Wkxv\", \" wkxv\": ~100 of the first 3,000 outside every sample, 3,000 later spread\n"
                "  \" xw\", \"Xw\": a two-letter word on 1,000 names spread from the 40,001st on\n");
    bench::runSearchComparison(db, goals, QStringLiteral("CustomerSearch, forma"),
                               shapeTexts + QStringList{kLettersOfTwoMarks} + kOneLetterWords + kUnforetoldShapes,
                               indexed, bareWays(), false, kIterations, kFirstScreenRows);
    if (!editADay(db))
        return bench::setupFailed(QSqlQuery(db).lastError().text());
    std::printf("\na day's edits, not vacuumed nor counted: 2,000 phone numbers rewritten, 5,000 names spread "
                "renamed to end in \" Ykwz\"\n");
    bench::runSearchComparison(db, goals, QStringLiteral("CustomerSearch, renombrados"), kRenamedUncounted, indexed,
                               bareWays(), false, kIterations, kFirstScreenRows);
    bench::runSearchComparison(db, goals, QStringLiteral("CustomerSearch, un día de ediciones"),
                               shapeTexts + QStringList{kLettersOfTwoMarks} + kOneLetterWords + kUnforetoldShapes
                                   + kFewAmongFirstWalk + kWildcardNames,
                               indexed, bareWays(), false, kIterations, kFirstScreenRows);
    benchmark::Shutdown();
    bench::firstScreensOverSamples(db, goals, QStringLiteral("CustomerSearch"), QStringLiteral("clientes"), indexed,
                                   bareWays(), kOverSamples, kSamples, kIterations, kFirstScreenRows);
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Ro"));
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Qz"));
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Zy"));
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Lapacho"));
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Villalba"));
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("Sucursal"));
    bench::printFirstScreenPlan(db, indexed, QStringLiteral("vq_z"));

    rt::Transaction tx;
    if (!bench::connectStaff(tx, *scratch))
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
