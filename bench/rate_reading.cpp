// The rate readings one waybill's pricing makes (zone by city then country, the tariff at the
// stepped weight, the excess step, the fuel and insurance percentages of its date) through the
// reading rules on an rt::Transaction, against the same statements sent bare through a QSqlQuery
// prepared once, on the same connection, over the demo's rate tables. Fails when the readings
// cost more than 1.5 times the bare statements (the median of pairs of runs taken in turn,
// bench::PairedRatio); the readings' own time is shown beside.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "rates/rate_reading.h"
#include "runtime/sql/transaction.h"
#include "runtime/transaction_paths.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// the statement path's allowance over bare statements on the same connection
constexpr double kGoalRatio = 1.5;
// waybills' readings per run of a side, taken in pairs with the bare statements
constexpr int kWaybills = 200;
constexpr int kPairs = 9;

// A parcel to a city of a country priced as a whole, beyond the 20 kg of the table.
const QString kPais = QStringLiteral("840");
constexpr std::int32_t kCiudad = 2;
constexpr std::int32_t kTipo = 2;
const char *const kPeso = "23.3";

bool priceOneWaybill(rt::Transaction &tx)
{
    using namespace rate_reading;
    const Reading zone = zoneOf(tx, Direction::Export, kPais, kCiudad);
    if (!zone.found())
        return false;
    const rt::Decimal peso = roundUpToHalfKilogram(rt::Decimal(kPeso));
    const Reading price = tariffPrice(tx, Direction::Export, zone.value.toLong(), kTipo, peso);
    if (price.failed())
        return false;
    if (needsExcessStep(price) && excessPrice(excessStep(tx, zone.value.toLong(), kTipo), peso).isNull())
        return false;
    const QDate today = QDate::currentDate();
    return !periodPercentage(tx, Period::Fuel, today).failed() && !periodPercentage(tx, Period::Insurance, today).failed();
}

// The readings' statements, sent bare.
std::vector<const char *> bareTexts()
{
    return {
        "select zona from destinos_ciudad_exportacion where ciudad = ? and pais = ?",
        "select zona from destinos_pais_exportacion where pais = ? and todas = 'S'",
        "select precio from tarifas_exportacion where zona = ? and peso = ? and tipo = ?",
        "select max ( peso ) , max ( precio ) from tarifas_exportacion where zona = ? and tipo = ?",
        "select adicional , frecuencia from excedentes_exportacion where zona = ? and tipo = ?",
        "select coalesce ( valor , 0 ) from fuel_int where ? between desde and hasta",
        "select coalesce ( valor , 0 ) from seguros_int where ? between desde and hasta",
    };
}

bool bareOnce(bench::BareStatements &statements)
{
    const QDate today = QDate::currentDate();
    return statements.run(0, {kCiudad, kPais}) && statements.run(1, {kPais}) && statements.run(2, {4, 23.5, kTipo})
        && statements.run(3, {4, kTipo}) && statements.run(4, {4, kTipo}) && statements.run(5, {today})
        && statements.run(6, {today});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<intl::test::ScratchDatabase> scratch = bench::start(argc, argv, QStringLiteral("intl_demo_template"));
    if (!scratch)
        return 2;
    rt::Transaction tx;
    if (!bench::connectAdmin(tx, *scratch) || !priceOneWaybill(tx))
        return bench::setupFailed(tx.sqlerrtext());
    bench::BareStatements statements(tx.database(), bareTexts());

    bench::PairedRatio readings;
    bench::registerPairs(
        "RateReading/OneWaybill_vs_Bare", readings,
        [&tx] {
            const double ms = bench::timeRepeated(bench::Clock::Wall, kWaybills, [&tx] { return priceOneWaybill(tx); });
            tx.commit();
            return ms;
        },
        [&statements] {
            return bench::timeRepeated(bench::Clock::Wall, kWaybills, [&statements] { return bareOnce(statements); });
        },
        kPairs);

    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bench::Goals goals;
    const auto perWaybill = [](double runMs) { return runMs >= 0 ? runMs / kWaybills : runMs; };
    const QString measure = QStringLiteral("lecturas de tarifa de una guía por las reglas de lectura");
    goals.shown(measure, perWaybill(readings.measuredMs()), QStringLiteral("ms"));
    goals.ratioAtMost(measure + QStringLiteral(" / sentencias directas"), readings, kGoalRatio,
                      bench::Baseline{perWaybill(readings.referenceMs()), QStringLiteral("ms")});
    return goals.exitStatus();
}
