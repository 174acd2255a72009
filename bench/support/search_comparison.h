#pragma once

#include "bench/support/server_plan.h"
#include "runtime/datastore/dataobject.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace bench {

class Goals;

// One side of a search comparison: a query taking the searched text as $1, and what the
// connection runs around each execution (the baseline's planner settings, for instance; empty for
// nothing). `firstScreen`, where given, is the statement of the query's first screen read apart,
// which the program reads alone (firstScreenApart()).
struct SearchSide
{
    QString label;
    QString statement;
    QString before;
    QString after;
    QString firstScreen = {};
};

// A browse's statements as the program sends them, as a side to time: the whole list, and its
// first screen as the program reads it, apart, both under the office staff's role (the test
// command's staff login), whose rights the program searches with. `arguments` gives what each of
// the data object's arguments (":texto") stands as: "$1" for the searched text, or an SQL literal.
SearchSide programSide(const QString &label, const rt::DataObject &object,
                       const std::vector<std::pair<QString, QString>> &arguments);
// Prints the plan of `side`'s first screen for the text, under the side's role, as it is timed.
void printFirstScreenPlan(QSqlDatabase &db, const SearchSide &side, const QString &text);

// The two bare ways to a list's first screen, plain statements through libpq over the same rows:
// walking the list's order until a screen of matches, and reading every match and sorting them.
// Which is cheaper depends on the data (where in the order the matches lie, how many there are);
// a browse's first screen is judged against the cheaper of the two, measured in the same run.
struct BareWays
{
    SearchSide walk;
    SearchSide readAll;
};

// The bare ways of one plain statement (the text as $1, in the list's order): the planner kept to
// walking an order, no bitmap scan nor sort, or kept from it, no index scan.
BareWays bareWaysOf(const QString &plainStatement);

// A first screen meets its goal at most kFirstScreenRatio times the cheaper bare way to it plus
// kFirstScreenSlackMs: the slack covers what any way pays whatever the data (planning, the
// cursor's start), which a ratio of two screens of a few milliseconds would magnify.
inline constexpr double kFirstScreenRatio = 2.0;
inline constexpr double kFirstScreenSlackMs = 5.0;

// The goal of a first screen whose cheaper bare way took cheaperBareMs in the same run.
double firstScreenLimitMs(double cheaperBareMs);
// The goal of a first screen whose bare ways took walkMs and readAllMs in the same run.
double firstScreenLimitMs(double walkMs, double readAllMs);

// One side's first screen of `rows` rows on the server (firstScreen()), its settings around it.
ServerRun timedFirstScreen(QSqlDatabase &db, const SearchSide &side, const QString &text, int rows);

// Checks a first screen's mean figureMs at most firstScreenLimitMs() of its bare ways' means,
// paintMs added to each when the figure holds the paint of the screen too (the bare paint of the
// same rows). A bare way left out by a filter (NaN) leaves the goal unjudged; one that failed
// (negative) misses it.
void judgeFirstScreen(Goals &goals, const QString &measure, double figureMs, double walkMs, double readAllMs,
                      double paintMs = 0);

// The machine's load now (the one-minute average) and its cores, as a run's figures are read with.
QString machineLoad();

// Times every text on the server as the browse reads it, from a cursor, `iterations` times each:
// on the measured side its first screen of `firstRows` rows (the server's planning and execution up
// to the last row of the screen) and apart from it the whole answer through the same cursor plan;
// the first screen of each bare way likewise. The ways take turns, one run of each in a round and
// the first of a round changing from round to round, so that a pause of the machine falls on every
// way alike rather than on the runs of one. Then prints a table of the mean times with the
// machine's load, and checks the goals: every text's first screen on the measured side at most
// firstScreenLimitMs() of its bare ways' (the absolute times are the figures a user on this
// machine meets), and an index in every plan of the measured side when `indexRequired`. The whole
// answer is reported only.
void runSearchComparison(QSqlDatabase &db, Goals &goals, const QString &title, const QStringList &texts,
                         const SearchSide &measured, const BareWays &bare, bool indexRequired, int iterations,
                         int firstRows);

// The server's plan of a first screen rests on its statistics, gathered from a sample of the
// table's rows: a plan that suits one sample may walk a whole table under another. Gathers the
// statistics of `table` afresh `samples` times and after each times every text's first screen on
// the server as the browse reads it and by each bare way, in turn, `iterations` times; prints each
// sample's means per text and checks every text at its slowest sample (the one farthest over its
// goal): at most firstScreenLimitMs() of that sample's bare ways.
void firstScreensOverSamples(QSqlDatabase &db, Goals &goals, const QString &title, const QString &table,
                             const SearchSide &measured, const BareWays &bare, const QStringList &texts, int samples,
                             int iterations, int firstRows);

} // namespace bench
