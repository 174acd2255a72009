#include "basewindows/name_parts.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/value/builtins.h"

namespace {

// Blanks are the space character alone: the grid's editors turn a pasted tab or line break into one.
QString withoutOuterBlanks(const rt::Value &part)
{
    return part.isNull() ? QString() : rt::Trim(part).toString();
}

} // namespace

bool isNoNamePart(const rt::Value &part)
{
    return withoutOuterBlanks(part).isEmpty();
}

void nullWhenNoNamePart(rt::DataGrid &grid, long row, const QString &column)
{
    const rt::Value held = grid.GetItemString(row, column);
    if (!held.isNull() && isNoNamePart(held))
        grid.SetItem(row, column, rt::Value::null(held.type()));
}

std::optional<QString> composedName(const rt::Value &firstNames, const rt::Value &surnames)
{
    if (isNoNamePart(firstNames))
        return std::nullopt;
    const QString first = withoutOuterBlanks(firstNames);
    const QString last = withoutOuterBlanks(surnames);
    return last.isEmpty() ? first : last + QStringLiteral(", ") + first;
}
