#pragma once
// The references of the filter measures, over rows held in plain vectors, the rows that pass and
// the rest kept apart by row number as a filter splits a store's rows:
//   - the filter's expression parsed once and evaluated on each row: the store's filter without
//     the store (what a goal judges the store's Filter against);
//   - the same test written as plain code (a text's start compared without regard to case, a
//     number compared): what evaluating the expression costs, shown.
#include "bench/support/paired_ratio.h"
#include "runtime/expr/expression.h"
#include "support/memory_row_context.h"

#include <QString>
#include <QStringView>

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

struct SplitRows
{
    std::vector<int> passing;
    std::vector<int> filteredOut;
};

// Rows `first` to `last` split by `passes(row)`.
template <typename Passes>
SplitRows splitRows(int first, int last, Passes passes)
{
    SplitRows split;
    for (int row = first; row <= last; ++row)
        (passes(row) ? split.passing : split.filteredOut).push_back(row);
    return split;
}

// Milliseconds of the thread's CPU one split of `rows` by `passes` takes; -1 when none passes.
template <typename Passes>
double timeSplit(int first, int last, Passes passes)
{
    return timeMs(Clock::ThreadCpu, [&] {
        const SplitRows split = splitRows(first, last, passes);
        benchmark::DoNotOptimize(split.passing.data());
        return !split.passing.empty();
    });
}

// One split of `rows` (rows 1 to rowCount) by `expression`, parsed once beforehand.
inline double expressionLoopRun(const rt::expr::Expression &expression, const intl::test::MemoryRowContext &rows)
{
    return timeSplit(1, rows.rowCount(), [&](int row) { return expression.isTrueFor(rows, row); });
}

// upper(text) like 'PREFIX%' for an upper-case prefix, as plain code writes it: nothing made per row.
inline bool upperStartsWith(const QString &text, QStringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace bench
