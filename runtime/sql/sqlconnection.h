#pragma once

#include "runtime/sql/hostvariables.h"
#include "runtime/sql/queryresult.h"
#include "runtime/sql/sqlfailure.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace rt {

// How long a caller keeps a statement's result. A transient result is read at once, before the
// next statement, so the connection may keep the prepared statement behind it for the next run.
enum class ResultUse { Transient, Held };

// How long a statement waits for rows or tables another session holds before it gives up, so
// that a window never freezes behind another user's pending work.
constexpr int kLockWaitSeconds = 5;
// The session settings every connection starts with: values read back in ISO form, bounded
// lock waits.
QString sessionSettings();

struct StatementOutcome
{
    std::optional<QueryResult> result; // set on success
    SqlFailure failure;                // set on failure
};

// One open connection through one database interface (ODBC or the native driver). It runs what
// the transaction gives it and knows nothing of transactions or savepoints.
class SqlConnection
{
public:
    virtual ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    bool isOpen() const;
    // The QtSql connection underneath, for code that needs a driver-level handle.
    QSqlDatabase database() const;

    // Runs transaction-control text (one or more statements, no host variables, no rows kept).
    virtual std::optional<SqlFailure> control(const QString &sql) = 0;
    // Runs one statement with the values of its host variables, in order of appearance, between
    // transaction-control statements: `before` runs first, `after` only when the statement
    // succeeds (the server skips what follows a failure in a transaction). All of it goes in one
    // round trip; the outcome is the statement's, or the first failure.
    virtual StatementOutcome run(const QStringList &before, const HostSql &statement, const QList<Value> &values,
                                 const QStringList &after, ResultUse use) = 0;
    // Lets the driver open a transaction before the first statement after each commit or
    // rollback, so that no BEGIN travels with it; false when the interface cannot.
    virtual bool letDriverOpenTransactions() { return false; }
    // Opens a server cursor and reads its first rows: `before`, then `declare` with its values,
    // then `fetch` (no values), in one round trip where the interface allows. The outcome holds
    // the fetch's rows, or the first failure.
    virtual StatementOutcome declareAndFetch(const QStringList &before, const HostSql &declare, const QList<Value> &values,
                                             const QString &fetch);

    // A statement sent ahead: the caller goes on while the server works and takes the answer
    // later. One at a time; any other call on the connection first waits for the answer and keeps
    // it for receive(). False when the interface cannot (run the statement the usual way) or a
    // statement sent is not received yet.
    virtual bool send(const HostSql &statement, const QList<Value> &values = {});
    // Whether the answer of the statement sent is in: what the server sent so far is read, never
    // waited for. True when nothing was sent.
    virtual bool answered();
    // The outcome of the statement sent, waiting for it as long as it takes.
    virtual StatementOutcome receive();
    // Asks the server to stop the statement sent, when it is still at work: receive() then
    // gives its failure, or its outcome when it was done first.
    virtual void cancelSent();
    // Where the answer of a statement sent arrives, for a notifier to wait on; -1 when nowhere.
    virtual int socket() const;

protected:
    // Registers a QtSql connection of the given driver under a name of its own.
    explicit SqlConnection(const QString &qtDriver);
    // The connection could not be made: a failure naming the missing QtSql driver, if so.
    std::optional<SqlFailure> missingQtDriver() const;

private:
    QString m_name;
    QString m_qtDriver;
};

} // namespace rt
