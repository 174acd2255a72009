/*
 * Times a measured side and a reference side alternately and reduces the pairs to medians and
 * extremes. A registered benchmark clears the PairedRatio it was given, warms both sides, then
 * adds one pair per iteration; the caller reads the figures from that same object afterwards. A
 * negative time stands for a failed run all the way through, and one failure makes each of the
 * summary figures -1.
 */
#include "bench/support/paired_ratio.h"

#include "bench/support/goals.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

double nowMs(Clock clock)
{
    const clockid_t id = clock == Clock::Wall ? CLOCK_MONOTONIC
        : clock == Clock::ProcessCpu          ? CLOCK_PROCESS_CPUTIME_ID
                                              : CLOCK_THREAD_CPUTIME_ID;
    timespec now{};
    clock_gettime(id, &now);
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000 ns give 2000.5.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Takes its own copy, because sorting the stored runs would break the match of measured, reference
// and ratio by index. The values must not be empty. 3, 1, 2 give 2; 4, 1, 3, 2 give (2 + 3) / 2 =
// 2.5.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

} // namespace

double timeMs(Clock clock, const std::function<bool()> &work)
{
    const double start = nowMs(clock);
    const bool done = work();
    const double elapsed = nowMs(clock) - start;
    return done ? elapsed : -1.0;
}

// The whole loop is timed as one run, so the result is the total and not the mean. The first
// failure stops the loop.
double timeRepeated(Clock clock, int times, const std::function<bool()> &once)
{
    return timeMs(clock, [times, &once] {
        for (int i = 0; i < times; ++i) {
            if (!once())
                return false;
        }
        return true;
    });
}

void PairedRatio::clear()
{
    *this = PairedRatio();
}

// The three vectors grow together, which is what lets one index serve measuredAt(), referenceAt()
// and ratioAt().
void PairedRatio::add(double measuredMs, double referenceMs)
{
    m_measuredMs.push_back(measuredMs);
    m_referenceMs.push_back(referenceMs);
    m_ratios.push_back(ratio(measuredMs, referenceMs));
}

// A failure outranks the pairs already gathered, and having no pairs outranks the value. Callers
// therefore pass 0 as a placeholder for empty vectors, and it never reaches the reader.
double PairedRatio::figure(double value) const
{
    if (m_failed)
        return -1.0;
    return m_ratios.empty() ? unmeasured() : value;
}

double PairedRatio::median() const
{
    return figure(m_ratios.empty() ? 0 : medianOf(m_ratios));
}

double PairedRatio::lowest() const
{
    return figure(m_ratios.empty() ? 0 : *std::min_element(m_ratios.begin(), m_ratios.end()));
}

double PairedRatio::highest() const
{
    return figure(m_ratios.empty() ? 0 : *std::max_element(m_ratios.begin(), m_ratios.end()));
}

// The sides' medians may come from different pairs, so their quotient need not equal median().
double PairedRatio::measuredMs() const
{
    return figure(m_measuredMs.empty() ? 0 : medianOf(m_measuredMs));
}

double PairedRatio::referenceMs() const
{
    return figure(m_referenceMs.empty() ? 0 : medianOf(m_referenceMs));
}

void registerPairs(const std::string &name, PairedRatio &ratio, SideRun measured, SideRun reference, int pairs)
{
    // The sides are moved into the closure because it runs after this function has returned; the
    // ratio is held by reference so that the caller sees the results.
    const auto run = [&ratio, measured = std::move(measured), reference = std::move(reference),
                      name](benchmark::State &state) {
        ratio.clear();
        // warm both alike: the server's cache, the client's allocator, the code's first calls
        if (measured() < 0 || reference() < 0) {
            ratio.fail();
            state.SkipWithError("a run failed while warming");
            return;
        }
        for (auto _ : state) {
            const double m = measured();
            // The reference is not run after a failed measured side, as the pair is lost anyway.
            const double r = m < 0 ? -1.0 : reference();
            if (m < 0 || r < 0) {
                ratio.fail();
                state.SkipWithError("a run failed");
                return;
            }
            ratio.add(m, r);
            // Manual time is given in seconds, hence the division: 250 ms is reported as 0.25.
            state.SetIterationTime(m / 1000.0);
        }
        state.counters["reference_ms"] = ratio.referenceMs();
        state.counters["median_x"] = ratio.median();
        std::printf("%s, %d pares (medido / referencia):", name.c_str(), ratio.pairs());
        for (int i = 0; i < ratio.pairs(); ++i)
            std::printf(" %.3f (%.4g / %.4g ms)", ratio.ratioAt(i), ratio.measuredAt(i), ratio.referenceAt(i));
        std::printf("\n");
        std::fflush(stdout);
    };
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Iterations(pairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
