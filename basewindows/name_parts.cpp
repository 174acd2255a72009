#include "basewindows/name_parts.h"

#include "runtime/datagrid/datagrid.h"

namespace {

// Blanks are every kind of white space, not the space character alone: a name pasted from a web
// page or a word processor brings no-break spaces (U+00A0) and the other Unicode spaces, which a
// clerk cannot tell from spaces and which would otherwise sort the composed name before every letter.
// It may also bring the invisible format characters that such text carries between or around
// words: the zero-width space, non-joiner and joiner, the word joiner, the byte-order mark and the
// Mongolian vowel separator (a space in older Unicode). None is ever meant as a letter of a name.
bool isNameBlank(QChar c)
{
    switch (c.unicode()) {
    case 0x180E:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return true;
    default:
        return c.isSpace();
    }
}

QString withoutOuterBlanks(const rt::Value &part)
{
    if (part.isNull())
        return QString();
    const QString text = part.toString();
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isNameBlank(text[begin]))
        ++begin;
    while (end > begin && isNameBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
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
