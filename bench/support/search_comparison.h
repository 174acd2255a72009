#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bench {

class Goals;

// One side of a search comparison: a query taking the searched text as $1, and what the
// connection runs around each execution (the baseline's planner settings, for instance; empty for
// nothing).
struct SearchSide
{
    QString label;
    QString statement;
    QString before;
    QString after;
};

// Times every text on both sides on the server as the browse reads it, from a cursor, `iterations`
// times each: its first screen of `firstRows` rows as Google Benchmark runs (manual time: the
// server's planning and execution up to the last row of the screen), and beside it the whole
// answer through the same cursor plan. Then prints a table of the mean times and whether the
// measured side's plans used an index, and checks the goals: every text's first screen on the
// measured side under goalMs on average (the baseline's beside it), and an index in every plan of
// the measured side. The whole answer is reported only.
void runSearchComparison(QSqlDatabase &db, Goals &goals, const QString &title, const QStringList &texts,
                         const SearchSide &measured, const SearchSide &baseline, double goalMs, int iterations,
                         int firstRows);

// The server's plan of a first screen rests on its statistics, gathered from a sample of the
// table's rows: a plan that suits one sample may walk a whole table under another. Gathers the
// statistics of `table` afresh `samples` times and after each times every text's first screen on
// the server as the browse reads it, `iterations` times; prints each sample's mean per text and
// checks that the slowest sample's mean of every text is under goalMs.
void firstScreensOverSamples(QSqlDatabase &db, Goals &goals, const QString &title, const QString &table,
                             const QString &statement, const QStringList &texts, int samples, int iterations,
                             double goalMs, int firstRows);

} // namespace bench
