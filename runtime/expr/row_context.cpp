/*
 * Supplies the default answers of a row context: a cell's plain text, "?" for a property and every
 * row for aggregates.
 */
#include "runtime/expr/row_context.h"

#include "runtime/value/builtins.h"

namespace rt::expr {

Value RowContext::lookupDisplay(int row, int index) const
{
    return rt::String(column(row, index));
}

QString RowContext::describe(const QString &) const
{
    return QStringLiteral("?");
}

RowRange RowContext::aggregateRows(AggregateScope, int, int) const
{
    return RowRange{1, rowCount()};
}

} // namespace rt::expr
