#pragma once

#include <optional>

#include "runtime/datastore/dataobject.h"
#include "runtime/datastore/row_table.h"

namespace rt {

// A statement with `:name` placeholders and the values bound to them.
struct SqlStatement
{
    QString sql;
    QVector<std::pair<QString, Value>> binds;
    // The columns (indexes) whose stored values the statement gives back, in this order.
    QVector<int> returned;
};

// The INSERT, UPDATE and DELETE statements that save one row of a data store. Table and
// column names come from the declaration only (checked to be plain identifiers); every value is
// a bound parameter. UPDATE and DELETE find the row by the original values of its key columns,
// so an edited key is written as an UPDATE of the row it came from; an UPDATE also asks that
// the columns it writes still hold what was read, so it finds no row when another user changed
// them meanwhile. Numbers are compared as numbers, times to the millisecond the row holds them.
// An INSERT and an UPDATE give back what the server stored in the columns they write (a value
// rounded to the column's places, or rewritten by a trigger), for the row to hold from then on.
class UpdateStatements
{
public:
    UpdateStatements(const DataObject &declaration, const RowTable &rows);

    // Empty when the declaration can be saved, else the reason.
    QString problem() const { return m_problem; }

    SqlStatement forDelete(RowId row) const;
    std::optional<SqlStatement> forUpdate(RowId row) const;   // none when no updatable column changed
    SqlStatement forInsert(RowId row) const;

private:
    QString whereByOriginalKey(RowId row, QVector<std::pair<QString, Value>> &binds) const;
    QString unchangedSinceRead(RowId row, QVector<std::pair<QString, Value>> &binds) const;
    QString returning(const QVector<int> &columns) const;

    const RowTable &m_rows;
    QString m_table;
    QVector<int> m_keys;          // column indexes
    QVector<int> m_updatable;
    QStringList m_dbColumns;      // by column index
    QString m_problem;
};

// True for a plain SQL identifier, optionally schema-qualified ("public.paises").
bool isPlainIdentifier(const QString &name);

} // namespace rt
