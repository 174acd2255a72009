// The event loop while the rest of a large answer arrives: the waybill browse searches "%" over
// 1,000,000 waybills (the large data set), and while its rows come in the background the user
// types into its search box. A timer due every millisecond records how long the loop went
// without turning. The store takes the rows in slices timed by the clock, so a slower machine
// stores fewer rows a slice rather than longer slices.
//
// Judged side by side, as every other goal: each round has the rows arrive and then the same
// loop at rest for as long, on the same machine under the same load, and the goal holds when the
// median round's longest pause while the rows arrive is at most 16 ms (a frame of the display,
// the same on every machine) longer than its longest pause at rest. Each pause over a frame is
// told apart into the loop thread's own work (its CPU time, the rows stored meanwhile) and its
// time ready to run but not running (the kernel's run-queue wait, /proc/thread-self/schedstat).
// Told apart so, the long pauses were of two kinds: the program's, the thread running all along
// while one text added outgrew its column's look-up table (mended: runtime/datastore/text_pool.cpp),
// and the machine's, at load 12 to 16 on 8 cores, the thread kept from a processor for 10 to 28
// ms, which a rest pause measured apart (after the rows, over a shorter time) did not meet alike.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one. The first
// program of a run builds the large data set (a few minutes).

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/browse_paint.h"
#include "bench/support/large_data.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kGoalMs = 16.0;
constexpr int kTypingEveryMs = 60; // a quick typist
constexpr long kRowsExpected = 1'000'000;
constexpr int kRounds = 3;

// What the loop's thread has had so far: its CPU time and its time ready to run while another
// task held the processor (the kernel's run-queue wait), in ns.
struct ThreadTimes
{
    qint64 cpuNs = 0;
    qint64 waitNs = 0;
};

ThreadTimes threadTimesNow()
{
    ThreadTimes times;
    timespec cpu {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    times.cpuNs = qint64(cpu.tv_sec) * 1'000'000'000 + cpu.tv_nsec;
    // "<time on the cpu> <time waiting on a run queue> <time slices>", read afresh at each look
    static const int schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    char text[96] = {};
    if (schedstat >= 0 && ::pread(schedstat, text, sizeof text - 1, 0) > 0) {
        long long ran = 0, waited = 0;
        if (std::sscanf(text, "%lld %lld", &ran, &waited) == 2)
            times.waitNs = waited;
    }
    return times;
}

// A pause longer than a frame, told apart: the loop thread's CPU time in it, its time waiting
// for a processor, and the rows the store held at both ends.
struct LongPause
{
    double ms;
    double cpuMs;
    double waitMs;
    long rowsBefore;
    long rowsAfter;
};

// The loop's pauses: every interval between the turns of a timer due each millisecond.
struct Pauses
{
    std::vector<double> ms;
    std::vector<LongPause> long_;
    double longest() const { return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()); }
    double percentile(double p) const
    {
        if (ms.empty())
            return -1;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())))];
    }
    long over(double limit) const
    {
        return long(std::count_if(ms.begin(), ms.end(), [limit](double v) { return v > limit; }));
    }
    // The long pauses in which the thread waited for a processor more than it ran.
    long mostlyWaiting() const
    {
        return long(std::count_if(long_.begin(), long_.end(), [](const LongPause &p) { return p.waitMs > p.cpuMs; }));
    }
};

// Runs the loop until `done` holds (or `capMs` passes), recording its pauses and telling apart
// those over a frame; `tick`, when given, runs every kTypingEveryMs; `rows` gives the rows held.
Pauses watchLoop(const std::function<bool()> &done, int capMs, const std::function<void()> &tick,
                 const std::function<long()> &rows)
{
    Pauses pauses;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    ThreadTimes lastTimes = threadTimesNow();
    long lastRows = rows();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const ThreadTimes times = threadTimesNow();
        const long held = rows();
        const double ms = double(now - last) / 1e6;
        pauses.ms.push_back(ms);
        if (ms > kGoalMs)
            pauses.long_.push_back({ms, double(times.cpuNs - lastTimes.cpuNs) / 1e6,
                                    double(times.waitNs - lastTimes.waitNs) / 1e6, lastRows, held});
        last = now;
        lastTimes = times;
        lastRows = held;
    });
    QTimer typing;
    typing.setInterval(kTypingEveryMs);
    if (tick)
        QObject::connect(&typing, &QTimer::timeout, tick);
    probe.start();
    typing.start();
    while (!done() && clock.elapsed() < capMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return pauses;
}

void printPauses(const QString &what, const Pauses &pauses, double seconds)
{
    std::printf("%-34s %8.1f %8.1f %8.1f %8ld %8ld %8.1f\n", qPrintable(what), pauses.longest(),
                pauses.percentile(0.99), pauses.percentile(0.999), pauses.over(kGoalMs), pauses.mostlyWaiting(),
                seconds);
}

// The longest pauses over a frame, as the loop thread spent them.
void printLongestPauses(const Pauses &pauses)
{
    std::vector<LongPause> longest = pauses.long_;
    std::sort(longest.begin(), longest.end(), [](const LongPause &a, const LongPause &b) { return a.ms > b.ms; });
    longest.resize(std::min<std::size_t>(longest.size(), 5));
    for (const LongPause &p : longest)
        std::printf("    %7.1f ms: ran %6.1f, waited for a processor %6.1f; rows %ld -> %ld\n", p.ms, p.cpuMs, p.waitMs,
                    p.rowsBefore, p.rowsAfter);
}

// One round: the rows' arrival and the loop at rest for as long.
struct Round
{
    Pauses arriving;
    Pauses atRest;
    double arrivingSeconds = 0;
    double restSeconds = 0;
    long rows = 0;
    // what the rows add to the loop's longest pause; -1 when either side was not taken
    double excessMs() const
    {
        if (arriving.longest() < 0 || atRest.longest() < 0)
            return -1;
        return std::max(0.0, arriving.longest() - atRest.longest());
    }
};

template <typename Figure>
double medianOf(const std::vector<Round> &rounds, Figure figure)
{
    std::vector<double> values;
    for (const Round &round : rounds)
        values.push_back(figure(round));
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::unique_ptr<intl::test::ScratchDatabase> scratch = bench::start(argc, argv, bench::kLargeDataTemplate);
    if (!scratch)
        return 2;
    bench::WindowSession session(*scratch);
    if (!session.failure().isEmpty())
        return bench::setupFailed(session.failure());
    const std::unique_ptr<intl::test::WindowDriver> driver
        = intl::test::WindowDriver::open(QStringLiteral("w_ww_guias_int"));
    rt::DataGrid *list = driver ? driver->grid(QStringLiteral("dw_1")) : nullptr;
    if (!list)
        return bench::setupFailed(QStringLiteral("the waybill browse did not open"));

    // keys typed and rubbed out in turn, so the box never fills; Enter is never pressed
    int typed = 0;
    const auto typeAKey = [&] {
        if (typed++ % 2 == 0)
            intl::test::WindowDriver::sendText(driver->window(), QStringLiteral("x"));
        else
            intl::test::WindowDriver::sendKey(driver->window(), Qt::Key_Backspace, Qt::NoModifier, QString());
    };
    const auto rowsHeld = [list] { return long(list->RowCount()); };
    std::vector<Round> rounds(kRounds);
    QString boxText;
    for (Round &round : rounds) {
        if (typed % 2 == 1)
            typeAKey();   // the box back to "%"
        driver->type(QStringLiteral("em_like"), QStringLiteral("%"));
        QElapsedTimer clock;
        clock.start();
        driver->press(rt::vk::Enter);
        round.arriving = watchLoop([&] { return !list->store().isRetrieving(); }, 600000, typeAKey, rowsHeld);
        round.arrivingSeconds = double(clock.elapsed()) / 1000.0;
        round.rows = list->RowCount();
        boxText = driver->control<QLineEdit>(QStringLiteral("em_like"))->text();
        clock.restart();
        round.atRest = watchLoop([] { return false; }, int(round.arrivingSeconds * 1000), typeAKey, rowsHeld);
        round.restSeconds = double(clock.elapsed()) / 1000.0;
    }

    std::printf("\nEvent loop pauses in ms (a timer due every ms), keys typed every %d ms; \"waiting\": pauses over "
                "%.0f ms in which the thread waited for a processor longer than it ran\n%-34s %8s %8s %8s %8s %8s %8s\n",
                kTypingEveryMs, kGoalMs, "", "longest", "p99", "p99.9", ">16 ms", "waiting", "seconds");
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const Round &round = rounds[i];
        printPauses(QStringLiteral("round %1, while 1M rows arrive").arg(i + 1), round.arriving, round.arrivingSeconds);
        printLongestPauses(round.arriving);
        printPauses(QStringLiteral("round %1, at rest").arg(i + 1), round.atRest, round.restSeconds);
        printLongestPauses(round.atRest);
    }
    std::printf("keys typed %d, the box holds \"%s\"\n", typed, qPrintable(boxText));

    const auto arrivingLongest = [](const Round &r) { return r.arriving.longest(); };
    const auto restLongest = [](const Round &r) { return r.atRest.longest(); };
    const auto excess = [](const Round &r) { return r.excessMs(); };
    const bool taken = std::all_of(rounds.begin(), rounds.end(), [](const Round &r) { return r.excessMs() >= 0; });
    const bool allArrived
        = std::all_of(rounds.begin(), rounds.end(), [](const Round &r) { return r.rows == kRowsExpected; });
    std::vector<double> excesses;
    for (const Round &round : rounds)
        excesses.push_back(round.excessMs());
    std::printf("what the rows add to the longest pause, by round: ");
    for (const double e : excesses)
        std::printf("%.1f ms  ", e);
    std::printf("\n");

    bench::Goals goals;
    const bench::Baseline rest{medianOf(rounds, restLongest), QStringLiteral("ms en reposo (mediana de rondas)")};
    const QString longest = QStringLiteral("pausa más larga del bucle mientras llegan las filas");
    goals.shown(longest + QStringLiteral(" (mediana de %1 rondas)").arg(kRounds), medianOf(rounds, arrivingLongest),
                QStringLiteral("ms"), rest);
    goals.atMost(longest + QStringLiteral(", más que en reposo en la misma ronda (mediana de %1)").arg(kRounds),
                 taken ? medianOf(rounds, excess) : -1.0, kGoalMs, QStringLiteral("ms"), rest);
    goals.holds(QStringLiteral("llegaron las %1 filas en cada ronda").arg(kRowsExpected), allArrived);
    return goals.exitStatus();
}
