/*
 * Ends a database session at the moment it waits on an advisory lock. A second thread takes the
 * lock, reports back to the constructor, polls until a session waits, terminates it and lets the
 * lock go. The test must construct the killer before the program reaches the waiting trigger, and
 * call join() before relying on the result.
 */
#include "support/session_killer.h"

#include "support/native_connection.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <chrono>

namespace intl::test {

namespace {

// Holder and waiter meet only through this key, so waitHere() and run() must use the same one.
constexpr int kLockKey = 470411;
// Bounds the polling, so join() and the destructor come back even when no session ever waits.
constexpr auto kPatience = std::chrono::seconds(60);

// Doubles inner quotes, so a"b becomes "a""b"; ALTER DATABASE takes no bound parameter for the
// name.
QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

SessionKiller::SessionKiller(const QString &database, bool closeDatabase)
    : m_database(database), m_closeDatabase(closeDatabase)
{
    std::promise<bool> ready;
    std::future<bool> held = ready.get_future();
    m_thread = std::thread([this, promise = std::move(ready)]() mutable { run(std::move(promise)); });
    // Blocks until run() has tried for the lock; from here on a session reaching the trigger has
    // to wait.
    m_ready = held.get();
}

SessionKiller::~SessionKiller()
{
    // The thread uses this object's members and may still close the database, so it must finish
    // before the database is reopened.
    join();
    reopen();
}

QString SessionKiller::waitHere()
{
    // The xact form conflicts with the session lock run() holds on the same key and is released
    // when the waiter's transaction ends.
    return QStringLiteral("perform pg_advisory_xact_lock(%1)").arg(kLockKey);
}

bool SessionKiller::join()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_killed;
}

void SessionKiller::reopen()
{
    if (m_closeDatabase)
        allowConnections(true);
}

// From another database: the server refuses to close the one a session is connected to.
void SessionKiller::allowConnections(bool allow)
{
    // The name ends in 0 or 1, so closing on the killer's thread and reopening on the test's never
    // share a connection name.
    const QString connection = QStringLiteral("session_killer_allow_%1").arg(allow);
    {
        QSqlDatabase db = openNative(connection, QStringLiteral("postgres"));
        QSqlQuery(db).exec(QStringLiteral("alter database %1 with allow_connections %2")
                               .arg(quoted(m_database), allow ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // Comes after the inner block, because Qt wants no handle or query left on a connection being
    // removed.
    QSqlDatabase::removeDatabase(connection);
}

void SessionKiller::run(std::promise<bool> ready)
{
    const QString connection = QStringLiteral("session_killer");
    {
        QSqlDatabase db = openNative(connection, m_database);
        QSqlQuery query(db);
        const bool held = db.isOpen() && query.exec(QStringLiteral("select pg_advisory_lock(%1)").arg(kLockKey));
        // Set on failure as well, or the constructor would not get its answer.
        ready.set_value(held);
        if (held) {
            const auto deadline = std::chrono::steady_clock::now() + kPatience;
            QVariant waiting;
            while (!waiting.isValid() && std::chrono::steady_clock::now() < deadline) {
                query.exec(QStringLiteral("select pid from pg_stat_activity where datname = current_database()"
                                          " and wait_event_type = 'Lock' and wait_event = 'advisory'"));
                if (query.next())
                    waiting = query.value(0);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (waiting.isValid()) {
                // Stops new sessions only; the waiting one stays connected until it is terminated
                // below.
                if (m_closeDatabase)
                    allowConnections(false);
                // Waits up to 10000 ms for the session to be gone and gives true only if it is, so
                // m_killed means ended, not merely signalled.
                query.prepare(QStringLiteral("select pg_terminate_backend(?, 10000)"));
                query.addBindValue(waiting);
                m_killed = query.exec() && query.next() && query.value(0).toBool();
            }
            // Released only after the termination; earlier, the waiter would get the lock and
            // carry on with its insert or commit.
            query.exec(QStringLiteral("select pg_advisory_unlock(%1)").arg(kLockKey));
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace intl::test
