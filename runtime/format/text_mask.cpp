#include "runtime/format/text_mask.h"

namespace rt::detail {

namespace {

QChar cased(QChar slot, QChar c)
{
    if (slot == QLatin1Char('!'))
        return c.toUpper();
    if (slot == QLatin1Char('^'))
        return c.toLower();
    return c;
}

bool fits(QChar slot, QChar c)
{
    switch (slot.unicode()) {
    case '#': return c.isDigit();
    case 'a': return c.isLetterOrNumber();
    default: return true;
    }
}

} // namespace

bool TextMask::isSlot(QChar c)
{
    switch (c.unicode()) {
    case '#': case 'a': case 'x': case '@': case '!': case '^':
        return true;
    default:
        return false;
    }
}

bool TextMask::hasSlots() const
{
    return std::any_of(m_pattern.begin(), m_pattern.end(), isSlot);
}

// Shown as stored, placed into the slots; what does not fit is shown after the mask rather
// than cut off, so a value longer than its mask is never misread.
QString TextMask::format(const Value &v) const
{
    if (v.isNull())
        return QString();
    const QString text = v.toString();
    QString out;
    qsizetype next = 0;
    for (const QChar m : m_pattern) {
        if (next >= text.size())
            break;
        out += isSlot(m) ? cased(m, text[next++]) : m;
    }
    return out + text.mid(next);
}

// Positional: a literal may be typed or is put in by the mask when the next character comes.
std::optional<QString> TextMask::accept(const QString &text) const
{
    QString out;
    qsizetype slot = 0;
    for (const QChar c : text) {
        while (slot < m_pattern.size() && !isSlot(m_pattern[slot]) && c != m_pattern[slot])
            out += m_pattern[slot++];
        if (slot >= m_pattern.size())
            return std::nullopt;
        const QChar m = m_pattern[slot++];
        if (!isSlot(m)) {
            out += m;
            continue;
        }
        if (!fits(m, c))
            return std::nullopt;
        out += cased(m, c);
    }
    return out;
}

std::optional<Value> TextMask::parse(const QString &text) const
{
    const std::optional<QString> accepted = accept(text);
    if (!accepted)
        return std::nullopt;
    QString value;
    for (qsizetype i = 0; i < accepted->size(); ++i)
        if (isSlot(m_pattern[i]))
            value += (*accepted)[i];
    return Value(value);
}

} // namespace rt::detail
