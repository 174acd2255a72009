// Retrieve and Update of a data store through its transaction.
#include "runtime/datastore/datastore.h"

#include "runtime/datastore/update_statements.h"
#include "runtime/sql/transaction.h"

namespace rt {

namespace {

// The tail every failed save carries; the maintenance windows' error function cuts the text there.
const QString noChangesMade = QStringLiteral("\r\nNo changes made to database.");

SqlFailure failureOf(const Transaction &t)
{
    // sqlerrtext is "SQLSTATE = sssss\r\nmessage": the message starts after those 18 characters
    return SqlFailure{t.sqlstate(), t.sqlerrtext().mid(18), t.sqldbcode()};
}

Binds bindsOf(const QVector<std::pair<QString, Value>> &values)
{
    Binds binds;
    binds.reserve(values.size());
    for (const auto &[name, value] : values)
        binds.append(Bind{name, value});
    return binds;
}

} // namespace

int DataStore::SetTransObject(Transaction *transaction)
{
    if (!transaction)
        return -1;
    m_transaction = transaction;
    // the drop-down lists read through the same transaction; argument-free ones fill at once
    for (auto &[name, child] : m_children) {
        if (!child->transObject())
            child->SetTransObject(transaction);
    }
    retrieveChildren();
    return 1;
}

Transaction *DataStore::transObject() const
{
    return qobject_cast<Transaction *>(m_transaction.data());
}

int DataStore::SetSQLSelect(const QString &sql)
{
    if (sql.trimmed().isEmpty())
        return -1;
    m_object.select = sql;
    return 1;
}

int DataStore::SetSQLSelect(const QString &sql, const QVector<ArgumentDef> &arguments)
{
    if (SetSQLSelect(sql) != 1)
        return -1;
    m_object.arguments = arguments;
    propertiesChanged();
    return 1;
}

long DataStore::Retrieve(const QVector<Value> &arguments)
{
    Transaction *t = transObject();
    // the rows go first: a failed retrieve leaves the store empty
    m_rows.clear();
    m_currentRow = 0;
    m_arguments.clear();
    Binds binds;
    for (int i = 0; i < m_object.arguments.size(); ++i) {
        const ArgumentDef &a = m_object.arguments[i];
        const Value given = arguments.value(i, Value::null(a.type));
        const Value v = given.isNull() ? Value::null(a.type) : given.convertedTo(a.type);
        m_arguments.append(v);
        binds.append(Bind{a.name, v});
    }
    touched();
    std::optional<QueryResult> result;
    if (!t) {
        reportFailure(runtimeFailure(QStringLiteral("08003"), QStringLiteral("El objeto de datos %1 no tiene transacción")
                                                                  .arg(m_object.name)),
                      m_object.select, Buffer::Primary, 0);
    } else if (m_object.isExternal()) {
        reportFailure(runtimeFailure(QStringLiteral("42000"), QStringLiteral("El objeto de datos %1 no tiene sentencia SELECT")
                                                                  .arg(m_object.name)),
                      QString(), Buffer::Primary, 0);
    } else {
        result = t->run(m_object.select, binds);
        if (!result)
            reportFailure(failureOf(*t), m_object.select, Buffer::Primary, 0, t);
    }
    if (!result) {
        emit rowsChanged();
        return -1;
    }
    readRows(*result);
    applyFilter();
    applySort();
    clampCurrentRow();
    retrieveChildren();
    touched();
    emit retrieveend(RowCount());
    emit rowsChanged();
    return RowCount();
}

void DataStore::readRows(QueryResult &result)
{
    const int columns = std::min(result.columnCount(), columnCount());
    CellStore &cells = m_rows.cells();
    // room for every row at once: the arrays are neither moved while growing nor copied to shrink
    if (const int known = result.knownRowCount(); known > 0)
        cells.reserve(std::size_t(cells.rowCount()) + std::size_t(known));
    while (result.next()) {
        for (int c = 0; c < columns; ++c)
            cells.appendValue(c, result.value(c));
        for (int c = columns; c < columnCount(); ++c)
            cells.appendValue(c, Value());
        cells.finishRow();
    }
    cells.shrinkToFit();
    m_rows.adoptRetrieved(0);
}

int DataStore::Update(bool accept, bool resetFlags)
{
    if (accept && m_acceptText && m_acceptText() != 1)
        return -1;
    Transaction *t = transObject();
    const std::vector<RowId> &deleted = m_rows.buffer(Buffer::Delete);
    const bool anyChange = !deleted.empty() || ModifiedCount() > 0;
    if (!anyChange)
        return 1;
    const UpdateStatements statements(m_object, m_rows);
    if (!t || !statements.problem().isEmpty()) {
        const QString why = t ? statements.problem() : QStringLiteral("El objeto de datos %1 no tiene transacción").arg(m_object.name);
        reportFailure(runtimeFailure(QStringLiteral("42000"), why + noChangesMade), QString(), Buffer::Primary, 0, t);
        return -1;
    }
    // deletes first, so that a row deleted and inserted again under the same key saves
    for (std::size_t i = 0; i < deleted.size(); ++i) {
        if (!execute(*t, statements.forDelete(deleted[i]), Buffer::Delete, long(i) + 1))
            return -1;
    }
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        const std::vector<RowId> &rows = m_rows.buffer(b);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RowId row = rows[i];
            const ItemStatus status = m_rows.rowStatus(row);
            std::optional<SqlStatement> statement;
            if (status == ItemStatus::NewModified)
                statement = statements.forInsert(row);
            else if (status == ItemStatus::DataModified)
                statement = statements.forUpdate(row);
            if (statement && !execute(*t, *statement, b, long(i) + 1))
                return -1;
        }
    }
    if (resetFlags)
        m_rows.resetUpdate();
    return 1;
}

bool DataStore::execute(Transaction &t, const SqlStatement &statement, Buffer buffer, long row)
{
    std::optional<QueryResult> result = t.run(statement.sql, bindsOf(statement.binds));
    if (!result) {
        SqlFailure failure = failureOf(t);
        failure.message += noChangesMade;
        reportFailure(failure, statement.sql, buffer, row, &t);
        return false;
    }
    // an UPDATE or DELETE that finds no row: someone else changed or removed it meanwhile
    if (!statement.sql.startsWith(QLatin1String("INSERT")) && result->rowsAffected() == 0) {
        reportFailure(runtimeFailure(QStringLiteral("02000"),
                                     QStringLiteral("La fila cambió entre la lectura y la actualización.") + noChangesMade),
                      statement.sql, buffer, row, &t);
        return false;
    }
    return true;
}

void DataStore::reportFailure(const SqlFailure &failure, const QString &sql, Buffer buffer, long row, Transaction *t)
{
    if (t)
        t->setFailure(failure);
    DbError error;
    error.sqldbcode = failure.dbcode;
    error.sqlerrtext = t ? t->sqlerrtext() : failure.errorText();
    error.sqlsyntax = sql;
    error.buffer = buffer;
    error.row = row;
    reportDbError(error);
}

} // namespace rt
