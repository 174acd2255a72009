#include "runtime/datagrid/mask_validator.h"

#include <algorithm>

namespace rt {

MaskValidator::MaskValidator(std::optional<Mask> mask, int limit, LetterCase letterCase, QObject *parent)
    : QValidator(parent), m_mask(std::move(mask)), m_limit(limit), m_case(letterCase)
{
}

QValidator::State MaskValidator::validate(QString &input, int &pos) const
{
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
    // the limit counts characters, as the column's width does: one outside the basic plane is one
    const qsizetype characters
        = input.size() - std::count_if(input.begin(), input.end(), [](QChar c) { return c.isLowSurrogate(); });
    if (halfCharacter || (m_limit > 0 && characters > m_limit)) {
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
