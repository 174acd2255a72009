// The country browse's search by part of a city name over 50,000 cities (the demo's countries
// and cities, multiplied): the statement of dw_ww_paises as the browse binds it, timed on the
// server with EXPLAIN ANALYZE. Fails when a search takes 50 ms or more, or when its plan reads
// the cities without an index.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "bench/support/bench_run.h"
#include "bench/support/server_plan.h"
#include "geography/dw_ww_paises.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kCities = 50000;
constexpr double kGoalMs = 50.0;
// Part of one city's name, as a user looks a city up.
const QString kSearched = QStringLiteral("encarna");

void citySearch(benchmark::State &state, QSqlDatabase *db, bench::ServerRun *worst)
{
    for (auto _ : state) {
        // the browse sends the country text blank and the city text as typed, both bound
        const bench::ServerRun run = bench::explainExecute(*db, QStringLiteral("country_search"), {QString(), kSearched});
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(run.ms / 1000.0);
        if (run.ms > worst->ms)
            worst->ms = run.ms;
        worst->usesIndex = run.usesIndex;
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

bool prepareSearch(QSqlDatabase &db)
{
    QString statement = dw_ww_paises().select;
    statement.replace(QStringLiteral(":pais"), QStringLiteral("$1")).replace(QStringLiteral(":ciudad"), QStringLiteral("$2"));
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PREPARE country_search(text, text) AS ") + statement);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<intl::test::ScratchDatabase> scratch = bench::start(argc, argv, QStringLiteral("intl_demo_template"));
    if (!scratch)
        return 2;
    QSqlDatabase db = scratch->admin();
    if (!loadCities(db) || !prepareSearch(db))
        return bench::setupFailed(QSqlQuery(db).lastError().text());

    bench::ServerRun worst;
    benchmark::RegisterBenchmark("CountryBrowse/CitySearch/50000", citySearch, &db, &worst)->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("slowest search on the server: %.2f ms (under %.0f), index used: %s\n", worst.ms, kGoalMs,
                worst.usesIndex ? "yes" : "no");
    return worst.ms < kGoalMs && worst.usesIndex ? 0 : 1;
}
