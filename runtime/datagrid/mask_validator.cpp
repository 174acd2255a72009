#include "runtime/datagrid/mask_validator.h"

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
    if (m_limit > 0 && input.size() > m_limit)
        return Invalid;
    if (!m_mask)
        return Acceptable;
    const std::optional<Mask::Edit> kept = m_mask->edit(input, pos, m_held);
    if (!kept)
        return Invalid;
    input = kept->text;
    pos = int(kept->cursor);
    m_held = input;
    return Acceptable;
}

} // namespace rt
