#include "runtime/sql/odbcconnection.h"

#include "runtime/sql/pgtext.h"

#include <QLibrary>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <variant>
#include <vector>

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

using GetData = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN *);

GetData getData()
{
    static const GetData function = [] {
        QLibrary driverManager(QStringLiteral("odbc"), 2);
        return reinterpret_cast<GetData>(driverManager.resolve("SQLGetData"));
    }();
    return function;
}

SQLHANDLE statementHandle(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

// The driver's UTF-16 as it is: QString::fromUtf16 would take a U+FEFF that opens the text for a
// byte-order mark and drop it.
QString fromSqlWChar(const SQLWCHAR *text, qsizetype length)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(QChar), "the driver manager speaks UTF-16");
    return QString(reinterpret_cast<const QChar *>(text), length);
}

SqlFailure failureOf(const QSqlQuery &query)
{
    const SQLHANDLE statement = statementHandle(query);
    const GetDiagRec diag = getDiagRec();
    if (diag && statement) {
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

// The cell QODBC handed over, exactly; or null when it stands for a value the program cannot
// hold: NaN and infinities of numeric and float columns come as text, a bigint may pass the 32
// bits of a whole number. `shown` gets the text that names the refused value, when there is one.
std::optional<Value> exactValue(ValueType type, const QVariant &v, QString *shown)
{
    if (v.isNull())
        return Value::null(type);
    switch (type) {
    case ValueType::Decimal: {
        // high precision: numeric columns arrive as text, never through double
        Decimal d;
        if (decimalFromPlainString(v.toString(), d))
            return Value(d);
        *shown = v.toString();
        return std::nullopt;
    }
    case ValueType::Double: {
        // high precision hands doubles over as text too
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && std::isfinite(d))
            return Value(d);
        *shown = v.toString();
        return std::nullopt;
    }
    case ValueType::Boolean: return Value(v.toBool());
    case ValueType::Integer: return Value::fromInteger(v.toInt());
    case ValueType::Long: {
        const qlonglong n = v.toLongLong();
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            return Value::fromLong(n);
        *shown = QString::number(n);
        return std::nullopt;
    }
    case ValueType::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? std::optional<Value>(Value(d)) : std::nullopt;
    }
    case ValueType::Time: {
        const QTime t = v.toTime();
        return t.isValid() ? std::optional<Value>(Value(t)) : std::nullopt;
    }
    case ValueType::DateTime: {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? std::optional<Value>(Value(t)) : std::nullopt;
    }
    default: return Value(v.toString());
    }
}

bool isTemporal(ValueType type)
{
    return type == ValueType::Date || type == ValueType::Time || type == ValueType::DateTime;
}

// A date, time or timestamp column as the driver's text, read past QODBC: the driver's date
// structure turns an infinite date or one past the year 9999 into a day of the current month,
// and its timestamp structure drops "BC", where its text keeps the era of timestamps and writes
// what it cannot read as month 00. None when the text could not be had.
std::optional<std::optional<QByteArray>> driverText(SQLHANDLE statement, int column)
{
    const GetData get = getData();
    if (!get || !statement)
        return std::nullopt;
    char buffer[64] = {};
    SQLLEN length = 0;
    const SQLRETURN r = get(statement, SQLUSMALLINT(column + 1), SQL_C_CHAR, buffer, SQLLEN(sizeof buffer), &length);
    if (!SQL_SUCCEEDED(r))
        return std::nullopt;
    if (length == SQL_NULL_DATA)
        return std::optional<QByteArray>();
    return std::optional<QByteArray>(QByteArray(buffer, qsizetype(qstrnlen(buffer, sizeof buffer - 1))));
}

bool isTextColumn(int sqlType)
{
    switch (sqlType) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR:
    case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

// A column as the driver's UTF-16 text, read past QODBC: QODBC decodes a text with
// QString::fromUtf16, which drops a U+FEFF that opens it. Read in parts as long as the driver has
// more; none when the text could not be had.
std::optional<std::optional<QString>> driverWideText(SQLHANDLE statement, int column)
{
    const GetData get = getData();
    if (!get || !statement)
        return std::nullopt;
    QString text;
    SQLWCHAR buffer[1024];
    constexpr qsizetype kRoom = qsizetype(std::size(buffer)) - 1;   // one left for the driver's NUL
    for (bool first = true;; first = false) {
        SQLLEN length = 0;
        const SQLRETURN r = get(statement, SQLUSMALLINT(column + 1), SQL_C_WCHAR, buffer, SQLLEN(sizeof buffer), &length);
        if (r == SQL_NO_DATA && !first)
            break;
        if (!SQL_SUCCEEDED(r))
            return std::nullopt;
        if (length == SQL_NULL_DATA)
            return std::optional<QString>();
        // a part that did not fit fills the buffer; the last part's length is what is left
        const qsizetype left = length == SQL_NO_TOTAL ? kRoom + 1 : qsizetype(length) / qsizetype(sizeof(SQLWCHAR));
        const bool more = r == SQL_SUCCESS_WITH_INFO && left > kRoom;
        text.append(fromSqlWChar(buffer, std::min(left, kRoom)));
        if (!more)
            break;
    }
    return std::optional<QString>(text);
}

// The driver writes infinite timestamps as these: refused, since a stored value cannot be told
// from them.
bool isInfiniteTimestampStandIn(const QByteArray &text)
{
    return text == "9999-12-31 23:59:59" || text == "9999-01-01 00:00:00 BC";
}

std::optional<Value> exactTemporal(ValueType type, const QByteArray &text, QString *shown)
{
    const unsigned int oid = pgtext::temporalOid(type);
    *shown = QString::fromLatin1(text);
    if (pgtext::unreadable(oid, text.constData(), int(text.size()))
        || (type == ValueType::DateTime && isInfiniteTimestampStandIn(text)))
        return std::nullopt;
    const Value value = pgtext::decode(oid, text.constData(), int(text.size()));
    const bool valid = type == ValueType::Date   ? value.toDate().isValid()
                     : type == ValueType::Time   ? value.toTime().isValid()
                                                 : value.toDateTime().isValid();
    if (!valid)
        return std::nullopt;
    return value;
}

// The rows of one result, read whole as the statement ends (the driver holds them all already):
// a value that cannot be read exactly refuses the result before any of it is used, as on the
// native path, and the statement may run again while these rows are still being read.
class OdbcSource final : public QueryResult::Source
{
public:
    static std::variant<std::unique_ptr<OdbcSource>, SqlFailure> read(QSqlQuery &query)
    {
        std::unique_ptr<OdbcSource> source(new OdbcSource(query));
        if (!source->m_returnsRows)
            return source;
        const SQLHANDLE statement = statementHandle(query);
        while (query.next()) {
            // columns in order: QODBC fetches those before the one asked for
            for (int c = 0; c < source->m_columns; ++c) {
                const ValueType type = source->m_types.at(c);
                QString shown;
                std::optional<Value> value;
                const Reading reading = source->m_readings.at(std::size_t(c));
                const std::optional<std::optional<QByteArray>> text =
                    reading == Reading::Temporal ? driverText(statement, c) : std::nullopt;
                const std::optional<std::optional<QString>> wideText =
                    reading == Reading::Text || reading == Reading::Number ? driverWideText(statement, c) : std::nullopt;
                if (text)
                    value = *text ? exactTemporal(type, **text, &shown) : std::optional<Value>(Value::null(type));
                else if (!wideText)
                    value = exactValue(type, query.value(c), &shown);
                else if (!*wideText)
                    value = Value::null(type);
                else if (reading == Reading::Text)
                    value = Value(**wideText);
                else
                    value = exactValue(type, QVariant(**wideText), &shown);
                if (!value)
                    return unreadableValueFailure(source->m_names.at(c), source->m_rows + 1, shown, isTemporal(type));
                source->m_cells.push_back(std::move(*value));
            }
            ++source->m_rows;
        }
        return source;
    }

    bool next() override
    {
        if (m_row < m_rows)
            ++m_row;
        return m_row < m_rows;
    }
    int columnCount() const override { return m_columns; }
    QString columnName(int column) const override { return m_names.value(column); }
    bool returnsRows() const override { return m_returnsRows; }
    int rowsAffected() const override { return m_returnsRows ? m_rows : m_rowsAffected; }
    int knownRowCount() const override { return m_returnsRows ? m_rows : -1; }

    Value value(int column) const override
    {
        if (column < 0 || column >= m_columns || m_row < 0 || m_row >= m_rows)
            return Value();
        return m_cells.at(std::size_t(m_row) * std::size_t(m_columns) + std::size_t(column));
    }

private:
    explicit OdbcSource(const QSqlQuery &query)
        : m_returnsRows(query.isSelect()), m_rowsAffected(std::max(0, query.numRowsAffected()))
    {
        const QSqlRecord record = query.record();
        m_columns = record.count();
        for (int i = 0; i < m_columns; ++i) {
            m_names.append(record.fieldName(i));
            m_types.append(valueTypeOf(record.field(i).typeID()));
            m_readings.push_back(readingOf(record.field(i).typeID(), m_types.back()));
        }
    }

    // How a column's cells are read: past QODBC wherever the driver's text holds the value
    // exactly, since QODBC, asked for one column, reads every column before it that it has not
    // read itself again, texts read here included (twice the cost of such a row's texts).
    enum class Reading { Temporal, Text, Number, ThroughQodbc };
    static Reading readingOf(int sqlType, ValueType type)
    {
        if (isTemporal(type))
            return Reading::Temporal;
        if (isTextColumn(sqlType))
            return Reading::Text;
        switch (type) {
        // as QODBC at high precision hands decimals and doubles over: the driver's text
        case ValueType::Decimal: case ValueType::Double: case ValueType::Integer: case ValueType::Long:
        case ValueType::Boolean:
            return Reading::Number;
        default:
            return Reading::ThroughQodbc;
        }
    }

    bool m_returnsRows;
    int m_rowsAffected;
    int m_columns = 0;
    QStringList m_names;
    QList<ValueType> m_types;
    std::vector<Reading> m_readings;
    std::vector<Value> m_cells; // row after row
    int m_rows = 0;
    int m_row = -1;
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

    // QODBC leaves an empty password out, and the driver would then take the one a data source
    // keeps in its file: an empty password goes as one.
    if (params.password.isEmpty())
        connectString += QStringLiteral(";PWD=");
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
                                     const QStringList &after, ResultUse)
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
        // the rows are read whole before the query runs again, so any result may reuse it
        query = m_prepared.value(text);
        const bool reused = query != nullptr;
        if (!reused)
            query = std::make_shared<QSqlQuery>(newQuery());
        ok = reused || query->prepare(text);
        for (qsizetype i = 0; ok && i < values.size(); ++i)
            query->bindValue(int(i), bindVariant(values.at(i)));
        ok = ok && query->exec();
        if (ok && !reused) {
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
    std::variant<std::unique_ptr<OdbcSource>, SqlFailure> read = OdbcSource::read(*query);
    if (const SqlFailure *refused = std::get_if<SqlFailure>(&read))
        return StatementOutcome{std::nullopt, *refused};
    return StatementOutcome{QueryResult(std::move(std::get<std::unique_ptr<OdbcSource>>(read))), SqlFailure{}};
}

bool OdbcConnection::letDriverOpenTransactions()
{
    // The driver's manual-commit mode; a COMMIT or ROLLBACK sent as text leaves it on.
    return database().transaction();
}

} // namespace rt
