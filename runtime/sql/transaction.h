#pragma once

#include "runtime/sql/hostvariables.h"
#include "runtime/sql/queryresult.h"
#include "runtime/sql/sqlconnection.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/value/value.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

namespace rt {

class ServerCursor;

// A database connection as the system's scripts use it: set dbms, dbparm (and for JDBC logid
// and logpass) and autocommit, connect, run embedded SQL, commit or roll back, disconnect. After
// every operation sqlcode is 0 (success), 100 (no row) or -1 (failure), with sqldbcode and
// sqlerrtext telling why.
//
// dbms "ODBC" goes through QODBC and the PostgreSQL ODBC driver with the connect string of
// dbparm, whose values the caller quotes with rt::dbparmOdbcValue() (connectparams.h); dbms
// "JDBC" maps Driver='org.postgresql.Driver',URL='jdbc:postgresql://host:port/db' onto the
// native driver, with logid and logpass passed apart.
//
// With autocommit off every statement runs under a savepoint, so a failed statement is undone
// alone and the work done before it stays until commit() or rollback(), as the legacy databases
// behaved. With autocommit on each statement commits by itself. A singleton select asks the
// server for its first row only. A session the server lost is opened again at the next statement.
//
// Which statements open a transaction (autocommit off), the one rule callers rely on: a
// statement that locks rows or takes a lock opens the transaction, and its locks hold until
// commit() or rollback(). Where no transaction is open, a singleton select (selectInto()) or a
// data store's read through a server cursor goes alone only when it only reads (onlyReads()):
// its first word is SELECT, WITH, VALUES, TABLE or SHOW, and its own words take no lock
// (HostSql::takesLocks(): no FOR UPDATE, FOR NO KEY UPDATE, FOR SHARE or FOR KEY SHARE, no
// advisory-lock function). It goes in a session whose transactions read only unless opened
// READ WRITE, so the server ends it with the statement; one whose function tries to write is
// refused there and runs again as the first statement of a transaction. Every other statement
// opens the transaction at once: data changes, LOCK, locking queries, CALL, and whatever runs
// through execute() or run(); execute() is the way for a query whose lock is taken inside a
// function it calls. A transaction in which only reading was done ends at once.
//
// connect() and disconnect() hide QObject's overloads inside this class; call QObject::connect
// for signals.
class Transaction : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dbms READ dbms WRITE setDbms)
    Q_PROPERTY(QString dbparm READ dbparm WRITE setDbparm)
    Q_PROPERTY(QString logid READ logid WRITE setLogid)
    Q_PROPERTY(QString logpass READ logpass WRITE setLogpass)
    Q_PROPERTY(bool autocommit READ autocommit WRITE setAutocommit)
    Q_PROPERTY(int sqlcode READ sqlcode)
    Q_PROPERTY(int sqldbcode READ sqldbcode)
    Q_PROPERTY(QString sqlerrtext READ sqlerrtext)
    Q_PROPERTY(int sqlnrows READ sqlnrows)

public:
    static constexpr int success = 0;
    static constexpr int notFound = 100;
    static constexpr int failure = -1;

    explicit Transaction(QObject *parent = nullptr);
    ~Transaction() override; // rolls back open work, like disconnect()

    QString dbms() const { return m_dbms; }
    void setDbms(const QString &dbms) { m_dbms = dbms; }
    QString dbparm() const { return m_dbparm; }
    void setDbparm(const QString &dbparm) { m_dbparm = dbparm; }
    QString logid() const { return m_logid; }
    void setLogid(const QString &logid) { m_logid = logid; }
    QString logpass() const { return m_logpass; }
    void setLogpass(const QString &logpass) { m_logpass = logpass; }
    // Whether a statement run outside a transaction opens one. A transaction already open stays
    // open until commit() or rollback().
    bool autocommit() const { return m_autocommit; }
    void setAutocommit(bool autocommit) { m_autocommit = autocommit; }
    // Whether each statement runs under a savepoint of its own (the default). A connection
    // whose every statement is followed by commit() or rollback() turns them off, before
    // connect(), and saves their cost: a failed statement then rolls back the whole transaction,
    // a transaction that only read is left for the caller to end, and over ODBC the driver opens
    // each transaction itself (its manual-commit mode: left in auto-commit, the driver would
    // commit the pending work when a statement fails).
    bool statementSavepoints() const { return m_statementSavepoints; }
    void setStatementSavepoints(bool on) { m_statementSavepoints = on; }

    int sqlcode() const { return m_sqlcode; }
    int sqldbcode() const { return m_sqldbcode; }
    QString sqlerrtext() const { return m_sqlerrtext; }
    int sqlnrows() const { return m_sqlnrows; }
    // The five-character SQLSTATE of the last failure; empty after a success.
    QString sqlstate() const { return m_sqlstate; }

    // Each returns the sqlcode it leaves.
    int connect();
    // Ends the connection. Open work is rolled back, never committed.
    int disconnect();
    int commit();
    int rollback();
    bool isConnected() const;

    // A step: work a caller ends with its COMMIT or undoes as a whole (a window's save or
    // delete). beginStep() marks where it starts. undoStep() undoes what the innermost step did
    // since: when work was already pending at its start (another window's), back to its mark, and
    // that work stays, with its transaction, for its owner to end; when the step opened the
    // transaction (or a COMMIT ended the earlier work meanwhile), with ROLLBACK, so nothing it did
    // stays locked. Without a step open undoStep() is rollback(). endStep() undoes what the step
    // left open and forgets its mark: a step that succeeded has committed. Steps nest.
    void beginStep();
    int undoStep();
    int endStep();

    // Singleton select: the first row's columns go into outs (converted to each target's type;
    // a target of type Any takes the column's). No row gives 100; 100 and -1 leave the targets
    // as they were. A null pointer in outs skips its column.
    int selectInto(const QString &sql, const Binds &binds, const QList<Value *> &outs);
    // Any other statement; sqlnrows is the number of rows it changed (or found). A data change
    // or query that touches no row gives 100. COMMIT, ROLLBACK and BEGIN run as commit(),
    // rollback() and the opening of a transaction.
    int execute(const QString &sql, const Binds &binds = {});
    // CALL procedure(name => value, ...): procedure is "name" or "schema.name" (quoted parts
    // allowed), argument names are plain identifiers. Out and in-out values of the call go into
    // outs as selectInto() does.
    int call(const QString &procedure, const Binds &args, const QList<Value *> &outs = {});
    // The lower-level entry: runs one statement under the same rules and hands back its rows,
    // which stay readable while other statements run. None on failure.
    std::optional<QueryResult> run(const QString &sql, const Binds &binds = {});
    // A failure that a caller of run() finds in what its statements did (a data store whose save
    // stops): leaves the status as a failed statement would. Returns the sqlcode it leaves.
    int setFailure(const SqlFailure &failure) { return fail(failure); }

    // The QtSql connection underneath while connected (an invalid one otherwise).
    QSqlDatabase database() const;

private:
    friend class Cursor;
    friend class ServerCursor;

    // Whether a query may go alone where no transaction is open: the rule above.
    static bool onlyReads(const HostSql &statement);

    void clearStatus();
    int fail(const SqlFailure &failure);
    // A statement run for its effect (execute()) never goes alone in a read-only session: its
    // locks and changes belong to the transaction of the work it is part of.
    enum class Purpose { Read, Effect };
    std::optional<QueryResult> runStatement(const HostSql &statement, const Binds &binds, bool transient,
                                            Purpose purpose = Purpose::Read);
    bool beginTransaction();
    StatementOutcome runUnderSavepoint(const HostSql &statement, const QList<Value> &values, ResultUse use);
    StatementOutcome runReadOnly(const HostSql &statement, const QList<Value> &values);
    // Makes the session's transactions read only (or read and write) unless they say otherwise;
    // false when the server refused.
    bool setSessionReadOnly(bool readOnly);
    bool undoToSavepointKeepingTransaction();
    int undoStatement(const SqlFailure &failure);
    void abandonTransaction();
    int endTransaction(const QString &command);
    // Opens the session again after it was lost (pending work is gone with it); false when the
    // server still cannot be reached, the old session then stays for the next attempt.
    bool reconnect();
    // Takes a newly opened connection as the one statements run on.
    void adopt(std::unique_ptr<SqlConnection> connection);
    void endTransactionIfNothingWritten();
    int readRow(QueryResult &result, const QList<Value *> &outs);
    // The values of the statement's host variables from the binds; none, with the failure set,
    // when one is missing or holds an object.
    std::optional<QList<Value>> boundValues(const HostSql &statement, const Binds &binds);
    // Reads the open server cursor, if any, to its end and closes it, so that the next statement
    // runs alone on the session.
    void finishServerCursor();
    // A statement's text split at its host variables; a singleton select's as firstRowOnly()
    // gives it. The system sends the same few texts over and over: each is parsed once.
    HostSql parsed(const QString &sql, bool firstRowOnly);
    std::unique_ptr<SqlConnection> openConnection(SqlFailure *failure);

    QString m_dbms;
    QString m_dbparm;
    QString m_logid;
    QString m_logpass;
    bool m_autocommit = false;
    bool m_statementSavepoints = true;

    int m_sqlcode = success;
    int m_sqldbcode = 0;
    QString m_sqlerrtext;
    QString m_sqlstate;
    int m_sqlnrows = 0;

    std::unique_ptr<SqlConnection> m_connection;
    QStringList m_secrets;       // passwords of the open connection, kept out of messages
    bool m_inTransaction = false; // BEGIN sent and the savepoint set
    bool m_driverOpensTransactions = false;
    bool m_sessionReadOnly = false; // the session's transactions read only by default
    quint64 m_transactionsOpened = 0; // which transaction is open: a step's mark lives in one
    struct StepMark
    {
        quint64 transaction = 0; // the transaction its savepoint was set in; 0 when none was open
    };
    QList<StepMark> m_steps;
    bool stepMarkHolds(const StepMark &mark) const;
    QHash<QString, HostSql> m_parsed;
    QHash<QString, HostSql> m_parsedFirstRow;
    ServerCursor *m_serverCursor = nullptr; // open on the session, not read to its end yet
};

} // namespace rt
