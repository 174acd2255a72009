#pragma once

#include <QString>

#include <optional>

namespace bench {

class PairedRatio;

// The environment variable naming the file every goal checked is appended to, one tab-separated
// line each: program, measure, figure, unit, baseline, goal, result. ./scripts/bench sets it and
// prints the table of the whole run from it.
inline constexpr char kGoalsFileVariable[] = "INTL_BENCH_GOALS";

// What a figure is compared with, shown beside it (a ratio's reference time, for instance); left
// out when its value is negative or unmeasured().
struct Baseline
{
    double value;
    QString unit;
};

// The figure of a measure that did not run: not judged when a --benchmark_filter left its runs
// out, a missed goal otherwise (a run that failed, a run name that matches nothing).
double unmeasured();

// measured / baseline; unmeasured() when either did not run, -1 (missed) when either has no
// positive figure.
double ratio(double measured, double baseline);

// Every goal a program checks: each printed on one line (measure, figure, baseline when there is
// one, goal, "cumple" or "NO CUMPLE") and appended to the run's goal file. A negative figure is a
// figure that could not be taken, and misses its goal.
class Goals
{
public:
    // The figure at most `limit`.
    void atMost(const QString &measure, double figure, double limit, const QString &unit,
                std::optional<Baseline> baseline = {});
    // The figure under `limit`.
    void under(const QString &measure, double figure, double limit, const QString &unit,
               std::optional<Baseline> baseline = {});
    // The median of a paired ratio at most `limit`, shown with the pairs' spread; the baseline is
    // the reference's median run in ms unless another is given.
    void ratioAtMost(const QString &measure, const PairedRatio &pairs, double limit,
                     std::optional<Baseline> baseline = {});
    // A condition the figures rest on (an index read, every row arrived).
    void holds(const QString &measure, bool held);
    // A time as the user meets it on this machine, shown and not judged: the goal that judges it
    // is its ratio against a bare reference taken in the same run, which does not move with the
    // machine's speed.
    void shown(const QString &measure, double figure, const QString &unit, std::optional<Baseline> baseline = {});

    int missed() const { return m_missed; }
    // The program's exit status: 1 when a goal was missed.
    int exitStatus() const { return m_missed == 0 ? 0 : 1; }

private:
    void check(const QString &measure, double figure, const QString &unit, std::optional<Baseline> baseline,
               const QString &goal, bool met);
    void report(const QString &measure, const QString &figure, const QString &unit, const QString &baseline,
                const QString &goal, const QString &result);

    int m_missed = 0;
};

} // namespace bench
