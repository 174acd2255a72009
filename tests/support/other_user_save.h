#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <thread>

namespace intl::test {

// Another user's save at another desk, in a session of its own: `statements` run in one
// transaction (the master row it locks, the rows it adds) and their locks are held until a
// session of the program waits for them. Then it commits, as `when` says: while the program's
// session still waits (the other save ends during the wait, and the program goes on after it),
// or only once that wait is over (it held the rows longer than the program's lock wait). The
// moment comes from the server's own view of who blocks whom, never from a sleep. Works on a
// thread of its own, so the test's thread can run the program that waits.
//
// With Commit::Never it holds the rows until waitedFor() lets them go, and rolls back: the rows
// another user only holds, to show that the program waits for nobody.
class OtherUserSave
{
public:
    enum class Commit { DuringTheWait, AfterTheWait, Never };

    // Returns once the statements ran; ok() tells whether they did.
    OtherUserSave(const QString &database, const QStringList &statements, Commit when);
    ~OtherUserSave();
    OtherUserSave(const OtherUserSave &) = delete;
    OtherUserSave &operator=(const OtherUserSave &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Waits for the end of the other save: true when a session of the program waited for its
    // rows and the COMMIT went through when `when` says (else it rolled back).
    bool committed();
    // Commit::Never: lets the rows go, and tells whether a session waited for them while held.
    bool waitedFor();

private:
    void run(std::promise<QString> taken);

    QString m_database;
    QStringList m_statements;
    Commit m_when;
    QString m_error;
    bool m_committed = false;
    bool m_waitedFor = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

} // namespace intl::test
