#include "basewindows/name_parts.h"

#include <algorithm>

#include "runtime/datagrid/datagrid.h"

namespace {

// Unicode's default-ignorable code points (Default_Ignorable_Code_Point of DerivedCoreProperties,
// ranges Unicode keeps stable): drawn as nothing, whatever the font. Among them the soft hyphen, the
// combining grapheme joiner, the zero-width space, joiners and marks of direction, the byte-order
// mark, the variation selectors, the Hangul fillers and the tag characters.
bool isDefaultIgnorable(char32_t c)
{
    struct Range
    {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [c](const Range &r) { return c >= r.first && c <= r.last; });
}

// Letters and symbols to Unicode that draw an empty cell: the Hangul fillers and the braille blank.
bool isFiller(char32_t c)
{
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800;
}

// Blanks are whatever shows as space or as nothing, not the space character alone: a name pasted
// from a web page or a word processor brings no-break spaces (U+00A0) and the other Unicode spaces,
// which a clerk cannot tell from spaces and which would otherwise sort the composed name before
// every letter, and the invisible characters such text carries between or around words (format
// characters, default-ignorable code points, fillers). None is ever meant as a letter of a name.
bool isNameBlank(char32_t c)
{
    if (QChar::isSpace(c) || isDefaultIgnorable(c) || isFiller(c))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Other_Control;
}

// A combining mark draws on the letter before it, nothing of its own: kept inside a name ("José"
// typed with a combining accent), but a name of marks and blanks alone shows no letter.
bool isCombiningMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// The code point that starts at `i`, and where the next one starts.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype &next)
{
    next = i + 1;
    if (text[i].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[next++]);
    return text[i].unicode();
}

// The code point that ends before `end`, and where it starts.
char32_t codePointBefore(QStringView text, qsizetype end, qsizetype &start)
{
    start = end - 1;
    if (text[start].isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate()) {
        --start;
        return QChar::surrogateToUcs4(text[start], text[start + 1]);
    }
    return text[start].unicode();
}

QString textOf(const rt::Value &part)
{
    return part.isNull() ? QString() : part.toString();
}

QString withoutOuterBlanks(const rt::Value &part)
{
    const QString text = textOf(part);
    qsizetype begin = 0;
    qsizetype end = text.size();
    for (qsizetype next; begin < end && isNameBlank(codePointAt(text, begin, next));)
        begin = next;
    for (qsizetype start; end > begin && isNameBlank(codePointBefore(text, end, start));)
        end = start;
    return text.sliced(begin, end - begin);
}

} // namespace

bool isNoNamePart(const rt::Value &part)
{
    const QString text = textOf(part);
    for (qsizetype i = 0, next; i < text.size(); i = next) {
        const char32_t c = codePointAt(text, i, next);
        if (!isNameBlank(c) && !isCombiningMark(c))
            return false;
    }
    return true;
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
    if (isNoNamePart(surnames))
        return first;
    return withoutOuterBlanks(surnames) + QStringLiteral(", ") + first;
}
