#include "runtime/datagrid/mask_validator.h"

#include "runtime/value/characters.h"

#include <algorithm>

namespace rt {

MaskValidator::MaskValidator(std::optional<Mask> mask, int limit, LetterCase letterCase, QObject *parent)
    : QValidator(parent), m_mask(std::move(mask)), m_limit(limit), m_case(letterCase)
{
}

namespace {

// An editor holds one line: a tab or a line break pasted into it is a blank, as the clerk saw it
// in the text copied, never a character stored in a name.
void keepOneLine(QString &input, int &pos)
{
    static const QString breaks = QStringLiteral("\t\n\v\f\r\u0085\u2028\u2029");
    for (qsizetype i = input.indexOf(QStringLiteral("\r\n")); i >= 0; i = input.indexOf(QStringLiteral("\r\n"), i)) {
        input.remove(i + 1, 1);
        if (pos > i + 1)
            --pos;
    }
    for (QChar &c : input) {
        if (breaks.contains(c))
            c = QLatin1Char(' ');
    }
}

} // namespace

QValidator::State MaskValidator::validate(QString &input, int &pos) const
{
    keepOneLine(input, pos);
    if (m_case == LetterCase::Upper)
        input = input.toUpper();
    else if (m_case == LetterCase::Lower)
        input = input.toLower();
    // a character cut in half by the length limit would reach the database as something else
    const bool halfCharacter = std::any_of(input.begin(), input.end(), [&input](const QChar &c) {
        const qsizetype i = &c - input.constData();
        return (c.isHighSurrogate() && (i + 1 >= input.size() || !input[i + 1].isLowSurrogate()))
            || (c.isLowSurrogate() && (i == 0 || !input[i - 1].isHighSurrogate()));
    });
    // the limit counts characters, as the column's width does
    if (halfCharacter || (m_limit > 0 && characterCount(input) > m_limit)) {
        m_refused = true;
        return Invalid;
    }
    if (!m_mask)
        return Acceptable;
    const std::optional<Mask::Edit> kept = m_mask->edit(input, pos, m_held);
    if (!kept) {
        m_refused = true;
        return Invalid;
    }
    input = kept->text;
    pos = int(kept->cursor);
    m_held = input;
    return Acceptable;
}

} // namespace rt
