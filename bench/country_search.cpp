// The country browse's search by part of a city name over 50,000 cities (the demo's countries
// and cities, multiplied): the statement of dw_ww_paises as the browse binds it, timed on the
// server with EXPLAIN ANALYZE, on one city's name and on the hard cases: a common text that
// thousands of cities hold and one letter that most of them hold. Fails when a search takes
// 50 ms or more, or when the plan of a search that matches few cities reads them without an
// index (a search that matches most of them is read whole by any sound plan).
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "bench/support/server_plan.h"
#include "geography/dw_ww_paises.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr int kCities = 50000;
constexpr double kGoalMs = 50.0;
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

// The browse sends the country text blank and the city text as typed, both bound.
bench::ServerRun searchOnServer(QSqlDatabase &db, const QString &cityText)
{
    return bench::explainExecute(db, QStringLiteral("country_search"), QStringList{QString(), cityText});
}

void citySearch(benchmark::State &state, QSqlDatabase *db, const QString &text, bench::ServerRun *worst)
{
    for (auto _ : state) {
        const bench::ServerRun outcome = searchOnServer(*db, text);
        if (!outcome.error.isEmpty()) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(outcome.ms / 1000.0);
        if (outcome.ms > worst->ms)
            worst->ms = outcome.ms;
        worst->usesIndex = outcome.usesIndex;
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
    if (!loadCities(db) || !prepareSearch(db)) {
        std::fprintf(stderr, "setup: %s\n", qPrintable(QSqlQuery(db).lastError().text()));
        return 2;
    }

    bench::ServerRun worst[std::size(kCases)];
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        benchmark::RegisterBenchmark((std::string("CountryBrowse/CitySearch/") + kCases[i].name).c_str(), citySearch, &db,
                                     kCases[i].text, &worst[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    int failed = 0;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const bool met = worst[i].ms < kGoalMs && (worst[i].usesIndex || !kCases[i].needsIndex);
        failed += met ? 0 : 1;
        std::printf("%-12s \"%s\": slowest search on the server %.2f ms (under %.0f), index used: %s: %s\n", kCases[i].name,
                    qPrintable(kCases[i].text), worst[i].ms, kGoalMs, worst[i].usesIndex ? "yes" : "no",
                    met ? "met" : "MISSED");
    }
    return failed == 0 ? 0 : 1;
}
