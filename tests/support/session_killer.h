#pragma once

#include <QString>

#include <atomic>
#include <future>
#include <thread>

namespace intl::test {

// Ends a session of `database` from a session of its own, at a point the test chooses rather
// than one it races: the test makes the session wait on an advisory lock this killer holds
// (waitHere() in a trigger), and the killer, once it sees the session waiting in
// pg_stat_activity, terminates it as a server restart or an administrator would. With
// `closeDatabase` the database first stops taking new sessions (as a back office that is down),
// until reopen(). Works on a thread of its own, so the test's thread can run the program that
// waits.
class SessionKiller
{
public:
    // Returns once the lock is held; ok() tells whether it could be.
    SessionKiller(const QString &database, bool closeDatabase);
    ~SessionKiller();
    SessionKiller(const SessionKiller &) = delete;
    SessionKiller &operator=(const SessionKiller &) = delete;

    bool ok() const { return m_ready; }
    // The PL/pgSQL statement that makes a session wait for this killer.
    static QString waitHere();
    // Waits for the thread to finish; true when it ended a session.
    bool join();
    // Lets the database take sessions again (after closeDatabase).
    void reopen();

private:
    void run(std::promise<bool> ready);
    void allowConnections(bool allow);

    QString m_database;
    bool m_closeDatabase;
    bool m_ready = false;
    std::atomic<bool> m_killed = false;
    std::thread m_thread;
};

} // namespace intl::test
