#include "runtime/expr/like_pattern.h"

namespace rt::expr {

namespace {

// `text` is a QStringView or a QLatin1StringView: its characters are read as QChar either way.
template <typename Text, typename CharOf>
bool pieceMatchesAt(QStringView piece, Text text, qsizetype at, CharOf charOf)
{
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i] != QLatin1Char('_') && piece[i] != charOf(QChar(text[at + i])))
            return false;
    }
    return true;
}

// Leftmost position at or after `from` where `piece` matches, ending at or before `limit`.
template <typename Text, typename CharOf>
qsizetype findPiece(QStringView piece, Text text, qsizetype from, qsizetype limit, CharOf charOf)
{
    for (qsizetype at = from; at + piece.size() <= limit; ++at) {
        if (pieceMatchesAt(piece, text, at, charOf))
            return at;
    }
    return -1;
}

// Below U+0149 every character but ß (upper) and İ (lower) maps to exactly one character, so
// converting character by character gives what converting the whole text gives.
template <typename Text>
bool foldsOneToOne(Text text, LikePattern::Fold fold)
{
    const char16_t special = fold == LikePattern::Fold::Upper ? u'\u00DF' : u'\u0130';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = QChar(text[i]).unicode();
        if (c >= 0x149 || c == special)
            return false;
    }
    return true;
}

QChar upperOf(QChar c)
{
    if (c.unicode() < 0x80)
        return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c;
    return c.toUpper();
}

QChar lowerOf(QChar c)
{
    if (c.unicode() < 0x80)
        return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
    return c.toLower();
}

} // namespace

LikePattern::LikePattern(const QString &pattern)
{
    m_pieces = pattern.split(QLatin1Char('%'));
    m_hasPercent = m_pieces.size() > 1;
    for (const QString &piece : m_pieces)
        m_minimumLength += piece.size();
}

bool LikePattern::matches(QStringView text) const
{
    return matchesWith(text, [](QChar c) { return c; });
}

std::optional<bool> LikePattern::matchesFolded(QStringView text, Fold fold) const
{
    return matchesFoldedText(text, fold);
}

std::optional<bool> LikePattern::matchesFolded(QLatin1StringView text, Fold fold) const
{
    return matchesFoldedText(text, fold);
}

template <typename Text>
std::optional<bool> LikePattern::matchesFoldedText(Text text, Fold fold) const
{
    if (fold == Fold::None)
        return matchesWith(text, [](QChar c) { return c; });
    if (!foldsOneToOne(text, fold))
        return std::nullopt;
    return fold == Fold::Upper ? matchesWith(text, upperOf) : matchesWith(text, lowerOf);
}

template <typename Text, typename CharOf>
bool LikePattern::matchesWith(Text text, CharOf charOf) const
{
    if (!m_hasPercent)
        return text.size() == m_minimumLength && pieceMatchesAt(m_pieces.first(), text, 0, charOf);
    if (text.size() < m_minimumLength)
        return false;
    const QString &first = m_pieces.first();
    const QString &last = m_pieces.last();
    if (!pieceMatchesAt(first, text, 0, charOf) || !pieceMatchesAt(last, text, text.size() - last.size(), charOf))
        return false;
    // The middle pieces must fit between the anchored ends; taking each leftmost leaves the
    // most room for the ones after it.
    qsizetype position = first.size();
    const qsizetype limit = text.size() - last.size();
    for (qsizetype i = 1; i + 1 < m_pieces.size(); ++i) {
        const QString &piece = m_pieces[i];
        if (piece.isEmpty())
            continue;
        const qsizetype found = findPiece(piece, text, position, limit, charOf);
        if (found < 0)
            return false;
        position = found + piece.size();
    }
    return true;
}

} // namespace rt::expr
