#include "bench/support/browse_paint.h"

#include "bench/support/goals.h"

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
    transaction_test::configureAdmin(*m_sqlca, transaction_test::Path::Native, database.name());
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
                    const QString &list, const QStringList &texts, int iterations, double goalMs)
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
        const double ms = paint.ms();
        // the next search starts from a list at rest
        grid->Reset();
        intl::test::WindowDriver::settle();
        return ms;
    };
    std::printf("\n%s: ms from the Enter to the first screen painted (%s, %d searches each)\n%-22s %10s %10s\n",
                qPrintable(title), qPrintable(windowClass), iterations, "text", "mean", "slowest");
    std::vector<double> means;
    for (const QString &text : texts) {
        search(text); // untimed: the server's cache and the client's allocator warm alike
        double total = 0;
        double slowest = 0;
        bool painted = true;
        for (int i = 0; i < iterations; ++i) {
            const double ms = search(text);
            painted = painted && ms >= 0;
            total += ms;
            slowest = std::max(slowest, ms);
        }
        means.push_back(painted ? total / iterations : -1.0);
        std::printf("%-22s %10.1f %10.1f\n", qPrintable(text), means.back(), slowest);
    }
    std::printf("\n");
    for (std::size_t i = 0; i < means.size(); ++i) {
        goals.under(QStringLiteral("%1: de Enter a la primera pantalla pintada, \"%2\"")
                        .arg(title, texts.at(qsizetype(i))),
                    means[i], goalMs, QStringLiteral("ms"));
    }
    return true;
}

} // namespace bench
