#include "runtime/sql/transaction.h"

#include "runtime/sql/client_environment.h"
#include "runtime/sql/connectparams.h"
#include "runtime/sql/odbcconnection.h"
#include "runtime/sql/pgconnection.h"
#include "runtime/sql/server_cursor.h"

#include <QRegularExpression>

namespace rt {

namespace {

constexpr qsizetype kParsedStatements = 256;

// One savepoint, set when the transaction opens and moved past each statement that succeeds:
// the stack never grows, and a failure rolls back to just before the failed statement.
// READ WRITE: a session may read alone by default (see runReadOnly).
const QStringList openWithSavepoint = {QStringLiteral("BEGIN READ WRITE"), QStringLiteral("SAVEPOINT rt_statement")};
const QStringList moveSavepoint = {QStringLiteral("RELEASE SAVEPOINT rt_statement"),
                                   QStringLiteral("SAVEPOINT rt_statement")};
const QString undoToSavepoint = QStringLiteral("ROLLBACK TO SAVEPOINT rt_statement");
// A statement that may only read, run where no transaction is open, goes alone in a session
// whose transactions read only by default: the server refuses (25006) whatever in it would
// write, and then it runs again the usual way.
const QString readOnlyRefused = QStringLiteral("25006");
// Without savepoints a transaction opens with its first statement and nothing moves after each.
const QStringList openPlain = {QStringLiteral("BEGIN")};

enum class TransactionCommand { None, Begin, Commit, Rollback };

TransactionCommand transactionCommand(const QString &sql)
{
    // the longest command, with room for blanks and semicolons; any longer text is a statement
    if (sql.size() > 40)
        return TransactionCommand::None;
    QString text = sql.simplified().toLower();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    text = text.trimmed();
    static const QStringList commit = {QStringLiteral("commit"), QStringLiteral("commit work"),
                                       QStringLiteral("commit transaction"), QStringLiteral("end"),
                                       QStringLiteral("end work"), QStringLiteral("end transaction")};
    static const QStringList rollback = {QStringLiteral("rollback"), QStringLiteral("rollback work"),
                                         QStringLiteral("rollback transaction"), QStringLiteral("abort"),
                                         QStringLiteral("abort work"), QStringLiteral("abort transaction")};
    static const QStringList begin = {QStringLiteral("begin"), QStringLiteral("begin work"),
                                      QStringLiteral("begin transaction"), QStringLiteral("start transaction")};
    if (commit.contains(text))
        return TransactionCommand::Commit;
    if (rollback.contains(text))
        return TransactionCommand::Rollback;
    if (begin.contains(text))
        return TransactionCommand::Begin;
    return TransactionCommand::None;
}

// A data change that touched a row has written: no need to ask the server whether it did.
bool surelyWrote(const HostSql &statement, const QueryResult &result)
{
    static const QStringList changes = {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                                        QStringLiteral("merge")};
    return changes.contains(statement.firstKeyword()) && result.rowsAffected() > 0;
}

// A singleton select needs its first row only: asked for one row, the server plans for it and
// sends no more. A select that locks what it reads, creates a table (SELECT INTO) or holds
// several statements keeps its own form.
QString firstRowOnly(const QString &sql)
{
    static const QRegularExpression keepsItsForm(QStringLiteral(R"(\binto\b|;)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString body = sql.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body = body.chopped(1).trimmed();
    const HostSql statement(body);
    if (statement.firstKeyword() != QLatin1String("select") || statement.takesLocks() || keepsItsForm.match(body).hasMatch())
        return sql;
    // the line break ends a comment the statement may close with
    return QStringLiteral("SELECT * FROM (") + body + QStringLiteral("\n) AS rt_first_row LIMIT 1");
}

bool isProcedureName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:"[^"]+"|[A-Za-z_][A-Za-z0-9_$]*)(?:\.(?:"[^"]+"|[A-Za-z_][A-Za-z0-9_$]*))?$)"));
    return pattern.match(name).hasMatch();
}

bool isIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

// Answers whether the open transaction has only read: no transaction id assigned (no row changed
// or locked, no table created) and no lock taken on purpose (LOCK TABLE, advisory locks) beyond
// the share locks that reading takes.
const QString kOnlyRead = QStringLiteral(
    "SELECT CASE WHEN txid_current_if_assigned() IS NULL AND NOT EXISTS (SELECT 1 FROM pg_locks "
    "WHERE pid = pg_backend_pid() AND locktype <> 'virtualxid' AND mode <> 'AccessShareLock') THEN 1 ELSE 0 END");

SqlFailure notConnected()
{
    return runtimeFailure(QStringLiteral("08003"), QStringLiteral("La transacción no está conectada a la base de datos"));
}

std::optional<SqlFailure> intoMismatch(const QueryResult &result, const QList<Value *> &outs)
{
    if (result.columnCount() == outs.size())
        return std::nullopt;
    return runtimeFailure(QStringLiteral("07008"),
                          QStringLiteral("La sentencia devuelve %1 columnas para %2 variables")
                              .arg(result.columnCount())
                              .arg(outs.size()));
}

} // namespace

Transaction::Transaction(QObject *parent) : QObject(parent) {}

bool Transaction::onlyReads(const HostSql &statement)
{
    static const QStringList reading = {QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values"),
                                        QStringLiteral("table"), QStringLiteral("show")};
    return reading.contains(statement.firstKeyword()) && !statement.takesLocks();
}

Transaction::~Transaction()
{
    if (m_serverCursor)
        m_serverCursor->forgetTransaction();
    if (m_connection && m_inTransaction)
        m_connection->control(QStringLiteral("ROLLBACK"));
}

bool Transaction::isConnected() const
{
    return m_connection && m_connection->isOpen();
}

QSqlDatabase Transaction::database() const
{
    return m_connection ? m_connection->database() : QSqlDatabase();
}

void Transaction::clearStatus()
{
    m_sqlcode = success;
    m_sqldbcode = 0;
    m_sqlerrtext.clear();
    m_sqlstate.clear();
    m_sqlnrows = 0;
}

int Transaction::fail(const SqlFailure &failure)
{
    m_sqlcode = Transaction::failure;
    m_sqldbcode = failure.dbcode;
    m_sqlstate = failure.state;
    m_sqlerrtext = withoutSecrets(failure.errorText(), m_secrets);
    m_sqlnrows = 0;
    return m_sqlcode;
}

int Transaction::connect()
{
    clearStatus();
    if (isConnected())
        return fail(runtimeFailure(QStringLiteral("08002"), QStringLiteral("La transacción ya está conectada")));
    m_connection.reset();
    m_inTransaction = false;
    SqlFailure failure;
    std::unique_ptr<SqlConnection> connection = openConnection(&failure);
    if (!connection)
        return fail(failure);
    adopt(std::move(connection));
    return success;
}

std::unique_ptr<SqlConnection> Transaction::openConnection(SqlFailure *failure)
{
    closeClientPasswordFallbacks();
    const QString dbms = m_dbms.trimmed();
    const auto malformed = [failure](const QString &what) {
        *failure = runtimeFailure(QStringLiteral("08001"), QStringLiteral("Parámetros de conexión no válidos: ") + what,
                                  legacyDbCode::missingConnectData);
    };
    if (dbms.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0) {
        const auto parsed = parseOdbcDbparm(m_dbparm);
        if (const QString *error = std::get_if<QString>(&parsed)) {
            malformed(*error);
            return nullptr;
        }
        const OdbcParams &params = std::get<OdbcParams>(parsed);
        m_secrets = {params.password};
        if (!params.missingItems().isEmpty()) {
            *failure = missingConnectData(params.missingItems());
            return nullptr;
        }
        return OdbcConnection::open(params, failure);
    }
    if (dbms.compare(QLatin1String("JDBC"), Qt::CaseInsensitive) == 0) {
        m_secrets = {m_logpass};
        const auto parsed = parseJdbcDbparm(m_dbparm, m_logid, m_logpass);
        if (const QString *error = std::get_if<QString>(&parsed)) {
            malformed(*error);
            return nullptr;
        }
        const NativeParams &params = std::get<NativeParams>(parsed);
        if (!params.missingItems().isEmpty()) {
            *failure = missingConnectData(params.missingItems());
            return nullptr;
        }
        if (params.driverClass != QLatin1String(postgresJdbcDriver)) {
            *failure = runtimeFailure(QStringLiteral("IM002"),
                                      QStringLiteral("Controlador JDBC no admitido: ") + params.driverClass);
            return nullptr;
        }
        return PgConnection::open(params, failure);
    }
    *failure = runtimeFailure(QStringLiteral("IM002"),
                              dbms.isEmpty() ? QStringLiteral("No se indicó la interfaz de base de datos")
                                             : QStringLiteral("Interfaz de base de datos no admitida: ") + dbms);
    return nullptr;
}

int Transaction::disconnect()
{
    clearStatus();
    if (!m_connection)
        return fail(notConnected());
    finishServerCursor();
    if (m_inTransaction)
        m_connection->control(QStringLiteral("ROLLBACK"));
    m_connection.reset();
    m_inTransaction = false;
    m_secrets.clear();
    return success;
}

int Transaction::commit()
{
    return endTransaction(QStringLiteral("COMMIT"));
}

int Transaction::rollback()
{
    return endTransaction(QStringLiteral("ROLLBACK"));
}

namespace {

QString stepSavepoint(qsizetype depth)
{
    return QStringLiteral("rt_step_%1").arg(depth);
}

} // namespace

bool Transaction::stepMarkHolds(const StepMark &mark) const
{
    return m_inTransaction && mark.transaction != 0 && mark.transaction == m_transactionsOpened;
}

void Transaction::beginStep()
{
    StepMark mark;
    // a cursor reading in its own transaction, outside any open one, is left to go on
    if (m_connection && m_statementSavepoints && m_inTransaction) {
        finishServerCursor();
        // set before the statement savepoint, whose release after each statement would drop it
        const QString set = QStringLiteral("RELEASE SAVEPOINT rt_statement; SAVEPOINT %1; SAVEPOINT rt_statement")
                                .arg(stepSavepoint(m_steps.size() + 1));
        if (!m_connection->control(set))
            mark.transaction = m_transactionsOpened;
    }
    m_steps.append(mark);
}

int Transaction::undoStep()
{
    if (m_steps.isEmpty())
        return rollback();
    clearStatus();
    if (!m_connection)
        return fail(notConnected());
    if (!m_inTransaction)
        return success;
    finishServerCursor();
    if (!stepMarkHolds(m_steps.last()))
        return rollback();
    const QString back = QStringLiteral("ROLLBACK TO SAVEPOINT %1; SAVEPOINT rt_statement").arg(stepSavepoint(m_steps.size()));
    if (const std::optional<SqlFailure> failure = m_connection->control(back)) {
        // without its mark nothing of the transaction can be kept apart from the step's work
        abandonTransaction();
        return fail(*failure);
    }
    return success;
}

int Transaction::endStep()
{
    if (m_steps.isEmpty())
        return success;
    const int code = undoStep();
    if (code == success && stepMarkHolds(m_steps.last())) {
        // the release drops the statement savepoint set after the mark too
        m_connection->control(QStringLiteral("RELEASE SAVEPOINT %1; SAVEPOINT rt_statement").arg(stepSavepoint(m_steps.size())));
    }
    m_steps.removeLast();
    return code;
}

int Transaction::endTransaction(const QString &command)
{
    clearStatus();
    if (!m_connection)
        return fail(notConnected());
    finishServerCursor();
    if (!m_inTransaction)
        return success;
    // A failed COMMIT ends the transaction on the server too.
    m_inTransaction = false;
    if (const std::optional<SqlFailure> failure = m_connection->control(command)) {
        // the work is lost with the session; the next action finds a new one
        if (isConnectionLost(*failure))
            reconnect();
        return fail(*failure);
    }
    return success;
}

bool Transaction::beginTransaction()
{
    if (const std::optional<SqlFailure> failure = m_connection->control(openWithSavepoint.join(QStringLiteral("; ")))) {
        abandonTransaction();
        fail(*failure);
        return false;
    }
    m_inTransaction = true;
    ++m_transactionsOpened;
    return true;
}

void Transaction::abandonTransaction()
{
    m_connection->control(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

bool Transaction::undoToSavepointKeepingTransaction()
{
    if (!m_inTransaction)
        return true;
    if (!m_statementSavepoints) {
        // nothing of the transaction can be kept without its savepoint
        abandonTransaction();
        return false;
    }
    if (!m_connection->control(undoToSavepoint))
        return true;
    // Without the savepoint nothing of the transaction can be kept.
    abandonTransaction();
    return false;
}

int Transaction::undoStatement(const SqlFailure &failure)
{
    undoToSavepointKeepingTransaction();
    return fail(failure);
}

StatementOutcome Transaction::runUnderSavepoint(const HostSql &statement, const QList<Value> &values, ResultUse use)
{
    // The savepoint commands travel with the statement: no extra round trip.
    const bool opening = !m_inTransaction && !m_autocommit;
    const QStringList before = !opening || m_driverOpensTransactions ? QStringList()
                             : m_statementSavepoints                ? openWithSavepoint
                                                                    : openPlain;
    const QStringList after = (opening || m_inTransaction) && m_statementSavepoints ? moveSavepoint : QStringList();
    m_inTransaction = m_inTransaction || opening;
    if (opening)
        ++m_transactionsOpened;
    return m_connection->run(before, statement, values, after, use);
}

StatementOutcome Transaction::runReadOnly(const HostSql &statement, const QList<Value> &values)
{
    // The statement goes alone, prepared once, in a session whose transactions read only unless
    // they open READ WRITE: the server ends it as the one-statement transaction it is, and a
    // function that tries to write is refused.
    // (again after a reconnection: a new session reads and writes by default)
    const auto attempt = [&] {
        if (!setSessionReadOnly(true))
            return StatementOutcome{std::nullopt, runtimeFailure(readOnlyRefused, QStringLiteral("La sesión no admite solo lectura"))};
        return m_connection->run({}, statement, values, {}, ResultUse::Transient);
    };
    StatementOutcome outcome = attempt();
    if (!outcome.result && isStalePreparedStatement(outcome.failure))
        outcome = attempt();
    if (!outcome.result && isConnectionLost(outcome.failure) && reconnect())
        outcome = attempt();
    return outcome;
}

bool Transaction::setSessionReadOnly(bool readOnly)
{
    if (m_sessionReadOnly == readOnly)
        return true;
    const QString characteristics = readOnly ? QStringLiteral("READ ONLY") : QStringLiteral("READ WRITE");
    if (m_connection->control(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ") + characteristics))
        return false;
    m_sessionReadOnly = readOnly;
    return true;
}

std::optional<QueryResult> Transaction::runStatement(const HostSql &statement, const Binds &binds, bool transient,
                                                     Purpose purpose)
{
    clearStatus();
    if (!m_connection) {
        fail(notConnected());
        return std::nullopt;
    }
    finishServerCursor();
    const std::optional<QList<Value>> values = boundValues(statement, binds);
    if (!values)
        return std::nullopt;
    const QList<Value> &bound = *values;
    // each statement of an autocommitted session writes what it may
    if (m_autocommit && !m_inTransaction && !setSessionReadOnly(false)) {
        fail(runtimeFailure(readOnlyRefused, QStringLiteral("La sesión no admite escritura")));
        return std::nullopt;
    }
    const ResultUse use = transient ? ResultUse::Transient : ResultUse::Held;
    const bool opensTransaction = !m_inTransaction && !m_autocommit;
    // A result read at once needs no transaction left open behind it. Without savepoints the
    // caller ends every transaction itself.
    if (opensTransaction && transient && m_statementSavepoints && purpose == Purpose::Read && onlyReads(statement)) {
        StatementOutcome outcome = runReadOnly(statement, bound);
        if (outcome.result)
            return std::move(outcome.result);
        if (!isReadOnlyRefusal(outcome.failure)) {
            fail(outcome.failure);
            return std::nullopt;
        }
    }
    StatementOutcome outcome = runUnderSavepoint(statement, bound, use);
    // A statement prepared before a table changed its columns must be prepared again.
    if (!outcome.result && isStalePreparedStatement(outcome.failure) && undoToSavepointKeepingTransaction())
        outcome = runUnderSavepoint(statement, bound, use);
    // A lost session is opened again at once. The statement runs again only when it opened
    // the transaction itself: nothing of it can have been kept, and no earlier work was lost.
    if (!outcome.result && isConnectionLost(outcome.failure) && reconnect() && opensTransaction)
        outcome = runUnderSavepoint(statement, bound, use);
    if (!outcome.result) {
        undoStatement(outcome.failure);
        if (opensTransaction && m_inTransaction)
            endTransactionIfNothingWritten();
        return std::nullopt;
    }
    if (opensTransaction && !surelyWrote(statement, *outcome.result))
        endTransactionIfNothingWritten();
    return std::move(outcome.result);
}

std::optional<QList<Value>> Transaction::boundValues(const HostSql &statement, const Binds &binds)
{
    const auto values = statement.values(binds);
    if (const QString *missing = std::get_if<QString>(&values)) {
        fail(runtimeFailure(QStringLiteral("07002"), QStringLiteral("Falta el valor de la variable :") + *missing));
        return std::nullopt;
    }
    const QList<Value> &bound = std::get<QList<Value>>(values);
    for (qsizetype i = 0; i < bound.size(); ++i) {
        if (bound.at(i).type() == ValueType::Object) {
            fail(runtimeFailure(QStringLiteral("HY105"), QStringLiteral("La variable :%1 lleva un objeto, no un valor")
                                                             .arg(statement.names().at(i))));
            return std::nullopt;
        }
    }
    return bound;
}

void Transaction::finishServerCursor()
{
    // the rows wait in the cursor for the store that reads it; a failure stays there for it too
    if (m_serverCursor)
        m_serverCursor->readToEnd();
}

bool Transaction::reconnect()
{
    m_inTransaction = false;
    SqlFailure failure;
    std::unique_ptr<SqlConnection> connection = openConnection(&failure);
    if (!connection)
        return false;
    adopt(std::move(connection));
    return true;
}

void Transaction::adopt(std::unique_ptr<SqlConnection> connection)
{
    m_connection = std::move(connection);
    m_sessionReadOnly = false;
    m_driverOpensTransactions = !m_statementSavepoints && !m_autocommit && m_connection->letDriverOpenTransactions();
}

void Transaction::endTransactionIfNothingWritten()
{
    // Without savepoints the caller ends every statement's transaction itself.
    if (!m_statementSavepoints)
        return;
    // Reading alone must not leave the shared session idle inside a transaction: its locks
    // would block other sessions until the next commit.
    StatementOutcome check = m_connection->run({}, HostSql(kOnlyRead), {}, {}, ResultUse::Transient);
    if (!check.result || !check.result->next() || check.result->value(0).toLong() != 1)
        return;
    if (!m_connection->control(QStringLiteral("COMMIT")))
        m_inTransaction = false;
}

HostSql Transaction::parsed(const QString &sql, bool firstRowOnly)
{
    QHash<QString, HostSql> &cache = firstRowOnly ? m_parsedFirstRow : m_parsed;
    if (const auto found = cache.constFind(sql); found != cache.constEnd())
        return found.value();
    if (cache.size() >= kParsedStatements)
        cache.clear();
    return cache.insert(sql, HostSql(firstRowOnly ? rt::firstRowOnly(sql) : sql)).value();
}

int Transaction::readRow(QueryResult &result, const QList<Value *> &outs)
{
    if (!result.next()) {
        m_sqlcode = notFound;
        m_sqlnrows = 0;
        return m_sqlcode;
    }
    for (qsizetype i = 0; i < outs.size(); ++i) {
        if (Value *target = outs.at(i))
            *target = result.value(int(i)).convertedTo(target->type());
    }
    m_sqlcode = success;
    m_sqlnrows = 1;
    return m_sqlcode;
}

int Transaction::selectInto(const QString &sql, const Binds &binds, const QList<Value *> &outs)
{
    std::optional<QueryResult> result = runStatement(parsed(sql, true), binds, true);
    if (!result)
        return m_sqlcode;
    if (const std::optional<SqlFailure> mismatch = intoMismatch(*result, outs))
        return fail(*mismatch);
    return readRow(*result, outs);
}

int Transaction::execute(const QString &sql, const Binds &binds)
{
    switch (transactionCommand(sql)) {
    case TransactionCommand::Commit: return commit();
    case TransactionCommand::Rollback: return rollback();
    case TransactionCommand::Begin:
        clearStatus();
        if (!m_connection)
            return fail(notConnected());
        finishServerCursor();
        return m_inTransaction || beginTransaction() ? success : m_sqlcode;
    case TransactionCommand::None: break;
    }
    const HostSql statement = parsed(sql, false);
    // a query run here is run for what it does (its rows are only counted): never alone
    std::optional<QueryResult> result = runStatement(statement, binds, true, Purpose::Effect);
    if (!result)
        return m_sqlcode;
    int rows = 0;
    if (result->returnsRows()) {
        while (result->next())
            ++rows;
    } else {
        rows = result->rowsAffected();
    }
    m_sqlnrows = rows;
    m_sqlcode = statement.countsRows() && rows == 0 ? notFound : success;
    return m_sqlcode;
}

int Transaction::call(const QString &procedure, const Binds &args, const QList<Value *> &outs)
{
    clearStatus();
    if (!isProcedureName(procedure))
        return fail(runtimeFailure(QStringLiteral("42602"), QStringLiteral("Nombre de procedimiento no válido: ") + procedure));
    QStringList named;
    for (const Bind &arg : args) {
        const QString name = arg.name.startsWith(QLatin1Char(':')) ? arg.name.mid(1) : arg.name;
        if (!isIdentifier(name))
            return fail(runtimeFailure(QStringLiteral("42602"), QStringLiteral("Nombre de parámetro no válido: ") + name));
        named << name + QStringLiteral(" => :") + name;
    }
    const HostSql statement(QStringLiteral("CALL %1(%2)").arg(procedure, named.join(QStringLiteral(", "))));
    std::optional<QueryResult> result = runStatement(statement, args, true);
    if (!result || outs.isEmpty())
        return m_sqlcode;
    if (!result->returnsRows()) {
        m_sqlcode = notFound; // the procedure gives nothing back
        return m_sqlcode;
    }
    if (const std::optional<SqlFailure> mismatch = intoMismatch(*result, outs))
        return fail(*mismatch);
    return readRow(*result, outs);
}

std::optional<QueryResult> Transaction::run(const QString &sql, const Binds &binds)
{
    std::optional<QueryResult> result = runStatement(parsed(sql, false), binds, false);
    if (result && !result->returnsRows())
        m_sqlnrows = result->rowsAffected();
    return result;
}

} // namespace rt
