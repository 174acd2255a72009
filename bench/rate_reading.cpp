// The rate readings one waybill's pricing makes (zone by city then country, the tariff at the
// stepped weight, the excess step, the fuel and insurance percentages of its date) through the
// reading rules on an rt::Transaction, against the same statements sent bare through a QSqlQuery
// prepared once, on the same connection, over the demo's rate tables. Fails when the readings
// of one waybill take 2 ms or more on average.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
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

constexpr double kGoalMs = 2.0;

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

void throughReadingRules(benchmark::State &state, rt::Transaction *tx)
{
    for (auto _ : state) {
        if (!priceOneWaybill(*tx)) {
            state.SkipWithError("a reading failed");
            return;
        }
    }
    tx->commit();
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

void bare(benchmark::State &state, bench::BareStatements *statements)
{
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        const bool ok = statements->run(0, {kCiudad, kPais}) && statements->run(1, {kPais})
            && statements->run(2, {4, 23.5, kTipo}) && statements->run(3, {4, kTipo}) && statements->run(4, {4, kTipo})
            && statements->run(5, {today}) && statements->run(6, {today});
        if (!ok) {
            state.SkipWithError("a statement failed");
            return;
        }
    }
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

    benchmark::RegisterBenchmark("RateReading/OneWaybill/ReadingRules", throughReadingRules, &tx)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RateReading/OneWaybill/Bare", bare, &statements)->Unit(benchmark::kMillisecond);

    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bench::Goals goals;
    goals.under(QStringLiteral("lecturas de tarifa de una guía por las reglas de lectura"),
                reporter.time("RateReading/OneWaybill/ReadingRules"), kGoalMs, QStringLiteral("ms"),
                bench::Baseline{reporter.time("RateReading/OneWaybill/Bare"), QStringLiteral("ms")});
    return goals.exitStatus();
}
