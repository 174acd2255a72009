// The country browse's search by part of a city name over 50,000 cities (the demo's countries
// and cities, multiplied), and by part of a country name over the same: the statement of
// dw_ww_paises read as the browse reads it, from a cursor, its first screen timed on the server,
// with the whole answer through the same cursor beside it, and the bare ways to the same first
// screen on the same connection (plain ILIKE: the planner kept to walking the list's order until a
// screen of matches, or reading every match and sorting them). By city, on one city's name and on
// the hard cases: a common text that thousands of cities hold and one letter that most of them
// hold; by country, on one letter, a piece two countries hold and the last country's name. Fails
// when a first screen takes more than 1.5 times the cheaper bare way plus a few milliseconds (the
// absolute times are printed with the machine's load), on the mean and at the slowest of several
// fresh samples of the statistics, or when the plan of a search that matches few cities reads them
// without an index (a search that matches most of them is read whole by any sound plan).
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

// The browse's statements as it sends them, each of its two texts given as `country` and `city`.
bench::SearchSide searchSide(const QString &country, const QString &city)
{
    return bench::programSide(QStringLiteral("browse"), dw_ww_paises(),
                              {{QStringLiteral(":pais"), country}, {QStringLiteral(":ciudad"), city}});
}
// A search by city: the country text blank, the city text as $1; by country the other way round.
bench::SearchSide citySearch()
{
    return searchSide(QStringLiteral("''"), QStringLiteral("$1"));
}
bench::SearchSide countrySearch()
{
    return searchSide(QStringLiteral("$1"), QStringLiteral("''"));
}

// The bare ways to the same first screen: the plain search in the list's order, the planner kept
// to walking that order until a screen of matches, or kept from it, reading every match and
// sorting them. `join` joins the cities to their countries, `searched` is the name that holds $1.
bench::BareWays bareWays(const QString &join, const QString &searched)
{
    const QString plain = QStringLiteral(
        "SELECT p.pais, p.descripcion, c.ciudad, c.descripcion FROM public.paises p "
        "%1 public.ciudades_int c ON p.pais = c.pais WHERE %2 ILIKE '%' || $1 || '%' "
        "ORDER BY p.descripcion ASC, c.descripcion ASC LIMIT %3")
                              .arg(join, searched, QString::number(kFirstScreenRows));
    return bench::bareWaysOf(plain);
}
// By city: the cities that hold the text. By country: every city of each country that holds it, a
// country without cities once.
bench::BareWays cityBareWays()
{
    return bareWays(QStringLiteral("JOIN"), QStringLiteral("c.descripcion"));
}
bench::BareWays countryBareWays()
{
    return bareWays(QStringLiteral("LEFT JOIN"), QStringLiteral("p.descripcion"));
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
    bench::runSearchComparison(db, goals, QStringLiteral("CitySearch"), texts, citySearch(), cityBareWays(), false,
                               kIterations, kFirstScreenRows);
    bench::runSearchComparison(db, goals, QStringLiteral("CountrySearch"), kCountryTexts, countrySearch(),
                               countryBareWays(), false, kIterations, kFirstScreenRows);
    benchmark::Shutdown();
    bench::firstScreensOverSamples(db, goals, QStringLiteral("CitySearch"), QStringLiteral("ciudades_int"),
                                   citySearch(), cityBareWays(), texts, kSamples, 3, kFirstScreenRows);
    bench::firstScreensOverSamples(db, goals, QStringLiteral("CountrySearch"), QStringLiteral("ciudades_int"),
                                   countrySearch(), countryBareWays(), kCountryTexts, kSamples, 3,
                                   kFirstScreenRows);
    for (const SearchCase &c : kCases) {
        if (!c.needsIndex)
            continue;
        const bench::ServerRun whole = bench::wholeThroughCursor(db, citySearch().statement, c.text);
        goals.holds(QStringLiteral("búsqueda de ciudad \"%1\": el plan lee por un índice").arg(c.text), whole.usesIndex);
    }
    bench::printFirstScreenPlan(db, citySearch(), QStringLiteral("a"));
    return goals.exitStatus();
}
