#include "runtime/sql/odbcconnection.h"

#include <QLibrary>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace rt {

namespace {

constexpr qsizetype maxPreparedStatements = 64;

// QSqlError carries the driver's native error number, not the SQLSTATE; the diagnostic records
// of the statement handle still hold it right after the failure. QODBC has loaded the driver
// manager already, so the function is taken from it rather than linked.
using GetDiagRec = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR *, SQLINTEGER *,
                                 SQLWCHAR *, SQLSMALLINT, SQLSMALLINT *);

GetDiagRec getDiagRec()
{
    static const GetDiagRec function = [] {
        QLibrary driverManager(QStringLiteral("odbc"), 2);
        return reinterpret_cast<GetDiagRec>(driverManager.resolve("SQLGetDiagRecW"));
    }();
    return function;
}

QString fromSqlWChar(const SQLWCHAR *text, qsizetype length)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager speaks UTF-16");
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

SqlFailure failureOf(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    const GetDiagRec diag = getDiagRec();
    if (diag && handle.metaType() == QMetaType::fromType<SQLHANDLE>()) {
        const SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());
        SQLWCHAR state[6] = {};
        SQLINTEGER nativeCode = 0;
        SQLWCHAR message[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN r = diag(SQL_HANDLE_STMT, statement, 1, state, &nativeCode, message,
                                 SQLSMALLINT(std::size(message)), &length);
        if (SQL_SUCCEEDED(r)) {
            const qsizetype shown = std::min<qsizetype>(length, qsizetype(std::size(message)) - 1);
            return statementFailure(fromSqlWChar(state, 5), fromSqlWChar(message, shown));
        }
    }
    const QSqlError error = query.lastError();
    return statementFailure(QString(), error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

QVariant bindVariant(const Value &value)
{
    if (value.isNull()) {
        switch (value.type()) {
        case ValueType::Integer: case ValueType::Long: return QVariant(QMetaType::fromType<int>());
        case ValueType::ULong: return QVariant(QMetaType::fromType<qlonglong>());
        case ValueType::Double: return QVariant(QMetaType::fromType<double>());
        case ValueType::Date: return QVariant(QMetaType::fromType<QDate>());
        case ValueType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
        case ValueType::Time: return QVariant(QMetaType::fromType<QTime>());
        case ValueType::Boolean: return QVariant(QMetaType::fromType<bool>());
        default: return QVariant(QMetaType::fromType<QString>());
        }
    }
    switch (value.type()) {
    case ValueType::Integer: return int(value.toInteger());
    case ValueType::Long: return int(value.toLong());
    case ValueType::ULong: return qlonglong(value.toULong());
    case ValueType::Decimal: return decimalToPlainString(value.toDecimal()); // exact, as text
    case ValueType::Double: return value.toDouble();
    case ValueType::Date: return value.toDate();
    case ValueType::DateTime: return value.toDateTime();
    case ValueType::Time: return value.toTime();
    case ValueType::Boolean: return value.toBool();
    default: return value.toString();
    }
}

ValueType valueTypeOf(int sqlType)
{
    switch (sqlType) {
    case SQL_NUMERIC: case SQL_DECIMAL: return ValueType::Decimal;
    case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE: return ValueType::Double;
    case SQL_BIT: return ValueType::Boolean;
    case SQL_TINYINT: case SQL_SMALLINT: return ValueType::Integer;
    case SQL_INTEGER: case SQL_BIGINT: return ValueType::Long;
    case SQL_TYPE_DATE: case SQL_DATE: return ValueType::Date;
    case SQL_TYPE_TIME: case SQL_TIME: return ValueType::Time;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return ValueType::DateTime;
    default: return ValueType::String;
    }
}

class OdbcSource final : public QueryResult::Source
{
public:
    explicit OdbcSource(std::shared_ptr<QSqlQuery> query)
        : m_query(std::move(query)), m_record(m_query->record())
    {
        for (int i = 0; i < m_record.count(); ++i)
            m_types.append(valueTypeOf(m_record.field(i).typeID()));
    }

    bool next() override { return m_query->isSelect() && m_query->next(); }
    int columnCount() const override { return m_record.count(); }
    QString columnName(int column) const override { return m_record.fieldName(column); }
    bool returnsRows() const override { return m_query->isSelect(); }
    int rowsAffected() const override { return std::max(0, m_query->numRowsAffected()); }

    Value value(int column) const override
    {
        if (column < 0 || column >= m_types.size())
            return Value();
        const ValueType type = m_types.at(column);
        const QVariant v = m_query->value(column);
        if (v.isNull())
            return Value::null(type);
        switch (type) {
        case ValueType::Decimal: {
            // high precision: numeric columns arrive as text, never through double
            Decimal d;
            return decimalFromPlainString(v.toString(), d) ? Value(d) : Value::null(type);
        }
        case ValueType::Double: return Value(v.toDouble());
        case ValueType::Boolean: return Value(v.toBool());
        case ValueType::Integer: return Value::fromInteger(v.toInt());
        case ValueType::Long: return Value::fromLong(v.toLongLong());
        case ValueType::Date: return Value(v.toDate());
        case ValueType::Time: return Value(v.toTime());
        case ValueType::DateTime: return Value(v.toDateTime());
        default: return Value(v.toString());
        }
    }

private:
    std::shared_ptr<QSqlQuery> m_query; // shared with the prepared-statement cache
    QSqlRecord m_record;
    QList<ValueType> m_types;
};

// QODBC puts "DSN=" before a connect string that names neither a driver nor a server.
bool qodbcTakesAsIs(const QString &connectString)
{
    return connectString.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        || connectString.contains(QLatin1String("SERVER="), Qt::CaseInsensitive);
}

} // namespace

OdbcConnection::OdbcConnection() : SqlConnection(QStringLiteral("QODBC")) {}

OdbcConnection::~OdbcConnection() = default;

std::unique_ptr<OdbcConnection> OdbcConnection::open(const OdbcParams &params, SqlFailure *failure)
{
    std::unique_ptr<OdbcConnection> connection(new OdbcConnection);
    if (const std::optional<SqlFailure> missing = connection->missingQtDriver()) {
        *failure = *missing;
        return nullptr;
    }
    QString connectString = params.driverConnectString();
    if (!params.dsn.isEmpty() && !qodbcTakesAsIs(connectString))
        connectString.remove(0, int(qstrlen("DSN=")));

    QSqlDatabase db = connection->database();
    db.setDatabaseName(connectString);
    // QODBC appends ";UID=" and ";PWD=" with these texts as they are: quoted here, a user name
    // or password holding ; } = or blanks stays one value.
    db.setUserName(odbcQuote(params.user));
    db.setPassword(odbcQuote(params.password));
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        *failure = connectFailure(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        return nullptr;
    }
    if (const std::optional<SqlFailure> setup = connection->control(sessionSettings())) {
        *failure = *setup;
        return nullptr;
    }
    return connection;
}

QSqlQuery OdbcConnection::newQuery() const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return query;
}

std::optional<SqlFailure> OdbcConnection::control(const QString &sql)
{
    QSqlQuery query = newQuery();
    if (query.exec(sql))
        return std::nullopt;
    return failureOf(query);
}

StatementOutcome OdbcConnection::run(const QStringList &before, const HostSql &statement, const QList<Value> &values,
                                     const QStringList &after, ResultUse use)
{
    // The driver sends the statements of one text together and stops at the first failure.
    const QString text = (before + QStringList{statement.render([](int) { return QStringLiteral("?"); })} + after)
                             .join(QStringLiteral("; "));
    std::shared_ptr<QSqlQuery> query;
    bool ok = false;
    if (values.isEmpty()) {
        query = std::make_shared<QSqlQuery>(newQuery());
        ok = query->exec(text);
    } else {
        query = use == ResultUse::Transient ? m_prepared.value(text) : nullptr;
        const bool reused = query != nullptr;
        if (!reused)
            query = std::make_shared<QSqlQuery>(newQuery());
        ok = reused || query->prepare(text);
        for (qsizetype i = 0; ok && i < values.size(); ++i)
            query->bindValue(int(i), bindVariant(values.at(i)));
        ok = ok && query->exec();
        if (ok && use == ResultUse::Transient && !reused) {
            if (m_prepared.size() >= maxPreparedStatements)
                m_prepared.clear();
            m_prepared.insert(text, query);
        }
    }
    if (!ok) {
        StatementOutcome outcome{std::nullopt, failureOf(*query)};
        m_prepared.remove(text); // prepared again next time, in case the failure spoilt it
        return outcome;
    }
    // The statement's own result follows those of the statements before it.
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!query->nextResult()) {
            m_prepared.remove(text);
            return StatementOutcome{std::nullopt,
                                    runtimeFailure(QStringLiteral("HY000"),
                                                   QStringLiteral("El controlador ODBC no devolvió el resultado de la sentencia"))};
        }
    }
    return StatementOutcome{QueryResult(std::make_unique<OdbcSource>(std::move(query))), SqlFailure{}};
}

} // namespace rt
