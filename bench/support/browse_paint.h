#pragma once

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
// windows registered, sqlca connected natively, the skin off. Every window is closed and sqlca
// let go when the session ends.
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
// loop as the platform delivers the keys and paints. Each text `iterations` times (after one
// untimed search of it); prints the mean and the slowest per text under `title` and checks each
// mean under goalMs. False, after saying why on stderr, when the browse or its list did not open.
bool timeKeyToPaint(Goals &goals, const QString &title, const QString &windowClass, const QString &box,
                    const QString &list, const QStringList &texts, int iterations, double goalMs);

} // namespace bench
