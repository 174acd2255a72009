// The country browse's search by part of a city name over 50,000 cities (the demo's countries
// and cities, multiplied), and by part of a country name over the same: the statement of dw_ww_paises read as the browse reads it, from a
// cursor, its first screen timed on the server, with the whole answer through the same cursor
// beside it, and the bare ways to the same first screen on the same connection (plain ILIKE over
// the cities: the planner kept to walking the list's order until a screen of matches, or reading
// every match and sorting them), on one city's name and on the hard cases: a common text that
// thousands of cities hold and one letter that most of them hold. Fails when a first screen takes
// more than 1.5 times the cheaper bare way plus a few milliseconds (the absolute times are printed
// with the machine's load), on the mean and at the slowest of several fresh samples of the
// statistics, or when the plan of a search that matches few cities reads them without an index (a
// search that matches most of them is read whole by any sound plan).
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "bench/support/goals.h"
#include "bench/support/search_comparison.h"
#include "bench/support/server_plan.h"
#include "geography/dw_ww_paises.h"
#include "runtime/datastore/datastore.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kCities = 50000;
constexpr int kIterations = 10;
constexpr int kSamples = 5;
constexpr int kFirstScreenRows = rt::kFirstScreenRows;   // what the browse's data store asks for first
struct SearchCase
{
    QString text;
    bool needsIndex;
};
// Part of one city's name, as a user looks a city up; a common piece; one letter.
const SearchCase kCases[] = {
    {QStringLiteral("encarna"), true},
    {QStringLiteral("santa"), false},
    {QStringLiteral("a"), false},
};

// Part of a country name: one letter most countries hold, a piece two hold, the last country's.
const QStringList kCountryTexts = {QStringLiteral("a"), QStringLiteral("uay"), QStringLiteral("venezuela")};

// The browse's statement as it sends it for a city search: the country text blank, the city text
// as $1.
QString citySearchStatement()
{
    QString statement = dw_ww_paises().select;
    return statement.replace(QStringLiteral(":pais"), QStringLiteral("''")).replace(QStringLiteral(":ciudad"), QStringLiteral("$1"));
}

// The browse's statement as it sends it for a country search: the country text as $1, the city
// text blank.
QString countrySearchStatement()
{
    QString statement = dw_ww_paises().select;
    return statement.replace(QStringLiteral(":pais"), QStringLiteral("$1")).replace(QStringLiteral(":ciudad"), QStringLiteral("''"));
}

// The bare ways to the same first screen: the plain search of the cities in the list's order, the
// planner kept to walking that order until a screen of matches, or kept from it, reading every
// match and sorting them.
bench::BareWays bareWays()
{
    const QString plain = QStringLiteral(
        "SELECT p.pais, p.descripcion, c.ciudad, c.descripcion FROM public.paises p "
        "JOIN public.ciudades_int c ON p.pais = c.pais WHERE c.descripcion ILIKE '%' || $1 || '%' "
        "ORDER BY p.descripcion ASC, c.descripcion ASC LIMIT %1")
                              .arg(kFirstScreenRows);
    return bench::bareWaysOf(plain);
}

// The same for a country search: every city of each country that holds the text, a country
// without cities once.
bench::BareWays countryBareWays()
{
    const QString plain = QStringLiteral(
        "SELECT p.pais, p.descripcion, c.ciudad, c.descripcion FROM public.paises p "
        "LEFT JOIN public.ciudades_int c ON p.pais = c.pais WHERE p.descripcion ILIKE '%' || $1 || '%' "
        "ORDER BY p.descripcion ASC, c.descripcion ASC LIMIT %1")
                              .arg(kFirstScreenRows);
    return bench::bareWaysOf(plain);
}

// Multiplies the demo's cities to kCities over its countries, with names made of common pieces;
// the vacuum leaves the indexes as the server keeps them in use (no pending list of new entries).
bool loadCities(QSqlDatabase &db)
{
    QSqlQuery q(db);
    const QString insert = QStringLiteral(
        "INSERT INTO ciudades_int (pais, ciudad, descripcion) "
        "SELECT p.pais, 1000 + g, "
        "(ARRAY['San', 'Santa', 'Villa', 'Puerto', 'Nueva', 'Monte', 'Valle', 'Colonia'])[1 + g % 8] || ' ' || "
        "(ARRAY['Rosa', 'Clara', 'Vista', 'Alegre', 'Grande', 'Hermosa', 'Verde', 'Real', 'del Sol', 'Linda', "
        "'Esperanza', 'Florida'])[1 + (g / 8) % 12] || ' ' || g "
        "FROM generate_series(1, %1 - (SELECT count(*) FROM ciudades_int)) g "
        "JOIN (SELECT pais, row_number() OVER (ORDER BY pais) - 1 AS n FROM paises) p "
        "ON p.n = g % (SELECT count(*) FROM paises)");
    return q.exec(insert.arg(kCities)) && q.exec(QStringLiteral("VACUUM ANALYZE paises"))
        && q.exec(QStringLiteral("VACUUM ANALYZE ciudades_int"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!intl::test::PgServer::fromEnvironment().available()) {
        std::fprintf(stderr, "No database server: run ./scripts/bench (see the top of this file).\n");
        return 2;
    }
    intl::test::ScratchDatabase scratch(QStringLiteral("intl_demo_template"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(scratch.error()));
        return 2;
    }
    QSqlDatabase db = scratch.admin();
    if (!loadCities(db)) {
        std::fprintf(stderr, "setup: %s\n", qPrintable(QSqlQuery(db).lastError().text()));
        return 2;
    }

    QStringList texts;
    for (const SearchCase &c : kCases)
        texts << c.text;
    bench::Goals goals;
    bench::runSearchComparison(db, goals, QStringLiteral("CitySearch"), texts,
                               {QStringLiteral("browse"), citySearchStatement(), {}, {}}, bareWays(), false,
                               kIterations, kFirstScreenRows);
    bench::runSearchComparison(db, goals, QStringLiteral("CountrySearch"), kCountryTexts,
                               {QStringLiteral("browse"), countrySearchStatement(), {}, {}}, countryBareWays(), false,
                               kIterations, kFirstScreenRows);
    benchmark::Shutdown();
    bench::firstScreensOverSamples(db, goals, QStringLiteral("CitySearch"), QStringLiteral("ciudades_int"),
                                   citySearchStatement(), bareWays(), texts, kSamples, 3, kFirstScreenRows);
    bench::firstScreensOverSamples(db, goals, QStringLiteral("CountrySearch"), QStringLiteral("ciudades_int"),
                                   countrySearchStatement(), countryBareWays(), kCountryTexts, kSamples, 3,
                                   kFirstScreenRows);
    for (const SearchCase &c : kCases) {
        if (!c.needsIndex)
            continue;
        const bench::ServerRun whole = bench::wholeThroughCursor(db, citySearchStatement(), c.text);
        goals.holds(QStringLiteral("búsqueda de ciudad \"%1\": el plan lee por un índice").arg(c.text), whole.usesIndex);
    }
    bench::printCursorPlan(db, citySearchStatement(), QStringLiteral("a"));
    return goals.exitStatus();
}
