#include "waybills/ww_guias_int.h"
#include "globals/colours.h"
#include "runtime/datastore/datastore.h"

#include <QStringList>

namespace {

// The text travels as a bound value. A waybill is listed when its number, sender, invoice,
// consignee or city begins with the text. Each of the five is its own branch, in number order:
// the order of the number's characters (kNumberOrder), in which the numbers a prefix matches lie
// together, so the number branch reads its first screen where they start, however many they are
// and whatever the planner expects of them (in the database's collation it either sorted them
// all or walked every number before them). For waybill numbers (digits, capitals, "-./") it is
// the collation's order too. In the other branches, where few waybills match, the branch reads
// its own prefix index (the city through its waybills' destination index) and orders what it
// found; where most match, it walks the waybills in number order. The server merges the branches
// as their rows come, so the first screen is sent before the rest is read, however many match. A
// waybill matched by several branches comes once from each, next to itself, and the first is
// kept (the row before it, in the merged order, has another number). Above the merge there is no
// ORDER BY: it would make the server plan each branch for its whole answer, sorting before the
// first row; the merge's order is the list's. The joins give one row per waybill.
//
// The server plans a cursor for one share of its rows and gives it to every branch alike, so
// where one branch finds a handful and another tens of thousands, no share serves both: one
// walks every waybill, the other sorts all it found. A LIMIT tells the planner a count instead,
// and it sizes each branch apart; so the first screen is read apart, under a LIMIT of its own
// (waybillFirstScreen()), and the rows after it from the whole query past that OFFSET.
const QString kColumns = QStringLiteral(
    "SELECT public.guias_internacionales.guia, public.guias_internacionales.remi_desc, "
    "public.guias_internacionales.cons_desc, public.paises.descripcion AS pais_desc, "
    "public.ciudades_int.descripcion AS ciudad_desc, public.guias_internacionales.facturamd, "
    "public.guias_internacionales.total ");
const QString kJoins = QStringLiteral(
    "LEFT JOIN public.paises ON public.guias_internacionales.pais = public.paises.pais "
    "LEFT JOIN public.ciudades_int ON public.ciudades_int.pais = public.paises.pais "
    "AND public.guias_internacionales.pais = public.ciudades_int.pais "
    "AND public.guias_internacionales.ciudad = public.ciudades_int.ciudad ");
const QString kFrom = kColumns + QStringLiteral("FROM public.guias_internacionales ") + kJoins;
// The city branch starts from the cities and reaches their waybills by country and city at once
// (a city's country always exists): the same rows as the joins above where the city matched.
const QString kFromCities = kColumns + QStringLiteral(
    "FROM public.ciudades_int "
    "JOIN public.guias_internacionales ON public.guias_internacionales.pais = public.ciudades_int.pais "
    "AND public.guias_internacionales.ciudad = public.ciudades_int.ciudad "
    "JOIN public.paises ON public.paises.pais = public.ciudades_int.pais ");
const QString kNumberOrder = QStringLiteral("public.guias_internacionales.guia COLLATE \"C\"");
struct Branch
{
    const char *table;
    const char *column;
};
const Branch kNumber {"guias_internacionales", "guia"};
const Branch kCity {"ciudades_int", "descripcion"};
const QString kPrefix = QStringLiteral("LIKE (:texto || '%')");
// A text with no wildcard: its matches are one range of each field's prefix index.
const QString kPlainText = QStringLiteral("strpos(:texto, '%') = 0 AND strpos(:texto, '_') = 0");

// The list's rows.
QString selectByPrefix()
{
    QStringList branches;
    for (const Branch &branch :
         {kNumber, Branch {"guias_internacionales", "remi_desc"}, Branch {"guias_internacionales", "facturamd"},
          Branch {"guias_internacionales", "cons_desc"}, kCity}) {
        const QString table = QStringLiteral("public.") + QLatin1String(branch.table);
        QString where = QStringLiteral("WHERE %1.%2 %3").arg(table, QLatin1String(branch.column), kPrefix);
        // Decided before a row is read: a branch walking the waybills in number order for a text
        // that matches none of them would walk them all before the merge could send a row.
        where += QStringLiteral(" AND EXISTS (SELECT FROM %1 AS found WHERE found.%2 %3)")
                     .arg(table, QLatin1String(branch.column), kPrefix);
        // Wildcards alone list every waybill by its number: the other branches would repeat them.
        if (qstrcmp(branch.column, kNumber.column) != 0)
            where += QStringLiteral(" AND ltrim(:texto, '%') <> ''");
        const bool byCity = qstrcmp(branch.table, kCity.table) == 0;
        branches << QStringLiteral("(%1%2 ORDER BY %3)").arg(byCity ? kFromCities : kFrom, where, kNumberOrder);
    }
    return QStringLiteral(
               "SELECT guia, remi_desc, cons_desc, pais_desc, ciudad_desc, facturamd, total FROM "
               "(SELECT matched.*, lag(matched.guia) OVER (ORDER BY matched.guia COLLATE \"C\") AS anterior "
               "FROM (%1) AS matched) AS listed WHERE anterior IS DISTINCT FROM guia")
        .arg(branches.join(QStringLiteral(" UNION ALL ")));
}

} // namespace

// The first screen of the list. The number branch reads its first screen where its numbers start.
// The sender, invoice, consignee and city branches are taken together. When the text is plain (no
// wildcard) and at most kWaybillNamesReadApart distinct names and cities begin with it, found by
// stepping along each field's index from one name to the next (`names`), the screen is read name
// by name: each name's first screen straight from its field's index, which orders a name's
// waybills by number (a city's from the destination index), wherever they lie in the number order.
// Otherwise it is found by one of two ways: walking the waybills in number order until a screen of
// them matches, or reading every match through the branches' own indexes (the city through its
// waybills' destination index) and ordering them. Which costs less depends on where the matches
// lie in the number order and how many they are, which no index tells and the planner's
// statistics only guess, nor does the pace of the first matches walked: a sender who shipped once
// long ago and much later became a big shipper is walked past after one match and then none for
// hundreds of thousands of numbers. So the two take turns in rounds (`search`, one row a round),
// weighed by time, a walked waybill counted as kWaybillWalkedCostInReads matches read, each step
// spending at most what both ways spent before it, so that whichever way ends the search, the other
// has spent at most about twice what the one that ended needed, whatever the placement:
//   - read the matches up to `read_upto` in all: when fewer are there, they are the answer;
//   - else walk `walk_length` numbers on from where the last walk ended: when the matches walked
//     so far make a screen, they are the answer;
//   - else the next round reads on to what both have spent in all, and walks on as far as both
//     have spent by then; it reads nothing when the pace of the matches walked so far puts the
//     rest of the screen within its walk and the walks have not spent twice the reading (a text
//     spread evenly, a few in each thousand numbers, is walked on at once).
// The first round reads up to kWaybillMatchesReadFirst matches (a text with fewer ends there, at
// the cost of a short read) and walks the first `walkedFirst` numbers (a text common among them
// ends there). The reading is one, going on where it stopped (a CTE is read as far as asked, and
// kept); a walk runs only when its round's reading did not end the search, and where it ended,
// when it found too few, is read from the number index alone (a fraction of the walk's cost).
QString waybillFirstScreen(int walkedFirst)
{
    const QString screen = QString::number(rt::kFirstScreenRows);
    const QString walkCost = QString::number(kWaybillWalkedCostInReads);
    const QString matchedBy = QStringLiteral(
        "(w.remi_desc %1 OR w.facturamd %1 OR w.cons_desc %1 OR (w.pais, w.ciudad) IN (SELECT pais, ciudad FROM cities))")
                                  .arg(kPrefix);
    const QString walkedColumns = QStringLiteral("guia, remi_desc, facturamd, cons_desc, pais, ciudad");
    // The distinct names a field's values begin with, from the first on, each found by one step
    // along the field's index (the pattern order) past the one before; compared in the "C"
    // collation, as the matches below, so that no step reads them all through the trigrams.
    const auto namesOf = [&](const QString &field) {
        return QStringLiteral(
                   "%1_names (name) AS ((SELECT %1 FROM public.guias_internacionales WHERE %1 COLLATE \"C\" %2 "
                   "AND %3 ORDER BY %1 USING ~<~ LIMIT 1) "
                   "UNION ALL SELECT (SELECT %1 FROM public.guias_internacionales WHERE %1 ~>~ before.name "
                   "AND %1 COLLATE \"C\" %2 ORDER BY %1 USING ~<~ LIMIT 1) FROM %1_names AS before "
                   "WHERE before.name IS NOT NULL), ")
            .arg(field, kPrefix, kPlainText);
    };
    // A field's matches, read as far as asked. A plain text's are read from the field's prefix
    // index in its order, index-only: compared in the "C" collation, which reads the same rows
    // (LIKE compares characters, whatever the collation), the trigram index is no way to them, and
    // on statistics that miss a late rename the planner would take it for a handful of matches and
    // build the bitmap of every one of them before the first. A text with a wildcard is read as
    // the planner finds best, through the trigrams where the wildcard leads.
    const auto matchesOf = [&](const QString &field) {
        return QStringLiteral("(SELECT guia FROM public.guias_internacionales WHERE %1 COLLATE \"C\" %2 AND %3) "
                              "UNION ALL (SELECT guia FROM public.guias_internacionales WHERE %1 %2 AND NOT (%3)) UNION ALL ")
            .arg(field, kPrefix, kPlainText);
    };
    // A name's first screen, in number order from its field's index. The name is bounded on both
    // sides in the index's own order and the screen ordered as that index is (the name, then the
    // number), which no other index gives without sorting every match: as an equality, the planner
    // would take the name for any value of the column and, on statistics that count few values,
    // walk the number index instead, passing every waybill before the name's first.
    const auto screenOf = [&](int field, const QString &column) {
        return QStringLiteral(
                   "(SELECT first.guia FROM names CROSS JOIN LATERAL (SELECT guia FROM public.guias_internacionales "
                   "WHERE %1 ~>=~ names.name AND %1 ~<=~ names.name ORDER BY %1 USING ~<~, %2 LIMIT %3) AS first "
                   "WHERE names.field = %4) UNION ALL ")
            .arg(column, kNumberOrder, screen)
            .arg(field);
    };
    const QString ctes = QStringLiteral(
        "cities AS MATERIALIZED (SELECT pais, ciudad FROM public.ciudades_int WHERE descripcion %1), ")
                             .arg(kPrefix)
        + namesOf(QStringLiteral("remi_desc")) + namesOf(QStringLiteral("facturamd"))
        + namesOf(QStringLiteral("cons_desc"))
        + QStringLiteral(
              // the names and cities, as far as one more than are read apart
              "names AS MATERIALIZED (SELECT * FROM ((SELECT 1 AS field, name FROM remi_desc_names WHERE name IS NOT NULL) "
              "UNION ALL (SELECT 2, name FROM facturamd_names WHERE name IS NOT NULL) "
              "UNION ALL (SELECT 3, name FROM cons_desc_names WHERE name IS NOT NULL) "
              "UNION ALL (SELECT 4, NULL FROM cities)) AS found LIMIT %1 + 1), "
              "by_names AS MATERIALIZED (SELECT ltrim(:texto, '%') <> '' AND strpos(:texto, '%') = 0 "
              "AND strpos(:texto, '_') = 0 AND count(*) <= %1 AS chosen FROM names), ")
              .arg(kWaybillNamesReadApart)
        + QStringLiteral(
              // each name's first screen
              "named AS MATERIALIZED (SELECT guia FROM (%1%2%3"
              "(SELECT first.guia FROM cities CROSS JOIN LATERAL (SELECT guia FROM public.guias_internacionales AS w "
              "WHERE w.pais >= cities.pais AND w.pais <= cities.pais AND w.ciudad >= cities.ciudad "
              "AND w.ciudad <= cities.ciudad ORDER BY w.pais, w.ciudad, %4 LIMIT %5) AS first)) AS found "
              "WHERE (SELECT chosen FROM by_names)), ")
              .arg(screenOf(1, QStringLiteral("remi_desc")), screenOf(2, QStringLiteral("facturamd")),
                   screenOf(3, QStringLiteral("cons_desc")), QStringLiteral("w.guia COLLATE \"C\""), screen)
        // every match, read through the branches' indexes as far as asked
        + QStringLiteral("matched AS MATERIALIZED (%1%2%3(SELECT w.guia FROM cities JOIN public.guias_internacionales AS w "
                         "ON w.pais = cities.pais AND w.ciudad = cities.ciudad)), ")
              .arg(matchesOf(QStringLiteral("remi_desc")), matchesOf(QStringLiteral("facturamd")),
                   matchesOf(QStringLiteral("cons_desc")))
        + QStringLiteral(
              // a round: what it reads up to and walks, where the walks ended and how many numbers they
              // walked before it, the matches they found, and the way that answered (1 read, 2 walked);
              // what both spent is counted in matches read
              "search (read_upto, walked_to, walk_length, walked, found, answer) AS ("
              "SELECT %1::bigint, ''::varchar COLLATE \"C\", %2::bigint, 0::bigint, ARRAY[]::varchar[], NULL::int "
              "WHERE ltrim(:texto, '%') <> '' AND NOT (SELECT chosen FROM by_names) "
              "UNION ALL SELECT next.read_upto, ended.guia, next.read_upto / %7 + sofar.walked, sofar.walked, sofar.found, "
              "CASE WHEN reading.ended THEN 1 WHEN walk.screen THEN 2 END "
              "FROM search AS s "
              "CROSS JOIN LATERAL (SELECT count(*) < s.read_upto AS ended FROM (SELECT FROM matched LIMIT s.read_upto) AS read) "
              "AS reading "
              // OFFSET 0: the walk runs once, not once for each use of its numbers
              "LEFT JOIN LATERAL (SELECT numbers, cardinality(s.found) + cardinality(numbers) = %3 AS screen FROM "
              "(SELECT ARRAY(SELECT w.guia FROM (SELECT %4 FROM public.guias_internacionales WHERE %5 > s.walked_to "
              "ORDER BY %5 LIMIT s.walk_length) AS w WHERE %6 LIMIT %3 - cardinality(s.found)) AS numbers "
              "WHERE NOT reading.ended OFFSET 0) AS walked) AS walk ON true "
              "LEFT JOIN LATERAL (SELECT %5 AS guia FROM public.guias_internacionales WHERE %5 > s.walked_to "
              "AND NOT reading.ended AND NOT walk.screen ORDER BY %5 OFFSET s.walk_length - 1 LIMIT 1) AS ended ON true "
              "CROSS JOIN LATERAL (SELECT s.walked + s.walk_length AS walked, s.found || walk.numbers AS found) AS sofar "
              // the next round reads on, unless the pace of the matches walked so far puts the screen
              // within its walk and the walks have not spent far more than the reading
              "CROSS JOIN LATERAL (SELECT CASE WHEN cardinality(sofar.found) > 0 "
              "AND sofar.walked * (%3 - cardinality(sofar.found)) <= cardinality(sofar.found) * (s.read_upto / %7 + sofar.walked) "
              "AND %7 * sofar.walked <= 2 * s.read_upto + %7 * %2 THEN s.read_upto "
              "ELSE 2 * s.read_upto + %7 * sofar.walked END AS read_upto) AS next "
              "WHERE s.answer IS NULL), "
              "chosen AS MATERIALIZED (SELECT answer AS step, found FROM search WHERE answer IS NOT NULL)")
              .arg(QString::number(kWaybillMatchesReadFirst), QString::number(walkedFirst), screen,
                   walkedColumns, kNumberOrder, matchedBy, walkCost);
    // A waybill comes once from a walk, up to four times from the reading (once per field it
    // matches): four screens of the reading hold a screen of waybills.
    const QString numbers = QStringLiteral(
        "(SELECT %1 AS guia FROM public.guias_internacionales WHERE guia %2 AND EXISTS "
        "(SELECT FROM public.guias_internacionales AS found WHERE found.guia %2) ORDER BY %1 LIMIT %3)")
                                .arg(kNumberOrder, kPrefix, screen);
    const QString others = QStringLiteral(
        "SELECT unnest(found) COLLATE \"C\" AS guia FROM chosen WHERE step = 2 UNION ALL "
        "(SELECT guia COLLATE \"C\" AS guia FROM matched WHERE (SELECT step FROM chosen) = 1 "
        "ORDER BY 1 LIMIT 4 * %1) UNION ALL SELECT guia COLLATE \"C\" FROM named")
                               .arg(screen);
    return QStringLiteral(
               "WITH RECURSIVE %1 %2 FROM (SELECT DISTINCT guia FROM (%3 UNION ALL %4) AS found ORDER BY guia LIMIT %5) "
               "AS screen JOIN public.guias_internacionales ON public.guias_internacionales.guia = screen.guia %6"
               "ORDER BY %7")
        .arg(ctes, kColumns, numbers, others, screen, kJoins, kNumberOrder);
}

rt::DataObject ww_guias_int()
{
    rt::DataObjectBuilder b(kWwGuiasInt, rt::Presentation::Grid);
    // one row per waybill, in number order: the first screen can be read apart
    b.selectWithFirstScreenApart(selectByPrefix(), waybillFirstScreen(kWaybillsWalkedFirst))
        .argument(QStringLiteral("texto"), QStringLiteral("string"))
        // a city or a short prefix matches thousands: the first screen shows while the rest arrive
        .property(QStringLiteral("retrieve.asneeded"), QStringLiteral("yes"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kCompanyRed))
        .band(QStringLiteral("detail"), 68);
    int x = 9;
    const auto shown = [&b, &x](const QString &name, const QString &type, const QString &db, const QString &header,
                                int width) {
        rt::ColumnBuilder column = b.column(name, type).db(db);
        column.at(x, 4, width, 60).edit();
        b.text(name + QStringLiteral("_t"), header)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
        x += width + 9;
        return column;
    };
    // Stored order follows the query; the screen shows the total before the invoice.
    shown(QStringLiteral("guias_internacionales_guia"), QStringLiteral("char(13)"), QStringLiteral("guias_internacionales.guia"),
          QStringLiteral("Guia"), 400);
    shown(QStringLiteral("guias_internacionales_remi_desc"), QStringLiteral("char(150)"),
          QStringLiteral("guias_internacionales.remi_desc"), QStringLiteral("Remitente"), 900);
    shown(QStringLiteral("guias_internacionales_cons_desc"), QStringLiteral("char(150)"),
          QStringLiteral("guias_internacionales.cons_desc"), QStringLiteral("Consignatarios"), 900);
    shown(QStringLiteral("paises_descripcion"), QStringLiteral("char(150)"), QStringLiteral("paises.descripcion"),
          QStringLiteral("Pais"), 500);
    shown(QStringLiteral("ciudades_int_descripcion"), QStringLiteral("char(150)"), QStringLiteral("ciudades_int.descripcion"),
          QStringLiteral("Ciudad"), 500);
    const int invoiceX = x + 409;
    b.column(QStringLiteral("guias_internacionales_facturamd"), QStringLiteral("char(13)"))
        .db(QStringLiteral("guias_internacionales.facturamd"))
        .edit()
        .format(QStringLiteral("###.#####"))
        .at(invoiceX, 4, 400, 60);
    b.text(QStringLiteral("guias_internacionales_facturamd_t"), QStringLiteral("Facturamd"))
        .band(QStringLiteral("header"))
        .at(invoiceX, 6, 400, 60)
        .color(colours::kWhite)
        .font(QStringLiteral("Tahoma"), 8, 700);
    shown(QStringLiteral("guias_internacionales_total"), QStringLiteral("decimal(2)"),
          QStringLiteral("guias_internacionales.total"), QStringLiteral("Total"), 400)
        .format(QStringLiteral("[general]"));
    return b.build();
}
