// The country browse's search by part of a city name over 50,000 cities (the demo's countries
// and cities, multiplied): the statement of dw_ww_paises as the browse binds it, timed on the
// server with EXPLAIN ANALYZE. Fails when a search takes 50 ms or more, or when its plan reads
// the cities without an index.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "geography/dw_ww_paises.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kCities = 50000;
constexpr double kGoalMs = 50.0;
// Part of one city's name, as a user looks a city up.
const QString kSearched = QStringLiteral("encarna");

struct SearchOutcome
{
    double serverMs = 0;
    bool usesIndex = false;
    QString error;
};

bool planUsesIndex(const QJsonObject &node)
{
    if (node.value(QStringLiteral("Node Type")).toString().contains(QStringLiteral("Index")))
        return true;
    for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray()) {
        if (planUsesIndex(child.toObject()))
            return true;
    }
    return false;
}

SearchOutcome searchOnServer(QSqlDatabase &db, const QString &cityText)
{
    QSqlQuery query(db);
    SearchOutcome outcome;
    // The browse sends the country text blank and the city text as typed, both bound.
    if (!query.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) EXECUTE country_search('', '%1')")
                        .arg(QString(cityText).replace(QLatin1Char('\''), QStringLiteral("''"))))
        || !query.next()) {
        outcome.error = query.lastError().text();
        return outcome;
    }
    const QJsonObject plan = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array().at(0).toObject();
    outcome.serverMs = plan.value(QStringLiteral("Planning Time")).toDouble()
        + plan.value(QStringLiteral("Execution Time")).toDouble();
    outcome.usesIndex = planUsesIndex(plan.value(QStringLiteral("Plan")).toObject());
    return outcome;
}

void citySearch(benchmark::State &state, QSqlDatabase *db, SearchOutcome *worst)
{
    for (auto _ : state) {
        const SearchOutcome outcome = searchOnServer(*db, kSearched);
        if (!outcome.error.isEmpty()) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(outcome.serverMs / 1000.0);
        if (outcome.serverMs > worst->serverMs)
            worst->serverMs = outcome.serverMs;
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

    SearchOutcome worst;
    benchmark::RegisterBenchmark("CountryBrowse/CitySearch/50000", citySearch, &db, &worst)->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("slowest search on the server: %.2f ms (under %.0f), index used: %s\n", worst.serverMs, kGoalMs,
                worst.usesIndex ? "yes" : "no");
    return worst.serverMs < kGoalMs && worst.usesIndex ? 0 : 1;
}
