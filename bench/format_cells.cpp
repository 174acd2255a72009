// Cost of showing one cell: grids format every visible cell on each paint, and the column
// auto-size formats every row of a column.
#include "runtime/value/builtins.h"
#include "runtime/format/format.h"

#include <benchmark/benchmark.h>

namespace {

// Each benchmark builds its inputs before the timed loop, so the time measured is that of the
// format, parse or conversion call alone. DoNotOptimize keeps the compiler from dropping results
// that nothing reads.
void formatMoney(benchmark::State &state)
{
    const rt::Mask mask(QStringLiteral("###,##0.00"), rt::ValueType::Decimal);
    const rt::Value amount(rt::Decimal("1234567.891"));
    for (auto _ : state)
        benchmark::DoNotOptimize(mask.format(amount));
}
BENCHMARK(formatMoney);

void formatMoneyByPattern(benchmark::State &state)
{
    // The same amount as in formatMoney, so the gap between the two results is the cost of passing
    // the pattern as text on each call instead of using a ready Mask.
    const rt::Value amount(rt::Decimal("1234567.891"));
    const QString pattern = QStringLiteral("###,##0.00");
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::format(amount, pattern));
}
BENCHMARK(formatMoneyByPattern);

void formatDate(benchmark::State &state)
{
    // 29 February needs a leap year: with 2023 this QDate would be invalid and the loop would time
    // a different case.
    const rt::Value day(QDate(2024, 2, 29));
    const QString pattern = QStringLiteral("dd/mm/yyyy");
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::format(day, pattern));
}
BENCHMARK(formatDate);

void parseTypedDate(benchmark::State &state)
{
    const rt::Mask mask(QStringLiteral("dd/mm/yyyy"), rt::ValueType::Date);
    const QString typed = QStringLiteral("29/02/2024");
    for (auto _ : state)
        benchmark::DoNotOptimize(mask.parse(typed));
}
BENCHMARK(parseTypedDate);

void plainString(benchmark::State &state)
{
    // A double converted with no mask or pattern.
    const rt::Value weight(12.345);
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::String(weight));
}
BENCHMARK(plainString);

} // namespace

BENCHMARK_MAIN();
