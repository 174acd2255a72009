#pragma once

#include "runtime/format/format.h"

#include <QValidator>

#include <optional>

namespace rt {

// What an in-place edit lets the user type: an edit mask (digits where digits go, at most as
// many characters as the mask has, literals put in as the user types), or for a plain edit a
// length limit and a letter case.
class MaskValidator : public QValidator
{
    Q_OBJECT

public:
    enum class LetterCase { Any, Upper, Lower };

    MaskValidator(std::optional<Mask> mask, int limit, LetterCase letterCase, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    std::optional<Mask> m_mask;
    int m_limit = 0;
    LetterCase m_case = LetterCase::Any;
};

} // namespace rt
