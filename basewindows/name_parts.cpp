#include "basewindows/name_parts.h"

#include "runtime/datagrid/datagrid.h"

namespace {

// Blanks are every kind of white space, not the space character alone: a name pasted from a web
// page or a word processor brings no-break spaces (U+00A0) and the other Unicode spaces, which a
// clerk cannot tell from spaces and which would otherwise sort the composed name before every letter.
QString withoutOuterBlanks(const rt::Value &part)
{
    return part.isNull() ? QString() : part.toString().trimmed();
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
