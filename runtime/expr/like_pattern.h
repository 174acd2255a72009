#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace rt::expr {

// A LIKE pattern compiled once: '%' matches any run of characters (none included), '_' exactly
// one character; every other character matches itself, case-sensitively. There is no escape:
// a '%' or '_' in the pattern is always a wildcard.
class LikePattern
{
public:
    // How the text is case-converted before it is matched.
    enum class Fold { None, Upper, Lower };

    explicit LikePattern(const QString &pattern);

    bool matches(QStringView text) const;
    // Whether upper(text) (or lower(text)) matches, without building the converted text; none
    // when the text holds a character whose full case mapping is not one character (ß and the
    // like), for which the caller must convert the whole text.
    std::optional<bool> matchesFolded(QStringView text, Fold fold) const;
    // The same for a text kept in Latin-1 (a data store's cells, read in place).
    std::optional<bool> matchesFolded(QLatin1StringView text, Fold fold) const;

private:
    template <typename Text>
    std::optional<bool> matchesFoldedText(Text text, Fold fold) const;
    template <typename Text, typename CharOf>
    bool matchesWith(Text text, CharOf charOf) const;

    // The pattern split at each '%': the first piece is anchored at the start of the text, the
    // last at its end, those between are found leftmost in order.
    QList<QString> m_pieces;
    bool m_hasPercent = false;
    qsizetype m_minimumLength = 0;
};

} // namespace rt::expr
