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
    const std::optional<QString> kept = m_mask->accept(input);
    if (!kept)
        return Invalid;
    // the mask may have put a literal in (a date's slash): keep the cursor after it
    if (kept->size() > input.size() && pos == input.size())
        pos = int(kept->size());
    input = *kept;
    pos = std::min<int>(pos, int(input.size()));
    return Acceptable;
}

} // namespace rt
