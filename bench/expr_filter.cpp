// The type-ahead search of the browse windows: one filter over 100,000 rows held in memory must
// take well under 50 ms.
#include "runtime/expr/expression.h"
#include "support/memory_row_context.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int rowCount = 100000;

const intl::test::MemoryRowContext &currencyRows()
{
    static const intl::test::MemoryRowContext rows = [] {
        intl::test::MemoryRowContext r({"moneda", "descripcion"});
        r.reserveRows(rowCount);
        const char *names[] = {"Argentina peso", "Dolar americano", "arancel", "Euro", "Real brasileño",
                               "ARS cuenta corriente", "Peso uruguayo", "Yen"};
        for (int i = 0; i < rowCount; ++i) {
            r.addRow({rt::Value(std::int32_t(i + 1)),
                      rt::Value(QString::fromUtf8(names[i % 8]) + QLatin1Char(' ') + QString::number(i))});
        }
        return r;
    }();
    return rows;
}

void filterRows(benchmark::State &state, const char *filter)
{
    const intl::test::MemoryRowContext &rows = currencyRows();
    const auto expression = rt::expr::parse(QString::fromUtf8(filter), nullptr, &rows);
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
    state.counters["rows"] = rows.rowCount();
    state.counters["passing"] = passing;
}

void upperLikePrefix(benchmark::State &state)
{
    filterRows(state, "upper(descripcion) like 'AR%'");
}

void twoColumnSearch(benchmark::State &state)
{
    filterRows(state, "(upper(descripcion) like 'AR%') and (moneda > 50000)");
}

} // namespace

BENCHMARK(upperLikePrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(twoColumnSearch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
