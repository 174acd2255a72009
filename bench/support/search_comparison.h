#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bench {

// One side of a search comparison: a statement prepared on the connection, taking the searched
// text as its one parameter, and what the connection runs around each execution (the baseline's
// planner settings, for instance; empty for nothing).
struct SearchSide
{
    QString label;
    QString statement;
    QString before;
    QString after;
};

// Times every text on both sides on the server, `iterations` times each, as Google Benchmark
// runs (manual time: the server's planning and execution), then prints a table of the mean
// times and whether the measured side's plans used an index. True when every text of the
// measured side took under goalMs on average with an index in each plan.
bool runSearchComparison(QSqlDatabase &db, const QString &title, const QStringList &texts, const SearchSide &measured,
                         const SearchSide &baseline, double goalMs, int iterations);

} // namespace bench
