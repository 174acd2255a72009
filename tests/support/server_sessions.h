#pragma once

#include <QString>
#include <QStringList>

#include "runtime/sql/transaction.h"
#include "support/database.h"

namespace intl::test {

// Sessions of the scratch database idle inside a transaction, once the count is `expected` or
// five seconds have passed. The runtime may send a transaction's COMMIT without waiting for it
// (a read's own transaction): a count taken at one instant would race it.
int sessionsIdleInTransaction(ScratchDatabase &db, int expected = 0);

// Whether another session takes an exclusive lock on the table at once (within a short lock
// time-out), as an index build or a change of the table would; the lock is let go at once.
// Fills `why` with the server's answer when it is refused.
bool exclusiveLockTakenAtOnce(ScratchDatabase &db, const QString &table, QString *why = nullptr);

// The test cluster's server log (INTL_TEST_SERVER_LOG) from the moment this is made: what the
// server wrote after it, for one session.
class ServerLog
{
public:
    ServerLog();
    // The ERROR lines the session of backend `pid` caused since then (the log's prefix names
    // the backend: "[pid] ").
    QStringList errorsOf(qint64 pid) const;
    // The backend of a connection's session, as the log names it.
    static qint64 backendOf(rt::Transaction &transaction);

private:
    QString m_path;
    qint64 m_start = 0;
};

} // namespace intl::test
