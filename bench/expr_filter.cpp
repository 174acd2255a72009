// The type-ahead search of the browse windows: a data store's Filter over 100,000 rows it holds,
// for a common prefix (a quarter of the rows pass), a rare one and a test of two columns, at most
// 1.5 times the same expression parsed once and evaluated on each of the same rows held in plain
// vectors, the rows that pass and the rest kept apart (bench/support/bare_filter.h): the store
// adds at most half to evaluating its filter. The median of pairs of runs taken in turn
// (bench::PairedRatio), both sides in the thread's CPU time. The store's own time is shown
// beside, and the same test written as plain code, which is what the expression's evaluation
// costs over it. The program exits non-zero when a goal is missed.
#include "bench/support/bench_run.h"
#include "bench/support/bare_filter.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datastore/datastore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int rowCount = 100000;
constexpr double kGoalRatio = 1.5;
constexpr int kPairs = 11;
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

// Each filter, and the same test written as plain code over the rows' plain vectors.
struct FilterCase
{
    const char *expression;
    std::function<bool(int row)> plainTest;   // rows from 0
};

struct PlainRows
{
    std::vector<std::int32_t> moneda;
    std::vector<QString> descripcion;
};

const PlainRows &plainRows()
{
    static const PlainRows rows = [] {
        PlainRows r;
        for (int i = 0; i < rowCount; ++i) {
            r.moneda.push_back(i + 1);
            r.descripcion.push_back(nameOf(i));
        }
        return r;
    }();
    return rows;
}

const std::vector<FilterCase> &filterCases()
{
    static const PlainRows &rows = plainRows();
    static const std::vector<FilterCase> cases = {
        // a common prefix: a quarter pass
        {"upper(descripcion) like 'AR%'",
         [](int row) { return bench::upperStartsWith(rows.descripcion[std::size_t(row)], u"AR"); }},
        // a rare one
        {"upper(descripcion) like 'YEN 99%'",
         [](int row) { return bench::upperStartsWith(rows.descripcion[std::size_t(row)], u"YEN 99"); }},
        // two columns
        {"(upper(descripcion) like 'AR%') and (moneda > 50000)",
         [](int row) {
             return bench::upperStartsWith(rows.descripcion[std::size_t(row)], u"AR")
                 && rows.moneda[std::size_t(row)] > 50000;
         }},
    };
    return cases;
}

// The store's filter from every row shown, then every row shown again off the clock.
double storeFilterRun(const char *expression)
{
    rt::DataStore &ds = currencyStore();
    ds.SetFilter(QString::fromUtf8(expression));
    const double ms = bench::timeMs(bench::Clock::ThreadCpu, [&ds] { return ds.Filter() == 1; });
    ds.SetFilter(QString());
    ds.Filter();
    return ms;
}

std::vector<bench::PairedRatio> &filterRatios()
{
    static std::vector<bench::PairedRatio> ratios(filterCases().size());
    return ratios;
}

// The same test as plain code, shown: what evaluating the expression costs.
void plainCode(benchmark::State &state)
{
    const FilterCase &filter = filterCases()[std::size_t(state.range(0))];
    for (auto _ : state)
        state.SetIterationTime(bench::timeSplit(0, rowCount - 1, filter.plainTest) / 1000.0);
}

// The goals against the pairs' figures; the program's exit status.
int checkGoals(const bench::RecordingReporter &runs)
{
    bench::Goals goals;
    std::printf("\n");
    for (std::size_t i = 0; i < filterCases().size(); ++i) {
        const QString filter = QStringLiteral("Filter %1").arg(QString::fromUtf8(filterCases()[i].expression));
        goals.shown(filter + QStringLiteral(" (CPU)"), filterRatios()[i].measuredMs(), QStringLiteral("ms"),
                    bench::Baseline{runs.time("plainCode/" + std::to_string(i) + "/manual_time"),
                                    QStringLiteral("ms en C++ directo")});
        goals.ratioAtMost(filter + QStringLiteral(" / la expresión sobre las filas (CPU)"), filterRatios()[i],
                          kGoalRatio);
    }
    return goals.exitStatus();
}

} // namespace

BENCHMARK(plainCode)->Unit(benchmark::kMillisecond)->DenseRange(0, 2)->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (std::size_t i = 0; i < filterCases().size(); ++i) {
        const FilterCase &filter = filterCases()[i];
        const auto expression = rt::expr::parse(QString::fromUtf8(filter.expression), nullptr, &currencyRows());
        if (!expression)
            return bench::setupFailed(QStringLiteral("malformed filter %1").arg(QString::fromUtf8(filter.expression)));
        bench::registerPairs("dataStoreFilter_vs_expression/" + std::to_string(i), filterRatios()[i],
                             [&filter] { return storeFilterRun(filter.expression); },
                             [expression] { return bench::expressionLoopRun(*expression, currencyRows()); }, kPairs);
    }
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int status = checkGoals(reporter);
    benchmark::Shutdown();
    return status;
}
