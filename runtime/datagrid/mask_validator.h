#pragma once

#include "runtime/format/format.h"

#include <QValidator>

#include <optional>
#include <utility>

namespace rt {

// What an edit lets the user type: an edit mask (digits where digits go, at most as many
// characters as the mask has, literals put in as the user types, numbers kept as they read:
// decimal comma, no thousands separators), or for a plain edit a length limit and a letter case.
class MaskValidator : public QValidator
{
    Q_OBJECT

public:
    enum class LetterCase { Any, Upper, Lower };

    MaskValidator(std::optional<Mask> mask, int limit, LetterCase letterCase, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    // The text the editor holds now, loaded rather than typed: a value wider than the mask stays
    // editable without growing wider.
    void hold(const QString &text) { m_held = text; }
    const std::optional<Mask> &mask() const { return m_mask; }
    // Whether an edit was refused since the last call.
    bool takeRefusal() { return std::exchange(m_refused, false); }

private:
    std::optional<Mask> m_mask;
    int m_limit = 0;
    LetterCase m_case = LetterCase::Any;
    mutable QString m_held;   // the text as last accepted
    mutable bool m_refused = false;
};

} // namespace rt
