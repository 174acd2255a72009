#pragma once

#include <QString>

namespace rt {

// Texts measured as the database's text columns measure them: in characters, so that a
// character outside the basic plane (an emoji) counts once and is never cut in half.

// How many characters a text holds.
qsizetype characterCount(const QString &text);
// The first `count` characters of a text: all of it when it holds no more.
QString firstCharacters(const QString &text, qsizetype count);

} // namespace rt
