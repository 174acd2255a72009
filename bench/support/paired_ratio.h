#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The fewest pairs of runs a ratio is judged on.
inline constexpr int kMinPairs = 5;

// What a side's run is timed by: the wall clock, the whole process's CPU (every thread the
// runtime uses, without the server's share that a loaded machine makes vary) or the calling
// thread's CPU.
enum class Clock { Wall, ProcessCpu, ThreadCpu };

// Milliseconds `work` took on `clock`; -1 when it says it failed (returns false).
double timeMs(Clock clock, const std::function<bool()> &work);
// Milliseconds `times` runs of `once` took on `clock`; -1 when one failed.
double timeRepeated(Clock clock, int times, const std::function<bool()> &once);

// One run of a side: its milliseconds, negative when it failed. What a run must not count (a
// reset, keys copied) it does before starting its clock.
using SideRun = std::function<double()>;

// A measured side against its reference, taken in pairs of runs one right after the other
// (measured, reference, measured, reference, ...) so that the machine's load and drift fall on
// both alike. Judged on the median of the pairs' ratios, shown with their spread.
class PairedRatio
{
public:
    void clear();
    void add(double measuredMs, double referenceMs);
    void fail() { m_failed = true; }

    int pairs() const { return int(m_ratios.size()); }
    // Pair i's runs and ratio.
    double measuredAt(int i) const { return m_measuredMs[std::size_t(i)]; }
    double referenceAt(int i) const { return m_referenceMs[std::size_t(i)]; }
    double ratioAt(int i) const { return m_ratios[std::size_t(i)]; }
    // The median of the pairs' ratios: unmeasured() when no pair ran, -1 when a run failed.
    double median() const;
    // The lowest and highest ratio of a pair.
    double lowest() const;
    double highest() const;
    // The median of each side's runs.
    double measuredMs() const;
    double referenceMs() const;

private:
    double figure(double value) const;

    std::vector<double> m_measuredMs;
    std::vector<double> m_referenceMs;
    std::vector<double> m_ratios;
    bool m_failed = false;
};

// Registers the Google Benchmark run `name` (so that --benchmark_filter selects it), which runs
// each side once to warm both alike and then `pairs` pairs into `ratio`, one pair per iteration
// timed as the measured side. Prints each pair's ratio. `ratio` must outlive the run.
void registerPairs(const std::string &name, PairedRatio &ratio, SideRun measured, SideRun reference,
                   int pairs = kMinPairs);

} // namespace bench
