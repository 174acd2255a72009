/*
 * Checks that a finished step of the program left no transaction open and no lock in another
 * user's way. Both checks ask the server itself, the first by polling and the second by trying for
 * the strongest table lock.
 */
#include "support/session_locks.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "support/database.h"

namespace intl::test {

namespace {

int idleInTransaction(ScratchDatabase &db)
{
    return db.scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                    "and state like 'idle in transaction%'"))
        .toInt();
}

} // namespace

bool noSessionIdleInTransaction(ScratchDatabase &db, std::chrono::milliseconds deadline)
{
    QElapsedTimer waited;
    waited.start();
    while (idleInTransaction(db) > 0) {
        // Tested after a count, so even a zero deadline looks at least once.
        if (waited.elapsed() > deadline.count())
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool exclusiveLockTakenAtOnce(ScratchDatabase &db, const QString &table, QString *why)
{
    QSqlDatabase admin = db.admin();
    if (!admin.transaction())
        return false;
    QSqlQuery query(admin);
    const bool taken = query.exec(QStringLiteral("SET LOCAL lock_timeout = '500ms'"))
                       && query.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
    if (!taken && why)
        *why = query.lastError().text();
    // Gives back the lock and the shortened lock_timeout together, whether or not the lock was
    // granted.
    admin.rollback();
    return taken;
}

} // namespace intl::test
