// The type-ahead search of the browse windows: a data store's Filter over 100,000 rows it holds
// must take under 50 ms, for a common prefix (many rows pass) and a rare one. Beside it, the bare
// expression evaluated over the same rows held in plain arrays, as the reference. The program
// exits non-zero when a goal is missed.
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "runtime/datastore/datastore.h"
#include "runtime/expr/expression.h"
#include "support/memory_row_context.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int rowCount = 100000;
const char *const kNames[] = {"Argentina peso", "Dolar americano", "arancel", "Euro", "Real brasileño",
                              "ARS cuenta corriente", "Peso uruguayo", "Yen"};

QString nameOf(int i)
{
    return QString::fromUtf8(kNames[i % 8]) + QLatin1Char(' ') + QString::number(i);
}

const intl::test::MemoryRowContext &currencyRows()
{
    static const intl::test::MemoryRowContext rows = [] {
        intl::test::MemoryRowContext r({"moneda", "descripcion"});
        r.reserveRows(rowCount);
        for (int i = 0; i < rowCount; ++i)
            r.addRow({rt::Value(std::int32_t(i + 1)), rt::Value(nameOf(i))});
        return r;
    }();
    return rows;
}

rt::DataStore &currencyStore()
{
    static rt::DataStore *store = [] {
        rt::DataObjectBuilder b(QStringLiteral("bench_monedas"), rt::Presentation::Grid);
        b.column(QStringLiteral("moneda"), QStringLiteral("long"));
        b.column(QStringLiteral("descripcion"), QStringLiteral("char(40)"));
        rt::registerDataObject(b.build());
        auto *ds = new rt::DataStore(QStringLiteral("bench_monedas"));
        for (int i = 0; i < rowCount; ++i) {
            const long r = ds->InsertRow(0);
            ds->SetItem(r, QStringLiteral("moneda"), std::int32_t(i + 1));
            ds->SetItem(r, QStringLiteral("descripcion"), nameOf(i));
        }
        return ds;
    }();
    return *store;
}

const char *const kFilters[] = {
    "upper(descripcion) like 'AR%'",                              // a common prefix: a quarter pass
    "upper(descripcion) like 'YEN 99%'",                          // a rare one
    "(upper(descripcion) like 'AR%') and (moneda > 50000)",       // two columns
};

void bareExpression(benchmark::State &state)
{
    const intl::test::MemoryRowContext &rows = currencyRows();
    const auto expression = rt::expr::parse(QString::fromUtf8(kFilters[state.range(0)]), nullptr, &rows);
    if (!expression) {
        state.SkipWithError("malformed filter");
        return;
    }
    int passing = 0;
    for (auto _ : state) {
        passing = 0;
        for (int row = 1; row <= rows.rowCount(); ++row)
            passing += expression->isTrueFor(rows, row) ? 1 : 0;
        benchmark::DoNotOptimize(passing);
    }
    state.counters["passing"] = passing;
}

void dataStoreFilter(benchmark::State &state)
{
    rt::DataStore &ds = currencyStore();
    long passing = 0;
    for (auto _ : state) {
        ds.SetFilter(QString::fromUtf8(kFilters[state.range(0)]));
        ds.Filter();
        state.PauseTiming();
        passing = ds.RowCount();
        ds.SetFilter(QString());
        ds.Filter();
        state.ResumeTiming();
    }
    state.counters["passing"] = double(passing);
}

// The goals against the runs' times; the program's exit status.
int checkGoals(const bench::RecordingReporter &runs)
{
    bench::Goals goals;
    std::printf("\n");
    for (int i = 0; i < int(std::size(kFilters)); ++i) {
        goals.under(QStringLiteral("Filter %1").arg(QString::fromUtf8(kFilters[i])),
                    runs.time("dataStoreFilter/" + std::to_string(i)), 50, QStringLiteral("ms"),
                    bench::Baseline{runs.time("bareExpression/" + std::to_string(i)), QStringLiteral("ms")});
    }
    return goals.exitStatus();
}

} // namespace

BENCHMARK(bareExpression)->Unit(benchmark::kMillisecond)->DenseRange(0, 2);
BENCHMARK(dataStoreFilter)->Unit(benchmark::kMillisecond)->DenseRange(0, 2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int status = checkGoals(reporter);
    benchmark::Shutdown();
    return status;
}
