#include "support/other_user_save.h"

#include "support/native_connection.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace intl::test {

namespace {

constexpr int kPatienceMs = 60000;

// The session waiting for the holder's locks, 0 while none waits.
qint64 blockedBy(QSqlDatabase &watcher, qint64 holderPid)
{
    QSqlQuery query(watcher);
    query.prepare(QStringLiteral("select pid from pg_stat_activity where ? = any ( pg_blocking_pids ( pid ) ) "
                                 "order by pid limit 1"));
    query.addBindValue(holderPid);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// The session waiting for the holder's locks, with the start of the statement that waits (so
// that a later wait of the same session is another one): empty while none waits. One look pairs
// the sessions' view with the lock manager's read a moment apart, and could pair a wait with the
// start of the step the session sent just before it; the start read between two looks that both
// see the session waiting is that of the statement that waits, since the holder lets nothing go
// meanwhile.
QString waiterOf(QSqlDatabase &watcher, qint64 holderPid)
{
    const qint64 pid = blockedBy(watcher, holderPid);
    if (pid == 0)
        return {};
    QSqlQuery query(watcher);
    query.prepare(QStringLiteral("select pid || ' ' || query_start from pg_stat_activity where pid = ?"));
    query.addBindValue(pid);
    if (!query.exec() || !query.next() || blockedBy(watcher, holderPid) != pid)
        return {};
    return query.value(0).toString();
}

// Whether the statement `waiter` names is still running, blocked or not: a row wait may pass
// through moments of taking the next lock, which are no end of it.
bool stillRunning(QSqlDatabase &watcher, const QString &waiter)
{
    QSqlQuery query(watcher);
    query.prepare(QStringLiteral("select count(*) from pg_stat_activity where pid || ' ' || query_start = ? "
                                 "and state = 'active'"));
    query.addBindValue(waiter);
    // a failed look is no proof that the wait ended
    return !query.exec() || !query.next() || query.value(0).toInt() > 0;
}

} // namespace

OtherUserSave::OtherUserSave(const QString &database, const QStringList &statements, Commit when)
    : m_database(database), m_statements(statements), m_when(when)
{
    std::promise<QString> taken;
    std::future<QString> error = taken.get_future();
    m_thread = std::thread([this, promise = std::move(taken)]() mutable { run(std::move(promise)); });
    m_error = error.get();
}

OtherUserSave::~OtherUserSave()
{
    m_released = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool OtherUserSave::committed()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_committed;
}

bool OtherUserSave::waitedFor()
{
    m_released = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_waitedFor;
}

void OtherUserSave::run(std::promise<QString> taken)
{
    const QString holderName = QStringLiteral("other_user_save");
    const QString watcherName = QStringLiteral("other_user_save_watcher");
    {
        QSqlDatabase holder = openNative(holderName, m_database);
        QSqlDatabase watcher = openNative(watcherName, m_database);
        QSqlQuery query(holder);
        QString error;
        if (!holder.isOpen() || !watcher.isOpen())
            error = QStringLiteral("no connection");
        qint64 pid = 0;
        if (error.isEmpty() && query.exec(QStringLiteral("select pg_backend_pid()")) && query.next())
            pid = query.value(0).toLongLong();
        if (error.isEmpty() && !query.exec(QStringLiteral("BEGIN")))
            error = query.lastError().text();
        for (const QString &statement : m_statements) {
            if (error.isEmpty() && !query.exec(statement))
                error = statement + QStringLiteral(": ") + query.lastError().text();
        }
        taken.set_value(error);
        if (error.isEmpty()) {
            const QDeadlineTimer deadline(kPatienceMs);
            QString waiter;
            while (waiter.isEmpty() && !m_released && !deadline.hasExpired()) {
                waiter = waiterOf(watcher, pid);
                if (waiter.isEmpty())
                    QThread::msleep(10);
            }
            m_waitedFor = !waiter.isEmpty();
            // held until let go: a wait that began is left to run out
            while (m_when == Commit::Never && !m_released && !deadline.hasExpired())
                QThread::msleep(10);
            // the wait is over once that statement has ended (its wait ran out, or it went through)
            while (m_when == Commit::AfterTheWait && !waiter.isEmpty() && stillRunning(watcher, waiter)
                   && !deadline.hasExpired())
                QThread::msleep(10);
            m_committed = m_when != Commit::Never && !waiter.isEmpty() && !deadline.hasExpired()
                          && query.exec(QStringLiteral("COMMIT"));
        }
        if (!m_committed)
            query.exec(QStringLiteral("ROLLBACK"));
    }
    QSqlDatabase::removeDatabase(holderName);
    QSqlDatabase::removeDatabase(watcherName);
}

} // namespace intl::test
