/*
 * Forwards each call to the driver's Source that the result owns, keeping no row position or cache
 * here.
 */
#include "runtime/sql/queryresult.h"

namespace rt {

// The source must not be null: the methods dereference it unchecked, so a moved-from result cannot
// be read either.
QueryResult::QueryResult(std::unique_ptr<Source> source) : m_source(std::move(source)) {}

bool QueryResult::next()
{
    return m_source->next();
}

int QueryResult::columnCount() const
{
    return m_source->columnCount();
}

QString QueryResult::columnName(int column) const
{
    return m_source->columnName(column);
}

Value QueryResult::value(int column) const
{
    return m_source->value(column);
}

bool QueryResult::returnsRows() const
{
    return m_source->returnsRows();
}

int QueryResult::rowsAffected() const
{
    return m_source->rowsAffected();
}

// ServerCursor::keep() relies on this: 40 rows for 100 asked ends the cursor, while -1 leaves it
// open.
int QueryResult::knownRowCount() const
{
    return m_source->knownRowCount();
}

} // namespace rt
