// One re-pricing of a waybill after a field change, as the waybill form runs it (computeCharges
// over the form's row, every rate look-up through the reading rules on the shared transaction),
// beside the same statements with the same values sent bare through QSqlQuery objects prepared
// once on the same connection, over the demo's rate tables. The waybill takes the longest path:
// a city without a row of its own (the country's zone), a weight beyond the tariff (the excess
// step). Over the native driver and over ODBC (the same work on an ODBC connection to the same
// database) it fails when it costs more than 1.5 times the bare statements on that connection
// (the median of pairs of runs taken in turn, bench::PairedRatio); a re-pricing's own time is
// shown beside.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/sql/transaction.h"
#include "runtime/transaction_paths.h"
#include "support/database.h"
#include "waybills/charge_computation.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// the statement path's allowance over bare statements on the same connection
constexpr double kGoalRatio = 1.5;
// re-pricings per run of a side, taken in pairs with the bare statements
constexpr int kRepricings = 200;
constexpr int kPairs = 9;

// The waybill row as the form holds it after the clerk typed the weight.
class MapRow : public ChargeRow
{
public:
    MapRow()
    {
        m_items[QStringLiteral("pais")] = rt::Value(QStringLiteral("840"));
        m_items[QStringLiteral("ciudad")] = rt::Value(rt::Decimal(2));
        m_items[QStringLiteral("tipo")] = rt::Value(rt::Decimal(2));
        m_items[QStringLiteral("peso")] = rt::Value(rt::Decimal("23.3"));
        m_items[QStringLiteral("tipo_servicio")] = rt::Value(QStringLiteral("E"));
        m_items[QStringLiteral("fuel_porc")] = rt::Value(rt::Decimal("14.5"));
        m_items[QStringLiteral("seguro_op")] = rt::Value(QStringLiteral("S"));
        m_items[QStringLiteral("vdeclarado")] = rt::Value(rt::Decimal(1000));
        m_items[QStringLiteral("seguroporc")] = rt::Value(rt::Decimal("1.5"));
    }
    rt::Value item(const QString &column) const override
    {
        const auto found = m_items.find(column);
        return found == m_items.end() ? rt::Value::null(rt::ValueType::String) : found->second;
    }
    void setItem(const QString &column, const rt::Value &value) override { m_items[column] = value; }

private:
    std::map<QString, rt::Value> m_items;
};

bool priceOnce(MapRow &row, rt::Transaction &tx)
{
    const ChargeOutcome outcome = computeCharges(row, tx);
    return outcome.priced && !outcome.frequencyMissing && !row.item(QStringLiteral("total")).isNull();
}

// The reading rules' statements, in the order the re-pricing sends them.
enum BareStatement { CityZone, CountryZone, Tariff, TariffTop, Excess };
std::vector<const char *> bareTexts()
{
    return {
        "select zona from destinos_ciudad_exportacion where ciudad = ? and pais = ? order by zona limit 1",
        "select zona from destinos_pais_exportacion where pais = ? and todas = 'S' order by zona limit 1",
        "select precio from tarifas_exportacion where zona = ? and peso = ? and tipo = ?",
        "select max ( peso ) , max ( precio ) from tarifas_exportacion where zona = ? and tipo = ?",
        "select adicional , frecuencia from excedentes_exportacion where zona = ? and tipo = ?",
    };
}

bool bareOnce(bench::BareStatements *statements)
{
    bool found = false;
    int zoneStatement = CityZone;
    bool ok = statements->run(zoneStatement, {2, QStringLiteral("840")}, &found);
    if (ok && !found) {
        zoneStatement = CountryZone;
        ok = statements->run(zoneStatement, {QStringLiteral("840")}, &found);
    }
    const int zona = found ? statements->query(zoneStatement).value(0).toInt() : 0;
    ok = ok && statements->run(Tariff, {zona, 23.5, 2}, &found);
    if (ok && !found)
        ok = statements->run(TariffTop, {zona, 2}, &found) && statements->run(Excess, {zona, 2}, &found);
    return ok;
}

// kRepricings of one side, on the wall clock.
double repeated(const std::function<bool()> &once)
{
    return bench::timeRepeated(bench::Clock::Wall, kRepricings, once);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<intl::test::ScratchDatabase> scratch = bench::start(argc, argv, QStringLiteral("intl_demo_template"));
    if (!scratch)
        return 2;
    const std::pair<const char *, transaction_test::Path> paths[] = {{"Native", transaction_test::Path::Native},
                                                                       {"Odbc", transaction_test::Path::Odbc}};
    std::vector<std::unique_ptr<rt::Transaction>> transactions;
    std::vector<std::unique_ptr<bench::BareStatements>> bareStatements;
    std::vector<bench::PairedRatio> pricings(std::size(paths));
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        const auto &[label, path] = paths[i];
        auto tx = std::make_unique<rt::Transaction>();
        transaction_test::configureAdmin(*tx, path, scratch->name());
        MapRow warmUp;
        if (tx->connect() != 0 || !computeCharges(warmUp, *tx).priced)
            return bench::setupFailed(QString::fromLatin1(label) + QStringLiteral(": ") + tx->sqlerrtext());
        bareStatements.push_back(std::make_unique<bench::BareStatements>(tx->database(), bareTexts()));
        bench::BareStatements *statements = bareStatements.back().get();
        rt::Transaction *t = tx.get();
        bench::registerPairs(
            std::string("WaybillPricing/ThroughForm_vs_Bare/") + label, pricings[i],
            [t] {
                MapRow row;
                const double ms = repeated([&row, t] { return priceOnce(row, *t); });
                t->commit();
                return ms;
            },
            [statements] { return repeated([statements] { return bareOnce(statements); }); }, kPairs);
        transactions.push_back(std::move(tx));
    }
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bench::Goals goals;
    const auto perRepricing = [](double runMs) { return runMs >= 0 ? runMs / kRepricings : runMs; };
    const QString measures[] = {QStringLiteral("un recálculo de la guía, driver nativo"),
                                QStringLiteral("un recálculo de la guía por ODBC")};
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        goals.shown(measures[i], perRepricing(pricings[i].measuredMs()), QStringLiteral("ms"));
        // the baseline shown in milliseconds a re-pricing
        goals.ratioAtMost(measures[i] + QStringLiteral(" / sentencias directas"), pricings[i], kGoalRatio,
                          bench::Baseline{perRepricing(pricings[i].referenceMs()), QStringLiteral("ms")});
    }
    bareStatements.clear();
    transactions.clear();
    return goals.exitStatus();
}
