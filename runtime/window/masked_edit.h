#pragma once

#include "runtime/datagrid/mask_validator.h"
#include "runtime/format/format.h"

#include <QLineEdit>

#include <optional>

namespace rt {

// A text box that types through an edit mask so that what it shows is always what it stands
// for: the grid's in-place editor and every masked box of the windows.
// - Numbers: digits, one decimal comma, a leading minus; no more digits than the mask has
//   places for; a typed "." groups thousands or is the decimal comma as NumberMask::typed reads
//   it; a paste is read the regional way or refused.
// A key the mask refuses beeps and leaves the text as it was; a refused digit is remembered
// (the number shown is not the one typed) until the user corrects the text.
// - Dates and times: the mask's positions are filled in place; a digit overwrites the position
//   under the cursor and steps over the separators, Backspace and Delete blank a position and
//   leave the separators alone, a typed separator closes the field ("1/" is "01/").
// - Text: the mask's length and letter case.
class MaskedEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskedEdit(QWidget *parent = nullptr);

    // The mask (none: free text), a length limit (0: none) and a letter case.
    void setMask(std::optional<Mask> mask, int limit = 0,
                 MaskValidator::LetterCase letterCase = MaskValidator::LetterCase::Any);
    const std::optional<Mask> &mask() const { return m_mask; }

    // Shows a text as loaded by the program, not typed: no textEdited.
    void load(const QString &text);
    // The value the text stands for under the mask (as `type` when the mask gives none), or
    // nullopt when it stands for none.
    std::optional<Value> value(ValueType type) const;
    // A digit was refused in a number since the text was loaded, and the user has not corrected
    // the text since (Backspace, Delete, Cut, typing or pasting over a selection): it is not the
    // number typed.
    bool digitRefused() const { return m_digitRefused; }
    void forgetRefusedDigit() { m_digitRefused = false; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool typeInPositions(QKeyEvent *event);
    // Replaces the text as the user's typing does.
    void putTyped(const QString &text, int cursor);

    std::optional<Mask> m_mask;
    MaskValidator *m_validator = nullptr;
    bool m_digitRefused = false;
};

} // namespace rt
