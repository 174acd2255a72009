#include "runtime/sql/pgconnection.h"

#include "runtime/sql/libpq.h"
#include "runtime/sql/pgtext.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <poll.h>

namespace rt {

namespace {

constexpr qsizetype maxPreparedStatements = 200;

// Owns one PGresult.
class ResultHandle
{
public:
    ResultHandle(const LibPq *lib, LibPq::Result *result) : m_lib(lib), m_result(result) {}
    ~ResultHandle()
    {
        if (m_result)
            m_lib->clear(m_result);
    }
    ResultHandle(const ResultHandle &) = delete;
    ResultHandle &operator=(const ResultHandle &) = delete;

    LibPq::Result *get() const { return m_result; }
    const LibPq *lib() const { return m_lib; }
    int status() const { return m_result ? m_lib->resultStatus(m_result) : -1; }
    bool succeeded() const
    {
        const int s = status();
        return s == LibPq::commandOk || s == LibPq::tuplesOk || s == LibPq::emptyQuery;
    }

private:
    const LibPq *m_lib;
    LibPq::Result *m_result;
};

QString errorField(const ResultHandle &result, char field)
{
    if (!result.get())
        return QString();
    const char *text = result.lib()->resultErrorField(result.get(), field);
    return text ? QString::fromUtf8(text) : QString();
}

SqlFailure failureOf(const ResultHandle &result, LibPq::Conn *conn)
{
    const QString primary = errorField(result, LibPq::fieldPrimary);
    if (primary.isEmpty()) {
        // no server answer: the connection is gone or the client refused the statement
        const QString client = QString::fromUtf8(result.lib()->errorMessage(conn)).trimmed();
        return statementFailure(QStringLiteral("08006"), client);
    }
    const QString severity = errorField(result, LibPq::fieldSeverity);
    QString message = (severity.isEmpty() ? QStringLiteral("ERROR") : severity) + QStringLiteral(": ") + primary;
    const QString detail = errorField(result, LibPq::fieldDetail);
    if (!detail.isEmpty())
        message += QStringLiteral("\nDETAIL: ") + detail;
    return statementFailure(errorField(result, LibPq::fieldSqlState), message);
}

// A value the program cannot hold exactly (an infinite date, NaN...) refuses the whole result:
// read as null or as another value it would be shown, and written back, as what it is not.
std::optional<SqlFailure> unreadableValue(const ResultHandle &result)
{
    if (result.status() != LibPq::tuplesOk)
        return std::nullopt;
    const LibPq *lib = result.lib();
    LibPq::Result *r = result.get();
    const int rows = lib->ntuples(r);
    std::vector<int> columns;   // those whose type can hold such a value
    std::vector<unsigned int> types(std::size_t(lib->nfields(r)));
    for (int column = 0; column < lib->nfields(r); ++column) {
        types[std::size_t(column)] = lib->ftype(r, column);
        if (pgtext::mayBeUnreadable(types[std::size_t(column)]))
            columns.push_back(column);
    }
    const auto unreadableAt = [&](int row, int column) -> std::optional<QString> {
        // no value of these types is written as an empty text: that is a null
        const int length = lib->getlength(r, row, column);
        if (length == 0)
            return std::nullopt;
        return pgtext::unreadable(types[std::size_t(column)], lib->getvalue(r, row, column), length);
    };
    // looked for row by row, as the result lies in memory: a pass down each column would bring
    // every row's cells into the cache again for each column
    const auto anyInRow = [&](int row) {
        return std::any_of(columns.begin(), columns.end(), [&](int column) { return unreadableAt(row, column).has_value(); });
    };
    int row = 0;
    while (row < rows && !anyInRow(row))
        ++row;
    if (row == rows)
        return std::nullopt;
    // the refusal names the first column that holds one, at its first row
    for (const int column : columns) {
        for (row = 0; row < rows; ++row) {
            const std::optional<QString> value = unreadableAt(row, column);
            if (!value)
                continue;
            const ValueType valueType = pgtext::valueType(types[std::size_t(column)]);
            const bool temporal = valueType == ValueType::Date || valueType == ValueType::DateTime || valueType == ValueType::Time;
            return unreadableValueFailure(QString::fromUtf8(lib->fname(r, column)), row + 1, *value, temporal);
        }
    }
    return std::nullopt;
}

class PgSource final : public QueryResult::Source
{
public:
    explicit PgSource(std::unique_ptr<ResultHandle> result) : m_result(std::move(result))
    {
        const LibPq *lib = m_result->lib();
        LibPq::Result *r = m_result->get();
        m_rows = m_result->status() == LibPq::tuplesOk ? lib->ntuples(r) : 0;
        m_columns = lib->nfields(r);
        for (int c = 0; c < m_columns; ++c) {
            m_types.push_back(lib->ftype(r, c));
            m_valueTypes.push_back(pgtext::valueType(m_types.back()));
        }
    }

    bool next() override
    {
        if (m_row < m_rows)
            ++m_row;
        return m_row < m_rows;
    }
    int columnCount() const override { return m_columns; }
    bool returnsRows() const override { return m_result->status() == LibPq::tuplesOk; }

    QString columnName(int column) const override
    {
        if (column < 0 || column >= m_columns)
            return QString();
        return QString::fromUtf8(m_result->lib()->fname(m_result->get(), column));
    }

    int rowsAffected() const override
    {
        if (returnsRows())
            return m_rows;
        return QByteArray(m_result->lib()->cmdTuples(m_result->get())).toInt();
    }

    int knownRowCount() const override { return returnsRows() ? m_rows : -1; }

    Value value(int column) const override
    {
        if (column < 0 || column >= m_columns || m_row < 0 || m_row >= m_rows)
            return Value();
        const LibPq *lib = m_result->lib();
        LibPq::Result *r = m_result->get();
        const unsigned int type = m_types.at(std::size_t(column));
        if (lib->getisnull(r, m_row, column))
            return pgtext::decode(type, nullptr, 0);
        return pgtext::decode(type, lib->getvalue(r, m_row, column), lib->getlength(r, m_row, column));
    }

    bool cellText(int column, ValueType *type, const char **text, int *length) const override
    {
        if (column < 0 || column >= m_columns || m_row < 0 || m_row >= m_rows)
            return false;
        const LibPq *lib = m_result->lib();
        LibPq::Result *r = m_result->get();
        *type = m_valueTypes[std::size_t(column)];
        // only an empty text may be a null one
        *length = lib->getlength(r, m_row, column);
        *text = *length == 0 && lib->getisnull(r, m_row, column) ? nullptr : lib->getvalue(r, m_row, column);
        return true;
    }

private:
    std::unique_ptr<ResultHandle> m_result;
    std::vector<unsigned int> m_types;
    std::vector<ValueType> m_valueTypes;
    int m_rows = 0;
    int m_columns = 0;
    int m_row = -1;
};

std::vector<pgtext::Parameter> parametersOf(const QList<Value> &values)
{
    std::vector<pgtext::Parameter> parameters;
    parameters.reserve(std::size_t(values.size()));
    for (const Value &v : values)
        parameters.push_back(pgtext::parameter(v));
    return parameters;
}

// The types and texts of parameters as libpq takes them; the texts stay the parameters' own.
struct ParameterArrays
{
    explicit ParameterArrays(const std::vector<pgtext::Parameter> &parameters)
    {
        for (const pgtext::Parameter &p : parameters) {
            types.push_back(p.type);
            texts.push_back(p.text ? p.text->constData() : nullptr);
        }
    }
    std::vector<unsigned int> types;
    std::vector<const char *> texts;
};

using Results = std::vector<std::unique_ptr<ResultHandle>>;

// How long the server may keep silent before it is asked, on a connection apart, whether it
// still answers, and how long that question may take. A server that is only busy (a long report,
// a lock wait bounded by the session's lock_timeout) answers it, and the wait goes on.
constexpr int kSilenceBeforeAskingMs = 3000;
constexpr int kAskTimeoutSeconds = 2;

// The session's server, where to ask, and whether it stopped answering.
struct Server
{
    const NativeParams &params;
    bool &stalled;
};

bool serverAnswers(const LibPq *lib, const NativeParams &params)
{
    const QByteArray host = params.host.toUtf8();
    const QByteArray port = QByteArray::number(params.port);
    const QByteArray database = params.database.toUtf8();
    const QByteArray timeout = QByteArray::number(kAskTimeoutSeconds);
    const char *const keywords[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char *const values[] = {host.constData(), port.constData(), database.constData(), timeout.constData(), nullptr};
    return lib->pingParams(keywords, values, 0) != LibPq::pingNoResponse;
}

// The next result of the session, as getResult gives it, without waiting for ever on a server
// that stopped answering: null then, with `stalled` set.
LibPq::Result *awaitResult(const LibPq *lib, LibPq::Conn *conn, const Server &server)
{
    if (server.stalled)
        return nullptr;
    QElapsedTimer silent;
    silent.start();
    while (lib->isBusy(conn)) {
        pollfd wait{lib->socket(conn), POLLIN, 0};
        const int ready = ::poll(&wait, 1, 200);
        if (ready < 0 && errno != EINTR)
            break;   // getResult tells what went wrong
        if (ready > 0) {
            if (!lib->consumeInput(conn))
                break;
            silent.restart();
        } else if (silent.elapsed() >= kSilenceBeforeAskingMs) {
            if (!serverAnswers(lib, server.params)) {
                server.stalled = true;
                return nullptr;
            }
            silent.restart();
        }
    }
    return lib->getResult(conn);
}

// The simple protocol: one text, any number of statements, one result each.
Results sendText(const LibPq *lib, LibPq::Conn *conn, const QString &text, const Server &server)
{
    Results results;
    if (server.stalled || !lib->sendQuery(conn, text.toUtf8().constData()))
        return results;
    while (LibPq::Result *r = awaitResult(lib, conn, server))
        results.push_back(std::make_unique<ResultHandle>(lib, r));
    return results;
}

// The results of a pipeline of `queries` queries: one per query, each followed by a null, then
// the sync. A broken connection gives nulls only: stop once every query has had its chance.
Results collectPipeline(const LibPq *lib, LibPq::Conn *conn, qsizetype queries, const Server &server)
{
    Results results;
    std::unique_ptr<ResultHandle> current;
    int nullsInARow = 0;
    while (nullsInARow <= queries) {
        LibPq::Result *r = awaitResult(lib, conn, server);
        if (!r) {
            ++nullsInARow;
            if (current)
                results.push_back(std::move(current));
            continue;
        }
        nullsInARow = 0;
        auto handle = std::make_unique<ResultHandle>(lib, r);
        if (handle->status() == LibPq::pipelineSyncReached)
            break;
        current = std::move(handle);
    }
    return results;
}

// The server stopped answering: the statement is given up and the session with it; the next
// statement opens a new one.
SqlFailure stalledFailure()
{
    return runtimeFailure(QStringLiteral("HYT00"), QStringLiteral("El servidor de base de datos no responde"));
}

SqlFailure lostSession()
{
    return runtimeFailure(QStringLiteral("08003"),
                          QStringLiteral("La conexión con el servidor de base de datos se perdió"));
}

SqlFailure noStatementResult()
{
    return runtimeFailure(QStringLiteral("HY000"), QStringLiteral("El servidor no devolvió el resultado de la sentencia"));
}

} // namespace

PgConnection::PgConnection() : SqlConnection(QStringLiteral("QPSQL")) {}

PgConnection::~PgConnection() = default;

std::unique_ptr<PgConnection> PgConnection::open(const NativeParams &params, SqlFailure *failure)
{
    std::unique_ptr<PgConnection> connection(new PgConnection);
    if (const std::optional<SqlFailure> missing = connection->missingQtDriver()) {
        *failure = *missing;
        return nullptr;
    }
    connection->m_libpq = libPq();
    if (!connection->m_libpq) {
        *failure = runtimeFailure(QStringLiteral("IM003"),
                                  QStringLiteral("No se pudo cargar la biblioteca cliente de PostgreSQL"));
        return nullptr;
    }
    QSqlDatabase db = connection->database();
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setDatabaseName(params.database);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=15"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        *failure = connectFailure(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    // registered under the name of the struct behind the PGconn typedef
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) {
        *failure = runtimeFailure(QStringLiteral("IM003"),
                                  QStringLiteral("El controlador QPSQL no da acceso a su conexión"));
        return nullptr;
    }
    connection->m_handle = *static_cast<void *const *>(handle.constData());
    connection->m_server = params;
    connection->m_server.password.clear();
    if (const std::optional<SqlFailure> setup = connection->control(sessionSettings())) {
        *failure = *setup;
        return nullptr;
    }
    return connection;
}

std::optional<SqlFailure> PgConnection::control(const QString &sql)
{
    settleSent();
    if (m_stalled)
        return lostSession();
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    const Results results = sendText(m_libpq, conn, sql, Server{m_server, m_stalled});
    if (m_stalled)
        return stalledFailure();
    const auto failed = std::find_if(results.begin(), results.end(), [](const auto &r) { return !r->succeeded(); });
    if (!results.empty() && failed == results.end())
        return std::nullopt;
    const ResultHandle none(m_libpq, nullptr);
    return failureOf(failed != results.end() ? **failed : none, conn);
}

StatementOutcome PgConnection::run(const QStringList &before, const HostSql &statement, const QList<Value> &values,
                                   const QStringList &after, ResultUse)
{
    settleSent();
    if (m_stalled)
        return StatementOutcome{std::nullopt, lostSession()};
    const QString core = statement.render([](int n) { return QLatin1Char('$') + QString::number(n); });
    // Without values the simple protocol takes the whole text, several statements included;
    // with values each statement goes apart, prepared, all in one pipeline.
    if (values.isEmpty())
        return runText((before + QStringList{core} + after).join(QStringLiteral("; ")), after.size());
    return runPipeline(before, core.toUtf8(), values, after);
}

StatementOutcome PgConnection::declareAndFetch(const QStringList &before, const HostSql &declare,
                                               const QList<Value> &values, const QString &fetch)
{
    settleSent();
    if (m_stalled)
        return StatementOutcome{std::nullopt, lostSession()};
    const QString core = declare.render([](int n) { return QLatin1Char('$') + QString::number(n); });
    // the fetch's result is the last one: nothing comes after it
    if (values.isEmpty())
        return runText((before + QStringList{core, fetch}).join(QStringLiteral("; ")), 0);
    return runPipeline(before, core.toUtf8(), values, {fetch}, true);
}

StatementOutcome PgConnection::runText(const QString &text, qsizetype afterCount)
{
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    if (!m_libpq->sendQuery(conn, text.toUtf8().constData())) {
        const ResultHandle none(m_libpq, nullptr);
        return StatementOutcome{std::nullopt, failureOf(none, conn)};
    }
    return textOutcome(afterCount);
}

bool PgConnection::send(const HostSql &statement, const QList<Value> &values)
{
    if (m_stalled || m_sent)
        return false;
    m_answer.reset();
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    const QByteArray text = statement.render([](int n) { return QLatin1Char('$') + QString::number(n); }).toUtf8();
    if (values.isEmpty()) {
        m_sent = m_libpq->sendQuery(conn, text.constData()) != 0;
    } else {
        const std::vector<pgtext::Parameter> parameters = parametersOf(values);
        const ParameterArrays arrays(parameters);
        m_sent = m_libpq->sendQueryParams(conn, text.constData(), int(arrays.types.size()), arrays.types.data(),
                                          arrays.texts.data(), nullptr, nullptr, 0) != 0;
    }
    // not sent: the caller runs it the usual way, which tells what went wrong
    return m_sent;
}

bool PgConnection::answered()
{
    if (!m_sent)
        return true;
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    // a connection that broke is answered: receive() tells the failure
    return !m_libpq->consumeInput(conn) || !m_libpq->isBusy(conn);
}

StatementOutcome PgConnection::receive()
{
    settleSent();
    if (std::optional<StatementOutcome> answer = std::exchange(m_answer, std::nullopt))
        return std::move(*answer);
    return SqlConnection::receive();
}

void PgConnection::cancelSent()
{
    if (m_sent && !answered())
        m_libpq->cancel(static_cast<LibPq::Conn *>(m_handle));
}

int PgConnection::socket() const
{
    return m_libpq->socket(static_cast<const LibPq::Conn *>(m_handle));
}

void PgConnection::settleSent()
{
    if (!m_sent)
        return;
    m_sent = false;
    m_answer = textOutcome(0);
}

StatementOutcome PgConnection::textOutcome(qsizetype afterCount)
{
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    Results results;
    while (LibPq::Result *r = awaitResult(m_libpq, conn, Server{m_server, m_stalled}))
        results.push_back(std::make_unique<ResultHandle>(m_libpq, r));
    if (m_stalled)
        return StatementOutcome{std::nullopt, stalledFailure()};
    const auto failed = std::find_if(results.begin(), results.end(), [](const auto &r) { return !r->succeeded(); });
    if (results.empty() || failed != results.end()) {
        const ResultHandle none(m_libpq, nullptr);
        return StatementOutcome{std::nullopt, failureOf(failed != results.end() ? **failed : none, conn)};
    }
    // the statement's own result comes just before those of the statements after it
    const qsizetype statementIndex = qsizetype(results.size()) - 1 - afterCount;
    if (statementIndex < 0)
        return StatementOutcome{std::nullopt, noStatementResult()};
    if (std::optional<SqlFailure> refused = unreadableValue(*results[std::size_t(statementIndex)]))
        return StatementOutcome{std::nullopt, *refused};
    return StatementOutcome{QueryResult(std::make_unique<PgSource>(std::move(results[std::size_t(statementIndex)]))),
                            SqlFailure{}};
}

StatementOutcome PgConnection::runPipeline(const QStringList &before, const QByteArray &statement,
                                           const QList<Value> &values, const QStringList &after, bool resultOfLast)
{
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    forgetPreparedIfFull();
    if (!m_libpq->enterPipelineMode(conn)) {
        const ResultHandle none(m_libpq, nullptr);
        return StatementOutcome{std::nullopt, failureOf(none, conn)};
    }

    struct Sent
    {
        QByteArray key;
        QByteArray name;
        bool prepares; // the Parse of a statement not prepared yet; its execution follows
        bool givesResult;
    };
    std::vector<Sent> sent;
    bool sentAll = true;
    const auto send = [&](const QByteArray &text, const std::vector<pgtext::Parameter> &parameters, bool givesResult) {
        const ParameterArrays arrays(parameters);
        const std::vector<unsigned int> &types = arrays.types;
        const std::vector<const char *> &texts = arrays.texts;
        // the types are part of the key: a prepared statement keeps the types it was prepared with
        QByteArray key = text;
        key.append('\0').append(reinterpret_cast<const char *>(types.data()), qsizetype(types.size() * sizeof(unsigned int)));
        QByteArray name = m_prepared.value(key);
        if (name.isEmpty()) {
            name = "rt_" + QByteArray::number(++m_preparedCount);
            sentAll = sentAll && m_libpq->sendPrepare(conn, name.constData(), text.constData(), int(types.size()), types.data());
            sent.push_back({key, name, true, givesResult});
        }
        sentAll = sentAll && m_libpq->sendQueryPrepared(conn, name.constData(), int(texts.size()), texts.data(), nullptr,
                                                        nullptr, 0);
        sent.push_back({key, name, false, givesResult});
    };
    for (const QString &control : before)
        send(control.toUtf8(), {}, false);
    send(statement, parametersOf(values), !resultOfLast || after.isEmpty());
    for (qsizetype i = 0; i < after.size(); ++i)
        send(after.at(i).toUtf8(), {}, resultOfLast && i == after.size() - 1);
    sentAll = m_libpq->pipelineSync(conn) && sentAll;
    Results results = collectPipeline(m_libpq, conn, qsizetype(sent.size()), Server{m_server, m_stalled});
    if (m_stalled)
        return StatementOutcome{std::nullopt, stalledFailure()};
    m_libpq->exitPipelineMode(conn);

    if (!sentAll || results.size() != sent.size()) {
        const ResultHandle none(m_libpq, nullptr);
        return StatementOutcome{std::nullopt, failureOf(none, conn)};
    }
    std::optional<SqlFailure> failure;
    std::unique_ptr<ResultHandle> statementResult;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const Sent &item = sent[i];
        const bool ok = results[i]->succeeded();
        if (item.prepares && ok)
            m_prepared.insert(item.key, item.name);
        if (!ok && !failure) {
            failure = failureOf(*results[i], conn);
            // the prepared statement no longer fits the table, or is gone: prepare it again next time
            if (failure->state == QLatin1String("0A000") || failure->state == QLatin1String("26000"))
                m_prepared.remove(item.key);
        }
        if (item.givesResult && !item.prepares)
            statementResult = std::move(results[i]);
    }
    if (!failure && statementResult)
        failure = unreadableValue(*statementResult);
    if (failure)
        return StatementOutcome{std::nullopt, *failure};
    return StatementOutcome{QueryResult(std::make_unique<PgSource>(std::move(statementResult))), SqlFailure{}};
}

void PgConnection::forgetPreparedIfFull()
{
    if (m_prepared.size() < maxPreparedStatements)
        return;
    QStringList deallocate;
    for (const QByteArray &name : std::as_const(m_prepared))
        deallocate << QStringLiteral("DEALLOCATE ") + QString::fromLatin1(name);
    control(deallocate.join(QStringLiteral("; ")));
    m_prepared.clear();
}

} // namespace rt
