/*
 * Opens a connection through Qt's QPSQL driver, then runs SQL with libpq on the connection handle
 * that the driver holds. open has to succeed before control or run, because it fills m_libpq and
 * m_handle, which both rely on. Results from libpq go straight into a ResultHandle, which clears
 * them when it dies. A failed result is turned into an SqlFailure by failureOf; a good one from
 * run moves into a PgSource, which walks the rows forward and decodes a cell through pgtext when
 * it is asked for.
 */
#include "runtime/pgconnection.h"

#include "runtime/libpq.h"
#include "runtime/pgtext.h"

#include <QSqlDriver>
#include <QSqlError>

#include <vector>

namespace rt {

namespace {

// Owns one PGresult.
class ResultHandle
{
public:
    // Takes over the result, which may be null: libpq returns no result when it cannot send a
    // command or runs out of memory.
    ResultHandle(const LibPq *lib, LibPq::Result *result) : m_lib(lib), m_result(result) {}
    ~ResultHandle()
    {
        if (m_result)
            m_lib->clear(m_result);
    }
    // A copy would clear the same PGresult twice.
    ResultHandle(const ResultHandle &) = delete;
    ResultHandle &operator=(const ResultHandle &) = delete;

    LibPq::Result *get() const { return m_result; }
    const LibPq *lib() const { return m_lib; }
    // -1 matches no libpq status, so a null result counts as failed in succeeded().
    int status() const { return m_result ? m_lib->resultStatus(m_result) : -1; }
    bool succeeded() const
    {
        // A blank statement is a success too, though it gives neither rows nor a count.
        const int s = status();
        return s == LibPq::commandOk || s == LibPq::tuplesOk || s == LibPq::emptyQuery;
    }

private:
    const LibPq *m_lib;
    LibPq::Result *m_result;
};

// Gives a null string both without a result and for a field the server did not send. The text is
// copied, so it outlives the result.
QString errorField(const ResultHandle &result, char field)
{
    if (!result.get())
        return QString();
    const char *text = result.lib()->resultErrorField(result.get(), field);
    return text ? QString::fromUtf8(text) : QString();
}

// Has to run while the result is still held, since the fields are read from it. Severity "ERROR",
// primary "division by zero" and no detail give "ERROR: division by zero", passed on with the
// server's SQLSTATE, here 22012.
SqlFailure failureOf(const ResultHandle &result, LibPq::Conn *conn)
{
    const QString primary = errorField(result, LibPq::fieldPrimary);
    if (primary.isEmpty()) {
        // no server answer: the connection is gone or the client refused the statement
        const QString client = QString::fromUtf8(result.lib()->errorMessage(conn)).trimmed();
        // With no server fields there is no SQLSTATE to read, so 08006, connection failure, stands
        // in for it.
        return statementFailure(QStringLiteral("08006"), client);
    }
    const QString severity = errorField(result, LibPq::fieldSeverity);
    QString message = (severity.isEmpty() ? QStringLiteral("ERROR") : severity) + QStringLiteral(": ") + primary;
    const QString detail = errorField(result, LibPq::fieldDetail);
    if (!detail.isEmpty())
        message += QStringLiteral("\nDETAIL: ") + detail;
    return statementFailure(errorField(result, LibPq::fieldSqlState), message);
}

class PgSource final : public QueryResult::Source
{
public:
    // A command without rows keeps m_rows at 0, so next() is false at once. Column types are read
    // once here because value() needs them for each cell.
    explicit PgSource(std::unique_ptr<ResultHandle> result) : m_result(std::move(result))
    {
        const LibPq *lib = m_result->lib();
        LibPq::Result *r = m_result->get();
        m_rows = m_result->status() == LibPq::tuplesOk ? lib->ntuples(r) : 0;
        m_columns = lib->nfields(r);
        for (int c = 0; c < m_columns; ++c)
            m_types.push_back(lib->ftype(r, c));
    }

    // The cursor starts at -1, before the first row, so next() must come before value(). Two rows
    // answer true, true, false.
    bool next() override { return ++m_row < m_rows; }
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
        // libpq gives the count as text, "3" after an update of three rows, and empty text for
        // commands that have none, which toInt turns into 0.
        return QByteArray(m_result->lib()->cmdTuples(m_result->get())).toInt();
    }

    Value value(int column) const override
    {
        // Also covers a call before the first next() or after the last row, where m_row is no
        // valid index.
        if (column < 0 || column >= m_columns || m_row < 0 || m_row >= m_rows)
            return Value();
        const LibPq *lib = m_result->lib();
        LibPq::Result *r = m_result->get();
        const unsigned int type = m_types.at(std::size_t(column));
        // getvalue returns an empty string for NULL, so the null test must come first to tell the
        // two apart. The null still carries the column's type.
        if (lib->getisnull(r, m_row, column))
            return pgtext::decode(type, nullptr, 0);
        return pgtext::decode(type, lib->getvalue(r, m_row, column), lib->getlength(r, m_row, column));
    }

private:
    std::unique_ptr<ResultHandle> m_result;
    std::vector<unsigned int> m_types;
    int m_rows = 0;
    int m_columns = 0;
    int m_row = -1;
};

} // namespace

PgConnection::PgConnection() : SqlConnection(QStringLiteral("QPSQL")) {}

PgConnection::~PgConnection() = default;

std::unique_ptr<PgConnection> PgConnection::open(const NativeParams &params, SqlFailure *failure)
{
    // The constructor is private, so make_unique cannot reach it. On each early return the
    // unique_ptr destroys the half-opened connection.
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
    // The variant's bytes are about to be read as a raw pointer, so its type name is checked
    // first.
    const QVariant handle = db.driver()->handle();
    // registered under the name of the struct behind the PGconn typedef
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) {
        *failure = runtimeFailure(QStringLiteral("IM003"),
                                  QStringLiteral("El controlador QPSQL no da acceso a su conexión"));
        return nullptr;
    }
    // constData points at the pointer stored in the variant, so one dereference yields the PGconn.
    // It still belongs to the driver and must not be closed here.
    connection->m_handle = *static_cast<void *const *>(handle.constData());
    // The values read back are parsed in ISO form.
    if (const std::optional<SqlFailure> setup = connection->control(QStringLiteral("SET DateStyle TO ISO"))) {
        *failure = *setup;
        return nullptr;
    }
    return connection;
}

// Sends text without parameters and drops any rows; only success or failure comes back.
std::optional<SqlFailure> PgConnection::control(const QString &sql)
{
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    const ResultHandle result(m_libpq, m_libpq->exec(conn, sql.toUtf8().constData()));
    if (result.succeeded())
        return std::nullopt;
    return failureOf(result, conn);
}

StatementOutcome PgConnection::run(const HostSql &statement, const QList<Value> &values, ResultUse)
{
    auto *conn = static_cast<LibPq::Conn *>(m_handle);
    // Placeholders become $1, $2 and so on, the numbering by which execParams matches its values.
    const QByteArray text = statement.render([](int n) { return QLatin1Char('$') + QString::number(n); }).toUtf8();
    LibPq::Result *raw = nullptr;
    if (values.isEmpty()) {
        // For several statements exec hands back the result of the last one run, so that is what
        // the caller sees.
        raw = m_libpq->exec(conn, text.constData()); // the simple protocol: several statements may follow
    } else {
        // Owns the texts whose addresses go into the array below, so it must stay alive and
        // unchanged until execParams returns.
        std::vector<pgtext::Parameter> parameters;
        parameters.reserve(std::size_t(values.size()));
        for (const Value &v : values)
            parameters.push_back(pgtext::parameter(v));
        std::vector<unsigned int> types;
        std::vector<const char *> texts;
        for (const pgtext::Parameter &p : parameters) {
            types.push_back(p.type);
            // A null pointer is how libpq is told of an SQL NULL; an empty text stays a real empty
            // string.
            texts.push_back(p.text ? p.text->constData() : nullptr);
        }
        // The null lengths and formats mean that all parameters are text. The final 0 asks for
        // text columns too, the form pgtext::decode reads.
        raw = m_libpq->execParams(conn, text.constData(), int(parameters.size()), types.data(), texts.data(),
                                  nullptr, nullptr, 0);
    }
    auto result = std::make_unique<ResultHandle>(m_libpq, raw);
    // On failure the message is copied out before the result is cleared; on success ownership
    // moves on into the PgSource.
    if (!result->succeeded())
        return StatementOutcome{std::nullopt, failureOf(*result, conn)};
    return StatementOutcome{QueryResult(std::make_unique<PgSource>(std::move(result))), SqlFailure{}};
}

} // namespace rt
