/*
 * Picks the typed getter for a form's key from the column's type text, so that lookups pass a
 * value of the matching type.
 */
#include "basewindows/key_column.h"

#include "runtime/datagrid/datagrid.h"

// Example: "decimal(2)" matches on its first seven characters and reads a number, while "datetime"
// is not exactly "date" and ends as Unset.
KeyReading keyReadingFor(const QString &lstipo)
{
    // "number" and "date" must be the whole text; the others are prefixes of exactly this length
    if (lstipo == QLatin1String("number") || lstipo.left(7) == QLatin1String("integer")
        || lstipo.left(4) == QLatin1String("long") || lstipo.left(7) == QLatin1String("decimal"))
        return KeyReading::Number;
    if (lstipo.left(4) == QLatin1String("char"))
        return KeyReading::Text;
    if (lstipo == QLatin1String("date"))
        return KeyReading::Date;
    return KeyReading::Unset;
}

rt::Value keyColumnValue(const rt::DataGrid &grid)
{
    const QString lstipo = grid.Describe(QStringLiteral("#1.coltype"));
    switch (keyReadingFor(lstipo)) {
    case KeyReading::Number: return grid.GetItemNumber(1, 1);
    case KeyReading::Text: return grid.GetItemString(1, 1);
    case KeyReading::Date: return grid.GetItemDate(1, 1);
    case KeyReading::Unset: break;
    }
    // Reached only for Unset.
    return rt::Value();
}
