// The country browse's search by part of a city name over 50,000 cities (the demo's countries
// and cities, multiplied): the statement of dw_ww_paises read as the browse reads it, from a
// cursor, its first screen timed on the server, with the whole answer through the same cursor
// beside it, on one city's name and on the hard cases: a common text that thousands of cities
// hold and one letter that most of them hold. Fails when a first screen takes 50 ms or more, or
// when the plan of a search that matches few cities reads them without an index (a search that
// matches most of them is read whole by any sound plan).
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "bench/support/goals.h"
#include "bench/support/server_plan.h"
#include "geography/dw_ww_paises.h"
#include "runtime/datastore/datastore.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr int kCities = 50000;
constexpr double kGoalMs = 50.0;
constexpr int kFirstScreenRows = rt::kFirstScreenRows;   // what the browse's data store asks for first
struct SearchCase
{
    const char *name;
    QString text;
    bool needsIndex;
};
// Part of one city's name, as a user looks a city up; a common piece; one letter.
const SearchCase kCases[] = {
    {"one_city", QStringLiteral("encarna"), true},
    {"common_text", QStringLiteral("santa"), false},
    {"one_letter", QStringLiteral("a"), false},
};

// The browse's statement as it sends it for a city search: the country text blank, the city text
// as $1.
QString citySearchStatement()
{
    QString statement = dw_ww_paises().select;
    return statement.replace(QStringLiteral(":pais"), QStringLiteral("''")).replace(QStringLiteral(":ciudad"), QStringLiteral("$1"));
}

void citySearch(benchmark::State &state, QSqlDatabase *db, const QString &text, double *slowest)
{
    const QString statement = citySearchStatement();
    for (auto _ : state) {
        const bench::ServerRun outcome = bench::firstScreen(*db, statement, text, kFirstScreenRows);
        if (!outcome.error.isEmpty()) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(outcome.ms / 1000.0);
        *slowest = std::fmax(*slowest, outcome.ms); // the first run replaces "unmeasured"
    }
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

    double slowest[std::size(kCases)];
    std::fill(std::begin(slowest), std::end(slowest), bench::unmeasured());
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        benchmark::RegisterBenchmark((std::string("CountryBrowse/CitySearch/") + kCases[i].name).c_str(), citySearch, &db,
                                     kCases[i].text, &slowest[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bench::Goals goals;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const bench::ServerRun whole = bench::wholeThroughCursor(db, citySearchStatement(), kCases[i].text);
        std::printf("%-12s \"%s\": whole answer on the server %.2f ms, index used: %s\n", kCases[i].name,
                    qPrintable(kCases[i].text), whole.ms, whole.usesIndex ? "yes" : "no");
        const QString search = QStringLiteral("búsqueda de ciudad \"%1\"").arg(kCases[i].text);
        goals.under(search + QStringLiteral(": la primera pantalla más lenta en el servidor"), slowest[i], kGoalMs,
                    QStringLiteral("ms"));
        if (kCases[i].needsIndex)
            goals.holds(search + QStringLiteral(": el plan lee por un índice"), whole.usesIndex);
    }
    bench::printCursorPlan(db, citySearchStatement(), QStringLiteral("a"));
    return goals.exitStatus();
}
