#include "bench/support/browse_paint.h"

#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"

#include "basewindows/register.h"
#include "globals/globals.h"
#include "migration/register.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "startup/uo_transaction.h"
#include "support/database.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

// Ends the clock when the list's viewport has painted: the paint is run from inside the filter,
// so the time read after it holds the whole paint.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *viewport, const QElapsedTimer &clock) : m_viewport(viewport), m_clock(clock)
    {
        viewport->installEventFilter(this);
    }
    ~FirstPaint() override
    {
        if (m_viewport)
            m_viewport->removeEventFilter(this);
    }
    void arm()
    {
        m_armed = true;
        m_ms = -1;
    }
    bool painted() const { return m_ms >= 0; }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_armed || watched != m_viewport || event->type() != QEvent::Paint)
            return false;
        m_armed = false;
        m_viewport->removeEventFilter(this);
        QCoreApplication::sendEvent(m_viewport, event);
        m_viewport->installEventFilter(this);
        m_ms = double(m_clock.nsecsElapsed()) / 1e6;
        return true;
    }

private:
    QPointer<QWidget> m_viewport;
    const QElapsedTimer &m_clock;
    bool m_armed = false;
    double m_ms = -1;
};

// A grid of the list's data object and size holding only the rows `grid` shows now: the plainest
// paint of the same screen. Shown without taking the focus from the browse, whose window is made
// active again for the keys that follow.
std::unique_ptr<rt::DataGrid> screenAlone(rt::DataGrid &grid)
{
    auto alone = std::make_unique<rt::DataGrid>();
    alone->setAttribute(Qt::WA_ShowWithoutActivating);
    alone->resize(grid.size());
    alone->setDataObject(grid.store().declaration());
    const rt::GridGeometry g = grid.geometry();
    alone->SetRedraw(false);
    for (long row = g.firstVisibleRow(); row >= 1 && row <= g.lastVisibleRow(); ++row) {
        const long copy = alone->InsertRow(0);
        for (int column = 1; column <= grid.store().columnCount(); ++column)
            alone->SetItem(copy, column, grid.GetItem(row, column));
    }
    alone->SetRedraw(true);
    alone->show();
    grid.window()->activateWindow();
    intl::test::WindowDriver::settle();
    return alone;
}

// One paint of what `grid` shows, in ms.
double paintMs(rt::DataGrid &grid)
{
    static QImage image;
    if (image.size() != grid.viewport()->size())
        image = QImage(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    return timeMs(Clock::Wall, [&grid] {
        grid.viewport()->render(&image);
        return true;
    });
}

// The means of a text's runs, each side's; a side that failed once reads -1.
struct Means
{
    double searchMs = 0;
    double slowestMs = 0;
    double walkMs = 0;
    double readAllMs = 0;
    double paintMs = 0;
};

} // namespace

WindowSession::WindowSession(const intl::test::ScratchDatabase &database)
{
    static const bool registered = [] {
        registerAncestros();
        registerMigration();
        registerZevadizoduvov();
        return true;
    }();
    (void)registered;
    QApplication::setQuitOnLastWindowClosed(false);
    globals::applyskin = false;
    globals::skinbackcolor = QStringLiteral("19081182");
    m_sqlca = std::make_unique<uo_transaction>();
    // logged in as the office staff are, with their rights
    transaction_test::configureStaff(*m_sqlca, transaction_test::Path::Native, database.name());
    if (m_sqlca->connect() != 0)
        m_failure = m_sqlca->sqlerrtext();
    else
        globals::sqlca = m_sqlca.get();
}

WindowSession::~WindowSession()
{
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    globals::sqlca = nullptr;
    m_sqlca->disconnect();
}

bool timeKeyToPaint(Goals &goals, const QString &title, const QString &windowClass, const QString &box,
                    const QString &list, const QStringList &texts, int iterations, QSqlDatabase &db,
                    const BareWays &bare, int firstRows)
{
    const std::unique_ptr<intl::test::WindowDriver> driver = intl::test::WindowDriver::open(windowClass);
    rt::DataGrid *grid = driver ? driver->grid(list) : nullptr;
    if (!grid) {
        std::fprintf(stderr, "%s: the browse %s or its list did not open\n", qPrintable(title),
                     qPrintable(windowClass));
        return false;
    }
    QElapsedTimer clock;
    FirstPaint paint(grid->viewport(), clock);
    const auto search = [&](const QString &text) {
        driver->type(box, text);
        intl::test::WindowDriver::settle();
        paint.arm();
        clock.start();
        driver->press(rt::vk::Enter);
        // the rows that follow the first screen arrive meanwhile, as they do for the user
        intl::test::WindowDriver::waitFor([&] { return paint.painted(); }, 60000);
        return paint.ms();
    };
    // the next search starts from a list at rest
    const auto rest = [&] {
        grid->Reset();
        intl::test::WindowDriver::settle();
    };
    // on the client's clock, as the search is: the bare way's trip to the server and its rows
    // received count as the browse's do
    const auto server = [&](const SearchSide &side, const QString &text) {
        QElapsedTimer bareClock;
        bareClock.start();
        const ServerRun first = timedFirstScreen(db, side, text, firstRows);
        const double ms = double(bareClock.nsecsElapsed()) / 1e6;
        return first.error.isEmpty() ? ms : -1.0;
    };
    const QString loadBefore = machineLoad();
    std::vector<Means> means;
    for (const QString &text : texts) {
        // untimed: the server's cache and the client's allocator warm alike on every side
        search(text);
        const std::unique_ptr<rt::DataGrid> alone = screenAlone(*grid);
        rest();
        server(bare.walk, text);
        server(bare.readAll, text);
        paintMs(*alone);
        Means total;
        bool painted = true;
        bool bareRan = true;
        // in turn, so that the load falls on every side alike
        for (int i = 0; i < iterations; ++i) {
            const double ms = search(text);
            rest();
            painted = painted && ms >= 0;
            total.searchMs += ms;
            total.slowestMs = std::max(total.slowestMs, ms);
            for (auto [side, sum] :
                 {std::pair {&bare.walk, &total.walkMs}, std::pair {&bare.readAll, &total.readAllMs}}) {
                const double serverMs = server(*side, text);
                bareRan = bareRan && serverMs >= 0;
                *sum += serverMs;
            }
            total.paintMs += paintMs(*alone);
        }
        const auto mean = [iterations](bool ran, double sum) { return ran ? sum / iterations : -1.0; };
        means.push_back({mean(painted, total.searchMs), total.slowestMs, mean(bareRan, total.walkMs),
                         mean(bareRan, total.readAllMs), total.paintMs / iterations});
    }
    std::printf("\n%s: ms from the Enter to the first screen painted (%s, %d searches each; %s before, %s after)\n"
                "%-22s %10s %10s %10s %10s %10s %10s\n",
                qPrintable(title), qPrintable(windowClass), iterations, qPrintable(loadBefore),
                qPrintable(machineLoad()), "text", "mean", "slowest", qPrintable(bare.walk.label),
                qPrintable(bare.readAll.label), "paint", "goal");
    for (std::size_t i = 0; i < means.size(); ++i) {
        const Means &m = means[i];
        std::printf("%-22s %10.1f %10.1f %10.2f %10.2f %10.2f %10.2f\n", qPrintable(texts.at(qsizetype(i))), m.searchMs,
                    m.slowestMs, m.walkMs, m.readAllMs, m.paintMs,
                    firstScreenLimitMs(std::min(m.walkMs, m.readAllMs) + m.paintMs));
    }
    std::printf("\n");
    for (std::size_t i = 0; i < means.size(); ++i) {
        const Means &m = means[i];
        const QString measure
            = QStringLiteral("%1: de Enter a la primera pantalla pintada, \"%2\"").arg(title, texts.at(qsizetype(i)));
        goals.shown(measure, m.searchMs, QStringLiteral("ms"));
        judgeFirstScreen(goals, measure + QStringLiteral(" / el camino desnudo"), m.searchMs, m.walkMs, m.readAllMs,
                         m.paintMs);
    }
    return true;
}

} // namespace bench
