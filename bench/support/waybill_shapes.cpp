/*
 * Writes a grid of search shapes into the waybill table, times the browse's first screen on each
 * against two bare queries, and separately weighs the table's indexes against an earlier set.
 * placeShapes first finds each shape a room of its own, and the Placed it returns is the one
 * source of the searched text, the SQL that writes the data and the printed label, so the three
 * agree. makeShapes must have run before timeShapes, which fills one ShapeRuns per shape in the
 * same order; printing and judging pair the two by position. A failed run travels as a negative
 * time through the medians and the verdict. The grid stays in the database afterwards, while the
 * index comparison undoes its own changes by rolling back.
 */
#include "bench/support/waybill_shapes.h"

#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datastore/dataobject.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <vector>

namespace bench {

namespace {

// Says which column a shape is written to: remi_desc, cons_desc, facturamd, or ciudad together
// with its pais. Shapes of different fields may share a row, since they never write the same
// column.
enum class Field { Sender, Consignee, Invoice, City };

// A shape: `early` matches among the first numbers, then a run from `startPercent` of the number
// order to `endPercent` (100: to the end), `perHundred` numbers in a hundred, under `names`
// distinct names (cities).
struct Shape
{
    Field field;
    int early;
    int startPercent;
    int perHundred;
    int endPercent;
    int names;
};

// Per field, the shapes that overlap in the number order take at most the hundred places of a
// hundred between them, so that every shape is made in one UPDATE and none overwrites another.
const Shape kShapes[] = {
    {Field::Sender, 0, 5, 1, 100, 1},         {Field::Sender, 1, 20, 30, 100, 1},
    {Field::Sender, 3, 50, 10, 100, 5},       {Field::Sender, 50, 20, 10, 100, 300},
    {Field::Sender, 50, 10, 1, 100, 300},     {Field::Sender, 1, 50, 30, 60, 300},
    {Field::Sender, 3, 20, 10, 25, 300},      {Field::Sender, 1, 80, 30, 90, 300},
    {Field::Consignee, 0, 10, 30, 100, 1},    {Field::Consignee, 50, 50, 1, 100, 300},
    {Field::Consignee, 1, 5, 90, 10, 300},    {Field::Consignee, 3, 95, 30, 100, 5},
    {Field::Consignee, 0, 20, 10, 100, 300},  {Field::Consignee, 1, 20, 20, 100, 300},
    {Field::Invoice, 1, 50, 10, 100, 1},      {Field::Invoice, 50, 20, 1, 40, 300},
    {Field::Invoice, 0, 5, 30, 95, 300},      {Field::Invoice, 0, 95, 90, 100, 300},
    {Field::City, 1, 20, 1, 100, 1},          {Field::City, 3, 50, 10, 100, 5},
    {Field::City, 50, 10, 1, 100, 300},       {Field::City, 0, 95, 30, 100, 300},
};

// Where a shape's waybills are: the numbers whose place in a hundred is from `residue` on (its
// early matches at `residue` itself, one a hundred from place 300 on).
struct Placed
{
    // Points into kShapes, which lives as long as the program, so a Placed can be copied freely,
    // as the list of shapes to run again does.
    const Shape *shape;
    // Unique to the shape and part of its searched text; also what matches a second run with its
    // shape.
    int id;
    int residue;
};

// Early matches are counted in places, not percent: fifty of them fill places 300 to 5,299, well
// before the earliest run, which starts at 5 %, place 50,000 of a million.
constexpr int kFirstEarlyPlace = 300;

const char *fieldName(Field field)
{
    switch (field) {
    case Field::Sender: return "remitente";
    case Field::Consignee: return "consignatario";
    case Field::Invoice: return "factura";
    case Field::City: return "ciudad";
    }
    return "";
}

// The text searched for, which also begins every value written for the shape. The two-digit number
// and the closing space or dash keep one shape's text from being the beginning of another's:
// "Grilla10 " for the first sender shape, "G24-" for the first invoice one.
QString textOf(const Placed &p)
{
    return p.shape->field == Field::Invoice ? QStringLiteral("G%1-").arg(p.id, 2, 10, QLatin1Char('0'))
                                            : QStringLiteral("Grilla%1 ").arg(p.id, 2, 10, QLatin1Char('0'));
}

QString labelOf(const Placed &p)
{
    const Shape &s = *p.shape;
    return QStringLiteral("%1, %2 antes, desde %3 %, %4 en 100%5, %6 nombres")
        .arg(QLatin1String(fieldName(s.field)))
        .arg(s.early)
        .arg(s.startPercent)
        .arg(s.perHundred)
        .arg(s.endPercent < 100 ? QStringLiteral(" hasta %1 %").arg(s.endPercent) : QString())
        .arg(s.names);
}

// The places a shape takes: a hundred's places by the number order's places (per 1,000,000).
struct Area
{
    // Both ranges are half open, so areas that only touch do not overlap: residues 31 to 41 and 41
    // to 51 can stand side by side.
    int fromResidue, toResidue;
    long from, to;
    bool overlaps(const Area &other) const
    {
        return fromResidue < other.toResidue && other.fromResidue < toResidue && from < other.to && other.from < to;
    }
};

// One area for the run and, if there are early matches, one for them, a single residue wide. The
// sender shape {3, 50, 10, 100, 5} at residue 31 gives residues 31 to 41 over places 500,000 to
// 1,000,000, and residue 31 alone over places 300 to 600.
std::vector<Area> areasOf(const Shape &shape, int residue)
{
    std::vector<Area> areas {{residue, residue + shape.perHundred, shape.startPercent * 10000L, shape.endPercent * 10000L}};
    if (shape.early > 0)
        areas.push_back({residue, residue + 1, kFirstEarlyPlace, kFirstEarlyPlace + 100L * shape.early});
    return areas;
}

// The shapes placed: each at the first places of a hundred that no shape of its field placed
// before takes where they overlap in the number order.
std::vector<Placed> placeShapes()
{
    std::vector<Placed> placed;
    // Kept per field, because only shapes written to the same column can overwrite each other.
    std::map<Field, std::vector<Area>> taken;
    int id = 10;
    for (const Shape &shape : kShapes) {
        std::vector<Area> &areas = taken[shape.field];
        // The bound keeps a shape from wrapping past residue 99, which the BETWEEN in holds()
        // could not express. The first free residue wins: the seventh sender shape (20 % to 25 %)
        // could share the places of the sixth (50 % to 60 %) from residue 52, but their early
        // matches would collide there, so it lands on 53.
        for (int residue = 0; residue + shape.perHundred <= 100; ++residue) {
            const std::vector<Area> mine = areasOf(shape, residue);
            const bool free = std::none_of(mine.begin(), mine.end(), [&areas](const Area &a) {
                return std::any_of(areas.begin(), areas.end(), [&a](const Area &b) { return a.overlaps(b); });
            });
            if (free) {
                placed.push_back({&shape, id, residue});
                areas.insert(areas.end(), mine.begin(), mine.end());
                break;
            }
        }
        // The last shape placed has another number exactly when this one found no room. It is then
        // reported and missing from the result, and the rest go on.
        if (placed.empty() || placed.back().id != id)
            std::fprintf(stderr, "waybill shape %d left out: no room among the places of a hundred\n", id);
        // Counted for shapes left out too, so a shape's number, and with it its text, depends only
        // on its position in kShapes.
        ++id;
    }
    return placed;
}

// Whether place n holds the shape: its early matches, then the run.
QString holds(const Placed &p)
{
    const Shape &s = *p.shape;
    // Places count from 1 to total, so a run to 100 % gets 1 added to its open end, or the last
    // waybill would be lost. Without early matches the last range reads BETWEEN 300 AND 299 and
    // holds nothing; with three it is 300 to 599, one match in each hundred. The space in "n %
    // 100" matters: "%10" would be taken as a place marker by arg().
    return QStringLiteral("(n % 100 BETWEEN %1 AND %2 AND ((n >= total * %3 / 100 AND n < total * %4 / 100 + %5) "
                          "OR (n % 100 = %1 AND n BETWEEN %6 AND %7)))")
        .arg(p.residue)
        .arg(p.residue + s.perHundred - 1)
        .arg(s.startPercent)
        .arg(s.endPercent)
        .arg(s.endPercent == 100 ? 1 : 0)
        .arg(kFirstEarlyPlace)
        .arg(kFirstEarlyPlace + 100 * s.early - 1);
}

// The name's number at place n.
QString nameIndex(const Placed &p)
{
    // Changes once per hundred places, so matches within the same hundred share a name, and 300
    // names take 30,000 places to come round. Place 742 with five names gives 7 % 5 = 2.
    return QStringLiteral("(n / 100 % %1)").arg(p.shape->names);
}

// The SQL expression for the value at place n. Text fields get the searched text followed by UNO
// or a three-digit name number, such as "Grilla13 007".
QString valueAt(const Placed &p)
{
    switch (p.shape->field) {
    case Field::Sender:
    case Field::Consignee:
    case Field::Invoice:
        return p.shape->names == 1 ? QStringLiteral("'%1' || 'UNO'").arg(textOf(p))
                                   : QStringLiteral("'%1' || lpad(%2::text, 3, '0')").arg(textOf(p), nameIndex(p));
    case Field::City:
        // Each shape has a block of 1,000 city numbers, more than the 300 names at most in use, so
        // blocks never meet: shape 28 takes 900028000 onwards. makeShapes inserts its cities with
        // the same formula, and the two must change together.
        return QStringLiteral("(%1 + %2)").arg(900000000 + 1000 * p.id).arg(nameIndex(p));
    }
    return {};
}

// Needs a connection with no transaction open, since PostgreSQL refuses VACUUM inside one. Returns
// an empty string on success, the database's error text otherwise.
QString makeShapes(QSqlDatabase &db, const std::vector<Placed> &placed)
{
    QSqlQuery q(db);
    // the grid's cities, in one country of the data
    for (const Placed &p : placed) {
        if (p.shape->field != Field::City)
            continue;
        // generate_series includes both ends, hence names - 1: one row for each number nameIndex
        // can give. The country is the same min(pais) the UPDATE writes, so the waybill's country
        // and city together match a row made here.
        if (!q.exec(QStringLiteral("INSERT INTO ciudades_int (pais, ciudad, descripcion) SELECT (SELECT min(pais) FROM "
                                   "paises), %1 + k, '%2' || lpad(k::text, 3, '0') FROM generate_series(0, %3) AS k")
                        .arg(900000000 + 1000 * p.id)
                        .arg(textOf(p))
                        .arg(p.shape->names - 1)))
            return q.lastError().text();
    }
    std::map<Field, QStringList> cases;
    for (const Placed &p : placed)
        cases[p.shape->field] << QStringLiteral("WHEN %1 THEN %2").arg(holds(p), valueAt(p));
    const auto caseOf = [&cases](Field field) {
        // A CASE with no WHEN is a syntax error, so a field without shapes becomes a plain NULL,
        // which the coalesce below turns into the old value.
        return cases[field].isEmpty() ? QStringLiteral("NULL") : QStringLiteral("CASE %1 END").arg(cases[field].join(' '));
    };
    // Places are numbered by guia in byte order. A CASE that matches nothing gives NULL, so each
    // column outside a shape keeps its value, and rows outside them all are not touched.
    const QString sql = QStringLiteral(
        "UPDATE guias_internacionales AS g SET remi_desc = coalesce(placed.remi, g.remi_desc), "
        "cons_desc = coalesce(placed.cons, g.cons_desc), facturamd = coalesce(placed.fact, g.facturamd), "
        "pais = CASE WHEN placed.city IS NULL THEN g.pais ELSE (SELECT min(pais) FROM paises) END, "
        "ciudad = coalesce(placed.city, g.ciudad) FROM (SELECT guia, %1::varchar AS remi, %2::varchar AS cons, "
        "%3::varchar AS fact, %4::numeric AS city FROM (SELECT guia, row_number() OVER (ORDER BY guia COLLATE \"C\") "
        "AS n, count(*) OVER () AS total FROM guias_internacionales) AS numbered) AS placed "
        "WHERE g.guia = placed.guia AND (placed.remi IS NOT NULL OR placed.cons IS NOT NULL "
        "OR placed.fact IS NOT NULL OR placed.city IS NOT NULL)")
                            .arg(caseOf(Field::Sender), caseOf(Field::Consignee), caseOf(Field::Invoice),
                                 caseOf(Field::City));
    if (!q.exec(sql))
        return q.lastError().text();
    // The UPDATE leaves dead row versions and stale statistics; vacuuming also marks pages as all
    // visible, which index-only scans depend on. Without this the timings would show the update's
    // traces rather than the shape.
    if (!q.exec(QStringLiteral("VACUUM (ANALYZE) guias_internacionales")) || !q.exec(QStringLiteral("ANALYZE ciudades_int")))
        return q.lastError().text();
    return {};
}

// Takes its values by copy, so sorting leaves the caller's runs in the order they were made. An
// even count averages the middle two: 1, 2, 4 and 9 give 3.
double median(std::vector<double> values)
{
    if (values.empty())
        return unmeasured();
    // A failed run was recorded as -1; a single one voids the whole median instead of being sorted
    // in as the fastest.
    if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; }))
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One shape's runs: the browse's against the cheaper bare way, and each bare way's own.
struct ShapeRuns
{
    PairedRatio ratio;
    std::vector<double> walkMs;
    std::vector<double> readMs;
    double limitMs() const { return firstScreenLimitMs(median(walkMs), median(readMs)); }
    // A browse that could not be measured counts as over, so it too gets its second run.
    bool over() const { return ratio.measuredMs() < 0 || ratio.measuredMs() > limitMs(); }
};

void timeShapes(QSqlDatabase &db, const SearchSide &browse, const BareWays &bare, const std::vector<Placed> &shapes,
                std::deque<ShapeRuns> &runs, int pairs, const QString &title)
{
    runs.clear();
    for (const Placed &p : shapes) {
        // The callbacks registered below keep a reference to this element until the benchmarks
        // run. A deque does not move its elements as it grows at the end; a vector would leave
        // those references dangling.
        ShapeRuns &r = runs.emplace_back();
        const QString text = textOf(p);
        // Copied into both callbacks along with the text, because they run after this loop's
        // locals are gone.
        const auto timed = [&db, text](const SearchSide &side) {
            const ServerRun run = timedFirstScreen(db, side, text, rt::kFirstScreenRows);
            return run.error.isEmpty() ? run.ms : -1.0;
        };
        registerPairs(QStringLiteral("%1/%2").arg(title, labelOf(p)).toStdString(), r.ratio,
                      [timed, &browse] { return timed(browse); },
                      [timed, &bare, &r] {
                          r.walkMs.push_back(timed(bare.walk));
                          r.readMs.push_back(timed(bare.readAll));
                          // If either bare way failed, its -1 is the smaller, so the pair's
                          // reference is marked as failed too.
                          return std::min(r.walkMs.back(), r.readMs.back());
                      },
                      pairs);
    }
    benchmark::ConsoleReporter display;
    benchmark::RunSpecifiedBenchmarks(&display);
    // Without this a second call would run the first call's benchmarks again and add to runs
    // already trimmed and judged.
    benchmark::ClearRegisteredBenchmarks();
    for (ShapeRuns &r : runs) {
        // the first of each is the warming run
        if (!r.walkMs.empty()) {
            r.walkMs.erase(r.walkMs.begin());
            r.readMs.erase(r.readMs.begin());
        }
    }
}

// Expects runs[i] to belong to shapes[i]. The goal column is the limit worked out from that
// shape's own bare medians, and a negative figure stands for a failed measurement.
void printShapes(const std::vector<Placed> &shapes, const std::deque<ShapeRuns> &runs, const QString &load)
{
    std::printf("\nfirst screen of each shape on the server, median ms of paired runs (%s)\n%-58s %-10s %9s %9s %9s %9s\n",
                qPrintable(load), "shape", "text", "browse", "walk", "read all", "goal");
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const ShapeRuns &r = runs[i];
        std::printf("%-58s %-10s %9.2f %9.2f %9.2f %9.2f  %s\n", qPrintable(labelOf(shapes[i])),
                    qPrintable(textOf(shapes[i])), r.ratio.measuredMs(), median(r.walkMs), median(r.readMs), r.limitMs(),
                    r.over() ? "OVER" : "");
    }
    std::printf("\n");
}

} // namespace

QString judgeWaybillShapes(QSqlDatabase &db, Goals &goals, const SearchSide &browse, const BareWays &bare, int pairs)
{
    const std::vector<Placed> shapes = placeShapes();
    // With the data not made there is nothing to time, so the error goes back before any goal is
    // judged.
    if (const QString failure = makeShapes(db, shapes); !failure.isEmpty())
        return failure;
    std::deque<ShapeRuns> runs;
    const QString title = QStringLiteral("WaybillSearch, formas");
    timeShapes(db, browse, bare, shapes, runs, pairs, title);
    printShapes(shapes, runs, machineLoad());
    // a shape over its goal on a shared machine is run again before it is judged
    std::vector<Placed> over;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (runs[i].over())
            over.push_back(shapes[i]);
    }
    std::deque<ShapeRuns> again;
    if (!over.empty()) {
        // The added words give the second round's benchmarks names of their own in the console
        // output.
        timeShapes(db, browse, bare, over, again, pairs, title + QStringLiteral(", otra vez"));
        std::printf("the shapes over their goal, run again:");
        printShapes(over, again, machineLoad());
    }
    // `over` keeps the order of `shapes`, so one index walking along is enough. With shapes 10, 11
    // and 12 and only 11 over, the second turn takes again[0] and the others their first runs. A
    // second run replaces the first whether it came out better or worse.
    for (std::size_t i = 0, o = 0; i < shapes.size(); ++i) {
        const bool rerun = o < over.size() && over[o].id == shapes[i].id;
        const ShapeRuns &r = rerun ? again[o++] : runs[i];
        judgeFirstScreen(goals, QStringLiteral("%1: \"%2\" (%3)").arg(title, textOf(shapes[i]), labelOf(shapes[i])),
                         r.ratio.measuredMs(), median(r.walkMs), median(r.readMs));
    }
    return {};
}

namespace {

// The indexes the browse's search changed, as the build before had them.
const char *const kIndexesBefore[] = {
    "CREATE INDEX guias_internacionales_remi_desc_prefix_idx ON guias_internacionales (remi_desc varchar_pattern_ops) "
    "INCLUDE (guia, cons_desc, facturamd, total, pais, ciudad)",
    "CREATE INDEX guias_internacionales_cons_desc_prefix_idx ON guias_internacionales (cons_desc varchar_pattern_ops) "
    "INCLUDE (guia, remi_desc, facturamd, total, pais, ciudad)",
    "CREATE INDEX guias_internacionales_facturamd_prefix_idx ON guias_internacionales (facturamd varchar_pattern_ops)",
    "CREATE INDEX guias_internacionales_destino_idx ON guias_internacionales (pais, ciudad) "
    "INCLUDE (guia, remi_desc, cons_desc, facturamd, total)",
};

struct IndexCosts
{
    std::vector<double> insertMs;
    double tableMb = 0;
    double changedIndexesMb = 0;
    double allIndexesMb = 0;
};

// Inside the open transaction: the sizes of the table and its indexes. Taken before any insert
// of the run, which leaves its room behind when undone.
QString measureSizes(QSqlQuery &q, IndexCosts &costs)
{
    // The indexes are picked by name as regclass prints it, which is without a schema only while
    // theirs is on the search path. Dividing by 1048576.0 turns bytes into megabytes with their
    // fraction.
    if (!q.exec(QStringLiteral(
            "SELECT pg_relation_size('guias_internacionales') / 1048576.0, "
            "(SELECT sum(pg_relation_size(indexrelid)) FROM pg_index WHERE indexrelid::regclass::text IN "
            "('guias_internacionales_remi_desc_prefix_idx', 'guias_internacionales_cons_desc_prefix_idx', "
            "'guias_internacionales_facturamd_prefix_idx', 'guias_internacionales_destino_idx')) / 1048576.0, "
            "pg_indexes_size('guias_internacionales') / 1048576.0"))
        || !q.next())
        return q.lastError().text();
    costs.tableMb = q.value(0).toDouble();
    costs.changedIndexesMb = q.value(1).toDouble();
    costs.allIndexesMb = q.value(2).toDouble();
    return {};
}

// Inside the open transaction: `times` inserts of the prepared rows, each undone.
QString measureInserts(QSqlQuery &q, IndexCosts &costs, int times)
{
    for (int i = 0; i < times; ++i) {
        if (!q.exec(QStringLiteral("SAVEPOINT inserted")))
            return q.lastError().text();
        // Only the INSERT is timed, which includes entering the rows in every index; setting the
        // savepoint and undoing the rows stay outside.
        QElapsedTimer clock;
        clock.start();
        if (!q.exec(QStringLiteral("INSERT INTO guias_internacionales SELECT * FROM nuevas_guias")))
            return q.lastError().text();
        costs.insertMs.push_back(clock.nsecsElapsed() / 1e6);
        if (!q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT inserted")))
            return q.lastError().text();
    }
    return {};
}

} // namespace

// Everything happens in one transaction that is always rolled back, so the caller must not have
// one open on this connection. The old indexes exist only inside it.
QString showWaybillIndexCosts(QSqlDatabase &db, Goals &goals)
{
    // The rows come from a 5 % sample, so reaching this number takes a table of some 200,000
    // waybills or more.
    constexpr int kInserted = 10000;
    constexpr int kTimes = 5;
    QSqlQuery q(db);
    IndexCosts now, before;
    const auto failed = [&q](const QString &failure) {
        q.exec(QStringLiteral("ROLLBACK"));
        return failure.isEmpty() ? q.lastError().text() : failure;
    };
    // new waybills like those of the data, their numbers new
    if (!q.exec(QStringLiteral("BEGIN"))
        || !q.exec(QStringLiteral("CREATE TEMP TABLE nuevas_guias ON COMMIT DROP AS SELECT * FROM guias_internacionales "
                                  "TABLESAMPLE SYSTEM (5) REPEATABLE (7) LIMIT %1")
                       .arg(kInserted))
        || !q.exec(QStringLiteral("UPDATE nuevas_guias SET guia = 'NV' || lpad((row_number)::text, 9, '0') FROM "
                                  "(SELECT ctid AS row, row_number() OVER () FROM nuevas_guias) AS numbered "
                                  "WHERE nuevas_guias.ctid = numbered.row")))
        return failed({});
    // the sizes of both first, then the inserts with the indexes of before, then with today's
    if (const QString failure = measureSizes(q, now); !failure.isEmpty())
        return failed(failure);
    // PostgreSQL undoes DROP and CREATE INDEX like any other change, so returning to this point
    // brings today's indexes back without building them again.
    if (!q.exec(QStringLiteral("SAVEPOINT indexes_now")))
        return failed({});
    for (const char *index : kIndexesBefore) {
        const QString create = QString::fromLatin1(index);
        // The third word of the statement is the index's name, so the entries of kIndexesBefore
        // must keep the form CREATE INDEX name, with single spaces. The old index reuses the name
        // of today's, which is why the drop comes first.
        if (!q.exec(QStringLiteral("DROP INDEX %1").arg(create.section(QLatin1Char(' '), 2, 2))) || !q.exec(create))
            return failed({});
    }
    if (const QString failure = measureSizes(q, before); !failure.isEmpty())
        return failed(failure);
    if (const QString failure = measureInserts(q, before, kTimes); !failure.isEmpty())
        return failed(failure);
    // Today's four indexes return as they were: the inserts just timed went into the old ones,
    // which vanish here.
    if (!q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT indexes_now")))
        return failed({});
    if (const QString failure = measureInserts(q, now, kTimes); !failure.isEmpty())
        return failed(failure);
    // Also drops the temporary table of new waybills; the figures are already held in `before` and
    // `now`.
    q.exec(QStringLiteral("ROLLBACK"));
    const QString title = QStringLiteral("WaybillSearch, índices");
    goals.shown(QStringLiteral("%1: INSERT de %2 guías, índices de antes").arg(title).arg(kInserted), median(before.insertMs),
                QStringLiteral("ms"));
    goals.shown(QStringLiteral("%1: INSERT de %2 guías, índices de ahora").arg(title).arg(kInserted), median(now.insertMs),
                QStringLiteral("ms"), Baseline {median(before.insertMs), QStringLiteral("ms antes")});
    std::printf("\nwaybill indexes, before / now (%s): INSERT of %d waybills %.1f / %.1f ms (median of %d); "
                "table %.1f / %.1f MB; the four changed indexes %.1f / %.1f MB; all its indexes %.1f / %.1f MB\n\n",
                qPrintable(machineLoad()), kInserted, median(before.insertMs), median(now.insertMs), kTimes,
                before.tableMb, now.tableMb, before.changedIndexesMb, now.changedIndexesMb, before.allIndexesMb,
                now.allIndexesMb);
    return {};
}

} // namespace bench
