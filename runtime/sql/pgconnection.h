#pragma once

#include "runtime/sql/connectparams.h"
#include "runtime/sql/sqlconnection.h"

#include <QByteArray>
#include <QHash>

#include <memory>

namespace rt {

struct LibPq;

// A connection through the native QPSQL driver. QPSQL opens and closes it; statements go
// through libpq on the driver's own connection handle, because QPSQL writes bound values into
// the text of an EXECUTE and cannot prepare a CALL at all, while libpq sends every value as a
// parameter apart from the statement.
class PgConnection final : public SqlConnection
{
public:
    // The open connection, or null with *failure set.
    static std::unique_ptr<PgConnection> open(const NativeParams &params, SqlFailure *failure);
    ~PgConnection() override;

    std::optional<SqlFailure> control(const QString &sql) override;
    StatementOutcome run(const QStringList &before, const HostSql &statement, const QList<Value> &values,
                         const QStringList &after, ResultUse use) override;
    StatementOutcome declareAndFetch(const QStringList &before, const HostSql &declare, const QList<Value> &values,
                                     const QString &fetch) override;
    bool send(const HostSql &statement, const QList<Value> &values) override;
    bool answered() override;
    StatementOutcome receive() override;
    void cancelSent() override;
    int socket() const override;

private:
    PgConnection();
    StatementOutcome runText(const QString &text, qsizetype afterCount);
    // The outcome of a text sent by the simple protocol, from its results as they come.
    StatementOutcome textOutcome(qsizetype afterCount);
    // A statement sent ahead is answered and its outcome kept before anything else goes out.
    void settleSent();
    // The outcome is the statement's, or with resultOfLast that of the last statement after it.
    StatementOutcome runPipeline(const QStringList &before, const QByteArray &statement, const QList<Value> &values,
                                 const QStringList &after, bool resultOfLast = false);
    void forgetPreparedIfFull();

    const LibPq *m_libpq = nullptr;
    void *m_handle = nullptr; // the driver's PGconn
    // Statements prepared on the server, by text and parameter types: the system runs the same
    // look-ups over and over, and a prepared statement skips the server's parse and plan.
    QHash<QByteArray, QByteArray> m_prepared;
    int m_preparedCount = 0;
    NativeParams m_server;       // where to ask whether the server answers (no password needed)
    bool m_stalled = false;      // the server stopped answering: nothing more goes to this session
    bool m_sent = false;         // a statement sent ahead waits for its answer on the session
    std::optional<StatementOutcome> m_answer;   // its outcome, read before another call went out
};

} // namespace rt
