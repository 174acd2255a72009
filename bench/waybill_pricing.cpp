// One re-pricing of a waybill after a field change, as the waybill form runs it (computeCharges
// over the form's row, every rate look-up through the reading rules on the shared transaction),
// beside the same statements with the same values sent bare through QSqlQuery objects prepared
// once on the same connection, over the demo's rate tables. The waybill takes the longest path:
// a city without a row of its own (the country's zone), a weight beyond the tariff (the excess
// step). Over the native driver it fails when one re-pricing takes 2 ms or more on average; over
// ODBC (the same work on an ODBC connection to the same database) when it costs more than 1.5
// times the bare statements on that connection.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one.

#include "runtime/sql/transaction.h"
#include "runtime/transaction_paths.h"
#include "support/database.h"
#include "waybills/charge_computation.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double kGoalMs = 2.0;
constexpr double kOdbcGoalRatio = 1.5;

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

void throughForm(benchmark::State &state, rt::Transaction *tx)
{
    MapRow row;
    for (auto _ : state) {
        const ChargeOutcome outcome = computeCharges(row, *tx);
        if (!outcome.priced || outcome.frequencyMissing || row.item(QStringLiteral("total")).isNull()) {
            state.SkipWithError("the waybill was not priced");
            return;
        }
    }
    tx->commit();
}

// The reading rules' statements, in the order the re-pricing sends them.
struct BareStatements
{
    enum { CityZone, CountryZone, Tariff, TariffTop, Excess };
    std::vector<QSqlQuery> queries;
    explicit BareStatements(const QSqlDatabase &db)
    {
        const char *const texts[] = {
            "select zona from destinos_ciudad_exportacion where ciudad = ? and pais = ? order by zona limit 1",
            "select zona from destinos_pais_exportacion where pais = ? and todas = 'S' order by zona limit 1",
            "select precio from tarifas_exportacion where zona = ? and peso = ? and tipo = ?",
            "select max ( peso ) , max ( precio ) from tarifas_exportacion where zona = ? and tipo = ?",
            "select adicional , frecuencia from excedentes_exportacion where zona = ? and tipo = ?",
        };
        for (const char *text : texts) {
            queries.emplace_back(db);
            queries.back().setForwardOnly(true);
            queries.back().prepare(QString::fromLatin1(text));
        }
    }
    // Executes one statement; false when it failed, else whether it found a row.
    bool run(int index, const QVariantList &binds, bool &found)
    {
        QSqlQuery &q = queries[std::size_t(index)];
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        if (!q.exec())
            return false;
        found = q.next();
        return true;
    }
};

void bare(benchmark::State &state, BareStatements *statements)
{
    for (auto _ : state) {
        bool found = false;
        int zoneStatement = BareStatements::CityZone;
        bool ok = statements->run(zoneStatement, {2, QStringLiteral("840")}, found);
        if (ok && !found) {
            zoneStatement = BareStatements::CountryZone;
            ok = statements->run(zoneStatement, {QStringLiteral("840")}, found);
        }
        const int zona = found ? statements->queries[std::size_t(zoneStatement)].value(0).toInt() : 0;
        ok = ok && statements->run(BareStatements::Tariff, {zona, 23.5, 2}, found);
        if (ok && !found)
            ok = statements->run(BareStatements::TariffTop, {zona, 2}, found)
                && statements->run(BareStatements::Excess, {zona, 2}, found);
        if (!ok) {
            state.SkipWithError("a statement failed");
            return;
        }
    }
}

struct Reporter : benchmark::ConsoleReporter
{
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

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
    const std::pair<const char *, transaction_test::Path> paths[] = {{"Native", transaction_test::Path::Native},
                                                                       {"Odbc", transaction_test::Path::Odbc}};
    std::vector<std::unique_ptr<rt::Transaction>> transactions;
    std::vector<std::unique_ptr<BareStatements>> bareStatements;
    for (const auto &[label, path] : paths) {
        auto tx = std::make_unique<rt::Transaction>();
        transaction_test::configureAdmin(*tx, path, scratch.name());
        MapRow warmUp;
        if (tx->connect() != 0 || !computeCharges(warmUp, *tx).priced) {
            std::fprintf(stderr, "setup (%s): %s\n", label, qPrintable(tx->sqlerrtext()));
            return 2;
        }
        bareStatements.push_back(std::make_unique<BareStatements>(tx->database()));
        benchmark::RegisterBenchmark((std::string("WaybillPricing/ThroughForm/") + label).c_str(), throughForm, tx.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("WaybillPricing/Bare/") + label).c_str(), bare, bareStatements.back().get())
            ->Unit(benchmark::kMillisecond);
        transactions.push_back(std::move(tx));
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    for (const auto &[label, path] : paths) {
        const double form = reporter.ms[std::string("WaybillPricing/ThroughForm/") + label];
        const double bareMs = reporter.ms[std::string("WaybillPricing/Bare/") + label];
        const double ratio = bareMs > 0 ? form / bareMs : 0;
        const bool odbc = path == transaction_test::Path::Odbc;
        if (odbc)
            std::printf("%s: one re-pricing: %.3f ms through the form's rules, %.3f ms bare, %.2f x (goal: at most %.1f x)\n",
                        label, form, bareMs, ratio, kOdbcGoalRatio);
        else
            std::printf("%s: one re-pricing: %.3f ms through the form's rules, %.3f ms bare, %.2f x (goal: under %.1f ms)\n",
                        label, form, bareMs, ratio, kGoalMs);
        const bool met = form > 0 && (odbc ? ratio <= kOdbcGoalRatio : form < kGoalMs);
        if (!met)
            status = 1;
    }
    bareStatements.clear();
    transactions.clear();
    return status;
}
