/*
 * Compares the time a browse takes to its first screen with two plain ways of reading the same
 * rows, and turns the means into goals. A SearchSide carries its statement and the settings to run
 * around it; timedFirstScreen() applies those, times the screen and undoes them, leaving the
 * session ready for the next side. The two drivers rotate the sides inside each round, collect
 * means and errors per text, print a table and hand the means to judgeFirstScreen(). One compares
 * on the statistics as they stand, the other repeats the comparison after each of several ANALYZE
 * runs.
 */
#include "bench/support/search_comparison.h"

#include "bench/support/goals.h"
#include "bench/support/server_plan.h"

#include "support/database.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {

// Sums for one side and one text; the means are worked out on reading and are 0 while nothing has
// run.
struct Figures
{
    double firstTotalMs = 0;
    double wholeTotalMs = 0;
    // Counts successful first screens, and is the divisor of both means.
    int runs = 0;
    // Starts true because each whole-answer plan is combined with it by a logical and: a single
    // plan without an index turns it false for good.
    bool usesIndex = true;
    double firstMs() const { return runs ? firstTotalMs / runs : 0; }
    double wholeMs() const { return runs ? wholeTotalMs / runs : 0; }
};

// The way that runs `turn`th in round `round` of `ways`: each round starts with the next way, so
// that none always runs first, after the pause between two texts or the whole answer of a round.
std::size_t wayInTurn(int round, std::size_t turn, std::size_t ways)
{
    // With three ways, round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1.
    return (turn + std::size_t(round)) % ways;
}

// The paint is mentioned only when it is above 0, so a goal on server time alone reads without it.
QString bareWaysText(double walkMs, double readAllMs, double paintMs)
{
    const QString ways
        = QStringLiteral("recorrido %1, lectura de todas %2").arg(walkMs, 0, 'f', 2).arg(readAllMs, 0, 'f', 2);
    return paintMs > 0 ? QStringLiteral("ms (la más barata: %1; más pintar %2)").arg(ways).arg(paintMs, 0, 'f', 2)
                       : QStringLiteral("ms (la más barata: %1)").arg(ways);
}

} // namespace

SearchSide programSide(const QString &label, const rt::DataObject &object,
                       const std::vector<std::pair<QString, QString>> &arguments)
{
    // The replacement is textual and in the order given, so a name that begins another one (":a"
    // and ":ab") has to come after the longer.
    const auto withArguments = [&](QString sql) {
        for (const auto &[name, value] : arguments)
            sql.replace(name, value);
        return sql;
    };
    // as the office staff search, whose rights are not the owner's (an index's statistics, for one)
    const QString staff = intl::test::PgServer::fromEnvironment().staffUser;
    // With no staff user configured both statements stay empty, and the side runs under the
    // connection's own role.
    const QString asStaff = staff.isEmpty() ? QString() : QStringLiteral("SET ROLE \"%1\"").arg(staff);
    const QString asOwner = staff.isEmpty() ? QString() : QStringLiteral("RESET ROLE");
    return {label, withArguments(object.select), asStaff, asOwner, withArguments(object.firstScreenSelect)};
}

// The role has to be set before the plan is made and put back afterwards, or later statements on
// this connection would keep running as staff.
void printFirstScreenPlan(QSqlDatabase &db, const SearchSide &side, const QString &text)
{
    QSqlQuery around(db);
    if (!side.before.isEmpty())
        around.exec(side.before);
    printCursorPlan(db, side.firstScreen, text);
    if (!side.after.isEmpty())
        around.exec(side.after);
}

// Both sides share one statement and differ only in planner switches. The switches steer the
// planner away from a kind of node rather than forbid it, so a way can still use one when no other
// plan exists. Each RESET names the same switches as its SET, which keeps one way's settings from
// leaking into the next side timed on the connection.
BareWays bareWaysOf(const QString &plainStatement)
{
    return {{QStringLiteral("walk"), plainStatement, QStringLiteral("SET enable_bitmapscan = off; SET enable_sort = off"),
             QStringLiteral("RESET enable_bitmapscan; RESET enable_sort")},
            {QStringLiteral("read all"), plainStatement,
             QStringLiteral("SET enable_indexscan = off; SET enable_indexonlyscan = off"),
             QStringLiteral("RESET enable_indexscan; RESET enable_indexonlyscan")}};
}

// A cheaper way of 10 ms gives 2 * 10 + 5 = 25 ms; one of 3.456 ms gives 11.912, rounded to 11.91.
double firstScreenLimitMs(double cheaperBareMs)
{
    // to the hundredth, as the goal is printed
    return std::round((kFirstScreenRatio * cheaperBareMs + kFirstScreenSlackMs) * 100) / 100;
}

double firstScreenLimitMs(double walkMs, double readAllMs)
{
    return firstScreenLimitMs(std::min(walkMs, readAllMs));
}

// A side with a separate first-screen statement is timed on that one, otherwise the full statement
// is read for its first rows. The settings are undone even when the timing failed, since the error
// travels in the returned value and not by an early return.
ServerRun timedFirstScreen(QSqlDatabase &db, const SearchSide &side, const QString &text, int rows)
{
    QSqlQuery around(db);
    if (!side.before.isEmpty())
        around.exec(side.before);
    const ServerRun first = side.firstScreen.isEmpty() ? firstScreen(db, side.statement, text, rows)
                                                       : firstScreenApart(db, side.firstScreen, text, rows);
    if (!side.after.isEmpty())
        around.exec(side.after);
    return first;
}

void judgeFirstScreen(Goals &goals, const QString &measure, double figureMs, double walkMs, double readAllMs,
                      double paintMs)
{
    // A NaN in any of the three inputs is passed on to the figure itself, because the limit below
    // can only tell a usable value from -1.
    if (std::isnan(walkMs) || std::isnan(readAllMs) || std::isnan(paintMs))
        figureMs = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a missing way and a failed one both leave this false, and
    // the limit and the baseline become -1.
    const bool taken = walkMs >= 0 && readAllMs >= 0 && paintMs >= 0;
    // The paint is added before the limit is worked out, so the ratio applies to it too: a walk of
    // 12, a read of 8 and a paint of 3 give 11 ms and a limit of 2 * 11 + 5 = 27.
    const double cheaperMs = std::min(walkMs, readAllMs) + paintMs;
    goals.atMost(measure, figureMs, taken ? firstScreenLimitMs(cheaperMs) : -1, QStringLiteral("ms"),
                 Baseline {taken ? cheaperMs : -1, bareWaysText(walkMs, readAllMs, paintMs)});
}

QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    const QString load = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0)
                                                        : QStringLiteral("?");
    return QStringLiteral("load %1, %2 cores").arg(load).arg(QThread::idealThreadCount());
}

// Results are keyed by the side's label, so the three labels must differ or their sums would run
// together.
void runSearchComparison(QSqlDatabase &db, Goals &goals, const QString &title, const QStringList &texts,
                         const SearchSide &measured, const BareWays &bare, bool indexRequired, int iterations,
                         int firstRows)
{
    // Read before the warming, so that the table can show the load on both ends of the work.
    const QString loadBefore = machineLoad();
    // Every way to every text once, untimed: the pages they read come into the server's memory, as
    // on a server at work, rather than being paid by whichever way is timed first.
    for (const QString &text : texts) {
        // The results are dropped here; errors are recorded by the timed rounds, which run the
        // same statements.
        for (const SearchSide *side : {&measured, &bare.walk, &bare.readAll})
            timedFirstScreen(db, *side, text, firstRows);
    }
    // side label -> text -> figures
    std::map<QString, std::map<QString, Figures>> results;
    std::map<QString, QString> failures;   // text -> the error of a run that failed
    const std::vector<const SearchSide *> sides = {&measured, &bare.walk, &bare.readAll};
    for (const QString &text : texts) {
        for (int run = 0; run < iterations; ++run) {
            for (std::size_t turn = 0; turn < sides.size(); ++turn) {
                const SearchSide &side = *sides[wayInTurn(run, turn, sides.size())];
                const ServerRun first = timedFirstScreen(db, side, text, firstRows);
                if (!first.error.isEmpty()) {
                    // Keeps the latest error of a text. A failed run adds nothing to the sums, and
                    // the other ways still take their turn.
                    failures[text] = first.error;
                    continue;
                }
                Figures &figures = results[side.label][text];
                figures.firstTotalMs += first.ms;
                ++figures.runs;
            }
            // the whole answer after the round, reported only: it reads every match into memory,
            // and the way that opens the next round changes, so no way alone finds them there
            QSqlQuery around(db);
            if (!measured.before.isEmpty())
                around.exec(measured.before);
            // Runs the side's full statement even when its first screen is read by a separate one.
            // This is also where the index check gets its plans, as a timed first screen returns
            // no plan.
            const ServerRun whole = wholeThroughCursor(db, measured.statement, text);
            if (!measured.after.isEmpty())
                around.exec(measured.after);
            if (!whole.error.isEmpty()) {
                failures[text] = whole.error;
                continue;
            }
            Figures &figures = results[measured.label][text];
            figures.wholeTotalMs += whole.ms;
            figures.usesIndex = figures.usesIndex && whole.usesIndex;
        }
    }
    for (const auto &[text, failure] : failures)
        std::fprintf(stderr, "%s \"%s\": %s\n", qPrintable(title), qPrintable(text), qPrintable(failure));

    std::printf("\nserver ms, read from a cursor as the browse reads it (%s before, %s after)\n"
                "%-22s %14s %14s %14s %14s %10s  %s\n",
                qPrintable(loadBefore), qPrintable(machineLoad()), "text",
                qPrintable(QStringLiteral("%1 rows").arg(firstRows)), "all rows",
                qPrintable(bare.walk.label), qPrintable(bare.readAll.label), "goal", "index used");
    // Covers the texts that have at least one successful measured run.
    bool everyPlanIndexed = true;
    for (const QString &text : texts) {
        // Indexing the map creates zeroed figures for a text or side that never ran, and the
        // references stay valid because a std::map does not move its elements when others are
        // added.
        const Figures &m = results[measured.label][text];
        const Figures &w = results[bare.walk.label][text];
        const Figures &r = results[bare.readAll.label][text];
        // A text without a successful run gets no row in the table, but its goal is still judged
        // below.
        if (m.runs == 0)
            continue;
        everyPlanIndexed = everyPlanIndexed && m.usesIndex;
        std::printf("%-22s %14.2f %14.2f %14.2f %14.2f %10.2f  %s\n", qPrintable(text), m.firstMs(), m.wholeMs(),
                    w.firstMs(), r.firstMs(), firstScreenLimitMs(w.firstMs(), r.firstMs()), m.usesIndex ? "yes" : "no");
    }
    std::printf("\n");
    for (const QString &text : texts) {
        // a run that failed misses the goal
        const auto mean = [&](const SearchSide &side) {
            const Figures &figures = results[side.label][text];
            return failures.count(text) ? -1.0 : figures.runs ? figures.firstMs() : unmeasured();
        };
        judgeFirstScreen(goals, QStringLiteral("%1: primera pantalla en el servidor, \"%2\"").arg(title, text),
                         mean(measured), mean(bare.walk), mean(bare.readAll));
    }
    if (indexRequired)
        goals.holds(QStringLiteral("%1: cada plan lee por un índice (%2)").arg(title, measured.label), everyPlanIndexed);
}

// Each sample keeps its own bare times, because fresh statistics may change the plans of the bare
// ways as well; a screen is held against the limit of the sample it was timed in.
void firstScreensOverSamples(QSqlDatabase &db, Goals &goals, const QString &title, const QString &table,
                             const SearchSide &measured, const BareWays &bare, const QStringList &texts, int samples,
                             int iterations, int firstRows)
{
    struct Sample
    {
        double measuredMs;
        double walkMs;
        double readAllMs;
        // Negative when the goal is met. A screen of 30 ms against ways of 10 and 14 has a limit
        // of 25 and is 5 over.
        double overGoalMs() const { return measuredMs - firstScreenLimitMs(walkMs, readAllMs); }
    };
    std::map<QString, std::vector<Sample>> means;   // text -> one per sample
    std::map<QString, QString> failures;
    const QString loadBefore = machineLoad();
    for (int sample = 1; sample <= samples; ++sample) {
        QSqlQuery analyze(db);
        if (!analyze.exec(QStringLiteral("ANALYZE %1").arg(table))) {
            // The empty key stands for a failure that belongs to no single text. Stopping here
            // leaves the samples incomplete, and the check below then counts every text as failed.
            failures[QString()] = analyze.lastError().text();
            break;
        }
        for (const QString &text : texts) {
            Sample total {0, 0, 0};
            // in turn, the first way of a round changing, so that the load falls on every way alike
            const std::pair<const SearchSide *, double *> ways[] = {
                {&measured, &total.measuredMs}, {&bare.walk, &total.walkMs}, {&bare.readAll, &total.readAllMs}};
            for (int run = 0; run < iterations; ++run) {
                for (std::size_t turn = 0; turn < std::size(ways); ++turn) {
                    // Each entry pairs a side with the field of the total it adds to, so the
                    // rotation cannot credit a time to the wrong way.
                    const auto [side, ms] = ways[wayInTurn(run, turn, std::size(ways))];
                    const ServerRun first = timedFirstScreen(db, *side, text, firstRows);
                    if (!first.error.isEmpty())
                        failures[text] = first.error;
                    *ms += first.ms;
                }
            }
            // Dividing by all iterations holds only when none failed; a text with a failure has
            // its samples set aside below.
            means[text].push_back({total.measuredMs / iterations, total.walkMs / iterations, total.readAllMs / iterations});
        }
    }
    std::printf("\nfirst screen on the server after each fresh ANALYZE of %s, mean of %d runs, ms: "
                "the browse / its goal (%s before, %s after)\n%-22s",
                qPrintable(table), iterations, qPrintable(loadBefore), qPrintable(machineLoad()), "text");
    for (int sample = 1; sample <= samples; ++sample)
        std::printf(" %17s", qPrintable(QStringLiteral("sample %1").arg(sample)));
    std::printf("\n");
    for (const QString &text : texts) {
        std::printf("%-22s", qPrintable(text));
        for (const Sample &sample : means[text])
            std::printf(" %8.2f / %6.2f", sample.measuredMs, firstScreenLimitMs(sample.walkMs, sample.readAllMs));
        std::printf("\n");
    }
    for (const auto &[text, failure] : failures)
        std::fprintf(stderr, "%s \"%s\": %s\n", qPrintable(title), qPrintable(text), qPrintable(failure));
    for (const QString &text : texts) {
        const std::vector<Sample> &taken = means[text];
        // A text is judged on its samples only if all of them were taken and neither it nor an
        // ANALYZE failed.
        const bool measuredAll = taken.size() == std::size_t(samples) && !failures.count(text) && !failures.count({});
        // The worst sample is the one farthest over its own limit, not the slowest: 30 ms against
        // 25 is worse than 40 against 45. Without a full set the three values of -1 tell
        // judgeFirstScreen() that the runs failed. The number of samples must be at least 1, as an
        // empty list has no largest element.
        const Sample worst = measuredAll ? *std::max_element(taken.begin(), taken.end(),
                                                             [](const Sample &a, const Sample &b) {
                                                                 return a.overGoalMs() < b.overGoalMs();
                                                             })
                                         : Sample {-1, -1, -1};
        judgeFirstScreen(goals,
                         QStringLiteral("%1: primera pantalla en el servidor, \"%2\", la más lenta de %3 muestras de ANALYZE")
                             .arg(title, text)
                             .arg(samples),
                         worst.measuredMs, worst.walkMs, worst.readAllMs);
    }
}

} // namespace bench
