#include "runtime/datastore/update_statements.h"

#include <QLocale>
#include <QRegularExpression>

namespace rt {

bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return re.match(name).hasMatch();
}

UpdateStatements::UpdateStatements(const DataObject &declaration, const RowTable &rows)
    : m_rows(rows), m_table(declaration.updateTable.trimmed())
{
    if (m_table.isEmpty()) {
        m_problem = QStringLiteral("El objeto de datos %1 no tiene tabla de actualización.").arg(declaration.name);
        return;
    }
    if (!isPlainIdentifier(m_table)) {
        m_problem = QStringLiteral("Nombre de tabla no válido: %1.").arg(m_table);
        return;
    }
    for (int i = 0; i < declaration.columns.size(); ++i) {
        const ColumnDef &c = declaration.columns[i];
        m_dbColumns.append(c.dbColumn());
        if ((c.key || c.updatable) && !isPlainIdentifier(c.dbColumn())) {
            m_problem = QStringLiteral("Nombre de columna no válido: %1.").arg(c.dbName);
            return;
        }
        if (c.key)
            m_keys.append(i);
        if (c.updatable)
            m_updatable.append(i);
    }
    if (m_keys.isEmpty())
        m_problem = QStringLiteral("El objeto de datos %1 no tiene columnas clave.").arg(declaration.name);
}

QString UpdateStatements::whereByOriginalKey(RowId row, QVector<std::pair<QString, Value>> &binds) const
{
    QStringList terms;
    int n = 0;
    for (int k : m_keys) {
        const Value original = m_rows.original(row, k);
        if (original.isNull()) {
            terms.append(m_dbColumns[k] + QStringLiteral(" IS NULL"));
            continue;
        }
        const QString name = QStringLiteral("k%1").arg(++n);
        terms.append(m_dbColumns[k] + QStringLiteral(" = :") + name);
        binds.append({name, original});
    }
    return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

namespace {

// The column as the row holds it, for the check that it is unchanged: a time to the millisecond,
// rounded half up as the read rounds it (pgtext), carried into the next second, day or midnight.
// The server's own cast to three places is no match: before 2000 it rounds an exact half down,
// and it gives a time rounded up to midnight as 24:00, which no time of day the row holds is.
QString asHeld(const QString &column, ValueType type)
{
    if (type == ValueType::DateTime)
        return QStringLiteral("date_trunc('milliseconds', CAST(%1 AS timestamp) + interval '0.5 milliseconds')")
            .arg(column);
    if (type == ValueType::Time)
        return QStringLiteral("CAST(date_trunc('milliseconds', date '2000-01-01' + CAST(%1 AS time) "
                              "+ interval '0.5 milliseconds') AS time)")
            .arg(column);
    return column;
}

// The value as the check sends it: a double as its shortest exact text, which the server reads
// as the column's own number type (65.63 into a numeric column is 65.63, not the double's
// 65.629999999999995; into a real, the real that was read); a time as its text to the
// millisecond, since the ODBC driver's time structure has no places below the second.
Value asCompared(const Value &original)
{
    if (original.isNull())
        return original;
    if (original.type() == ValueType::Double)
        return Value(QString::number(original.toDouble(), 'g', QLocale::FloatingPointShortest));
    if (original.type() == ValueType::Time)
        return Value(original.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    return original;
}

} // namespace

QString UpdateStatements::unchangedSinceRead(RowId row, QVector<std::pair<QString, Value>> &binds) const
{
    // Another user's change to a column this row writes makes the UPDATE find no row, so it is
    // refused rather than silently overwritten.
    QString terms;
    int n = 0;
    for (int c : m_updatable) {
        if (!m_rows.isColumnModified(row, c) || m_keys.contains(c))
            continue;
        const Value original = m_rows.original(row, c);
        const QString name = QStringLiteral("o%1").arg(++n);
        terms += QStringLiteral(" AND ") + asHeld(m_dbColumns[c], original.type()) + QStringLiteral(" IS NOT DISTINCT FROM :")
            + name;
        binds.append({name, asCompared(original)});
    }
    return terms;
}

QString UpdateStatements::returning(const QVector<int> &columns) const
{
    QStringList names;
    for (int c : columns)
        names.append(m_dbColumns[c]);
    return names.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
}

SqlStatement UpdateStatements::forDelete(RowId row) const
{
    SqlStatement s;
    s.sql = QStringLiteral("DELETE FROM ") + m_table + whereByOriginalKey(row, s.binds);
    return s;
}

std::optional<SqlStatement> UpdateStatements::forUpdate(RowId row) const
{
    SqlStatement s;
    QStringList sets;
    for (int c : m_updatable) {
        if (!m_rows.isColumnModified(row, c))
            continue;
        const QString name = QStringLiteral("v%1").arg(sets.size() + 1);
        sets.append(m_dbColumns[c] + QStringLiteral(" = :") + name);
        s.binds.append({name, m_rows.cells().value(row, c)});
        s.returned.append(c);
    }
    if (sets.isEmpty())
        return std::nullopt;
    s.sql = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + whereByOriginalKey(row, s.binds) + unchangedSinceRead(row, s.binds) + returning(s.returned);
    return s;
}

SqlStatement UpdateStatements::forInsert(RowId row) const
{
    SqlStatement s;
    QStringList columns, values;
    for (int c : m_updatable) {
        const QString name = QStringLiteral("v%1").arg(columns.size() + 1);
        columns.append(m_dbColumns[c]);
        values.append(QLatin1Char(':') + name);
        s.binds.append({name, m_rows.cells().value(row, c)});
        s.returned.append(c);
    }
    if (columns.isEmpty()) {
        s.sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" DEFAULT VALUES");
        return s;
    }
    s.sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')') + returning(s.returned);
    return s;
}

} // namespace rt
