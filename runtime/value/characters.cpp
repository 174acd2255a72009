/*
 * Measures and cuts UTF-16 text by whole characters, treating a surrogate pair as one.
 */
#include "runtime/value/characters.h"

#include <algorithm>

namespace rt {

qsizetype characterCount(const QString &text)
{
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

QString firstCharacters(const QString &text, qsizetype count)
{
    qsizetype units = 0;
    // With "a", an emoji and "b", a count of 2 takes 3 units.
    for (qsizetype taken = 0; taken < count && units < text.size(); ++taken)
        units += text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate() ? 2 : 1;
    return text.left(units);
}

} // namespace rt
