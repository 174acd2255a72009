// The event loop while the rest of a large answer arrives: the waybill browse searches "%" over
// 1,000,000 waybills (the large data set), and while its rows come in the background the user
// types into its search box. A timer due every millisecond records how long the loop went
// without turning; beside it, the same loop at rest for the same time, which is what the machine
// itself allows. Fails when the rows arriving made the loop's longest pause more than 16 ms (a
// frame of the display, the same on every machine) longer than its longest pause at rest in the
// same run; the longest pause itself is shown. The store takes the rows in slices timed by the
// clock, so a slower machine stores fewer rows a slice rather than longer slices.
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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kGoalMs = 16.0;
constexpr int kTypingEveryMs = 60; // a quick typist
constexpr long kRowsExpected = 1'000'000;

// The loop's pauses: every interval between the turns of a timer due each millisecond.
struct Pauses
{
    std::vector<double> ms;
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
};

// Runs the loop until `done` holds (or `capMs` passes), recording its pauses; `tick`, when
// given, runs every kTypingEveryMs.
Pauses watchLoop(const std::function<bool()> &done, int capMs, const std::function<void()> &tick = {})
{
    Pauses pauses;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        pauses.ms.push_back(double(now - last) / 1e6);
        last = now;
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

void printPauses(const char *what, const Pauses &pauses, double seconds)
{
    std::printf("%-34s %8.1f %8.1f %8.1f %8ld %8.1f\n", what, pauses.longest(), pauses.percentile(0.99),
                pauses.percentile(0.999), pauses.over(kGoalMs), seconds);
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

    driver->type(QStringLiteral("em_like"), QStringLiteral("%"));
    QElapsedTimer clock;
    clock.start();
    driver->press(rt::vk::Enter);
    // keys typed and rubbed out in turn, so the box never fills; Enter is never pressed
    int typed = 0;
    const auto typeAKey = [&] {
        if (typed++ % 2 == 0)
            intl::test::WindowDriver::sendText(driver->window(), QStringLiteral("x"));
        else
            intl::test::WindowDriver::sendKey(driver->window(), Qt::Key_Backspace, Qt::NoModifier, QString());
    };
    const Pauses arriving = watchLoop([&] { return !list->store().isRetrieving(); }, 600000, typeAKey);
    const double arrivingSeconds = double(clock.elapsed()) / 1000.0;
    const long rows = list->RowCount();
    const QString boxText = driver->control<QLineEdit>(QStringLiteral("em_like"))->text();

    clock.restart();
    const Pauses atRest = watchLoop([] { return false; }, int(std::min(arrivingSeconds, 10.0) * 1000), typeAKey);
    const double restSeconds = double(clock.elapsed()) / 1000.0;

    std::printf("\nEvent loop pauses in ms (a timer due every ms), keys typed every %d ms\n%-34s %8s %8s %8s %8s %8s\n",
                kTypingEveryMs, "", "longest", "p99", "p99.9", ">16 ms", "seconds");
    printPauses("while 1M rows arrive", arriving, arrivingSeconds);
    printPauses("at rest (the machine's own)", atRest, restSeconds);
    std::printf("rows arrived %ld of %ld; keys typed %d, the box holds \"%s\"\n", rows, kRowsExpected, typed,
                qPrintable(boxText));

    bench::Goals goals;
    const bench::Baseline rest{atRest.longest(), QStringLiteral("ms en reposo")};
    const QString longest = QStringLiteral("pausa más larga del bucle mientras llegan las filas");
    goals.shown(longest, arriving.longest(), QStringLiteral("ms"), rest);
    const bool bothTaken = arriving.longest() >= 0 && atRest.longest() >= 0;
    goals.atMost(longest + QStringLiteral(", más que en reposo"),
                 bothTaken ? std::max(0.0, arriving.longest() - atRest.longest()) : -1.0, kGoalMs, QStringLiteral("ms"),
                 rest);
    goals.holds(QStringLiteral("llegaron las %1 filas").arg(kRowsExpected), rows == kRowsExpected);
    return goals.exitStatus();
}
