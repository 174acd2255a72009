/*
 * Reads from the PostgreSQL server what the program's sessions leave behind: open transactions,
 * table locks and errors in the log. The first two ask through the scratch database's connections;
 * ServerLog reads the log file from the size it had when the object was made, so it must be made
 * before the step under test.
 */
#include "support/server_sessions.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

namespace intl::test {

int sessionsIdleInTransaction(ScratchDatabase &db, int expected)
{
    const QDeadlineTimer deadline(5000);
    for (;;) {
        // The pattern also matches "idle in transaction (aborted)". The session running this query
        // is active at that moment, so it does not count itself.
        const int idle = db.scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                                  "and state like 'idle in transaction%'"))
                             .toInt();
        // At the deadline the last count is returned as it is, so the caller's comparison fails
        // with the real number.
        if (idle == expected || deadline.hasExpired())
            return idle;
        QThread::msleep(10);
    }
}

bool exclusiveLockTakenAtOnce(ScratchDatabase &db, const QString &table, QString *why)
{
    QSqlDatabase admin = db.admin();
    if (!admin.transaction())
        return false;
    // SET LOCAL and LOCK TABLE both need the open transaction: the time-out and the lock last
    // until its end.
    QSqlQuery query(admin);
    const bool taken = query.exec(QStringLiteral("SET LOCAL lock_timeout = '500ms'"))
                       && query.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
    // Read before the rollback, while the query still holds the refusal.
    if (!taken && why)
        *why = query.lastError().text();
    admin.rollback();
    return taken;
}

ServerLog::ServerLog() : m_path(qEnvironmentVariable("INTL_TEST_SERVER_LOG"))
{
    EXPECT_FALSE(m_path.isEmpty()) << "INTL_TEST_SERVER_LOG is not set: run under scripts/with-test-cluster";
    m_start = QFile(m_path).size();
}

QStringList ServerLog::errorsOf(qint64 pid) const
{
    QFile file(m_path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << m_path.toStdString();
    file.seek(m_start);
    // The brackets keep pid 234 from matching lines of 1234.
    const QString marker = QStringLiteral("[%1] ERROR:").arg(pid);
    QStringList errors;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.contains(marker))
            errors << line;
    }
    return errors;
}

// Asked over the transaction's own connection, since the server answers with the pid of the
// session that asks.
qint64 ServerLog::backendOf(rt::Transaction &transaction)
{
    rt::Value pid = rt::Value::null(rt::ValueType::Long);
    EXPECT_EQ(transaction.selectInto(QStringLiteral("select pg_backend_pid()"), {}, {&pid}), rt::Transaction::success)
        << transaction.sqlerrtext().toStdString();
    return pid.toLong();
}

} // namespace intl::test
