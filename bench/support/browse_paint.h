#pragma once

#include "bench/support/search_comparison.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

class uo_transaction;

namespace intl::test {
class ScratchDatabase;
}

namespace bench {

class Goals;

// The program's windows over a scratch database as the login leaves them: every library's
// windows registered, sqlca connected natively as the office staff's login, the skin off. Every
// window is closed and sqlca let go when the session ends.
class WindowSession
{
public:
    explicit WindowSession(const intl::test::ScratchDatabase &database);
    ~WindowSession();
    WindowSession(const WindowSession &) = delete;
    WindowSession &operator=(const WindowSession &) = delete;

    // Empty when sqlca is connected, else why not.
    QString failure() const { return m_failure; }

private:
    std::unique_ptr<uo_transaction> m_sqlca;
    QString m_failure;
};

// A browse's search as the user waits for it: the browse `windowClass` is opened through the
// window driver, each text is typed into its search box `box` and Enter pressed; timed from the
// Enter to the end of the first paint of its list `list` after the search, through the event
// loop as the platform delivers the keys and paints. Beside it, in turn with each search, the
// bare way to the same screen: the cheaper of the bare server ways `bare` to its first screen of
// `firstRows` rows on `db`, timed on the client's clock from the statement sent to its rows
// received, plus the paint of a grid of the list's data object holding only the
// rows the search showed. Each text `iterations` times (after one untimed run of each side);
// prints the means and the slowest search per text under `title`, shows each mean as the time a
// user on this machine meets and checks it at most firstScreenLimitMs() of the bare way's mean.
// False, after saying why on stderr, when the browse or its list did not open.
bool timeKeyToPaint(Goals &goals, const QString &title, const QString &windowClass, const QString &box,
                    const QString &list, const QStringList &texts, int iterations, QSqlDatabase &db,
                    const BareWays &bare, int firstRows);

} // namespace bench
