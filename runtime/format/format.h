#pragma once

#include "runtime/value/value.h"

#include <QString>

#include <memory>
#include <optional>

namespace rt {

// One display format or edit mask, parsed once. Grids, masked edits and String(value, format)
// all go through it, so a value shows and reads back the same way everywhere.
//
// The pattern is read by the type of the value it serves:
// - numbers: "#" optional digit, "0" required digit, "," thousands grouping, "." decimal point,
//   "%" percent, other text literal; up to four sections "positive;negative;zero;null".
//   A number pattern without any digit position is treated as "[general]".
// - dates and times: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy,
//   h hh, ss, "[SHORTDATE]", "[LONGDATE]", "[TIME]"; other text literal.
// - text: "#" digit, "a" letter or digit, "x" and "@" any character, "!" any character in upper
//   case, "^" any character in lower case; other characters are literals shown between them.
// - "" and "[general]": the value's plain text, as String(value) gives it.
// Output always uses the program's regional settings (decimal comma, "." thousands).
class Mask
{
public:
    enum class Kind { General, Number, DateTime, Text };

    // `type` is the type of the column or field the mask serves; with ValueType::Any the kind is
    // guessed from the pattern (and format() follows the value's own type).
    explicit Mask(const QString &pattern, ValueType type = ValueType::Any);

    QString pattern() const { return m_pattern; }
    ValueType type() const { return m_type; }
    Kind kind() const;

    // The text shown for v. A null shows the null section of a number pattern, else "".
    QString format(const Value &v) const;

    // Whether an editor may hold `text` (possibly still incomplete, as typed so far). Answers
    // the text as the editor should keep it (case masks applied), or nullopt when the mask
    // refuses it: too long, a letter in a digit position, a character the mask does not take.
    std::optional<QString> accept(const QString &text) const;

    // The value a finished text stands for, or nullopt when the mask refuses it (an impossible
    // date, a text the mask does not take). An empty text gives a null, "" for text masks.
    std::optional<Value> parse(const QString &text) const;

    // One edit of an editor that held `held`: the edit left `text` with the cursor at `cursor`.
    // Answers the text and cursor the editor keeps (a number without thousands separators and
    // with the decimal comma, literals put in), or nullopt when the mask refuses the edit.
    struct Edit
    {
        QString text;
        qsizetype cursor = 0;
    };
    std::optional<Edit> edit(const QString &text, qsizetype cursor, const QString &held) const;

    // For a date or time mask, its typed positions: '9' where a digit goes, the literal character
    // elsewhere ("99/99/9999"); empty for other kinds.
    QString positions() const;
    // A number mask that has decimal places.
    bool hasDecimals() const;

    // The most characters the editor holds, or nullopt when the mask sets no limit.
    std::optional<qsizetype> maxLength() const;

    class Impl;

private:
    QString m_pattern;
    ValueType m_type;
    std::shared_ptr<const Impl> m_impl;
};

// format(v, pattern) and parseFormatted(text, pattern, type): the one-shot forms of Mask,
// with the parsed patterns cached.
QString format(const Value &v, const QString &pattern);
std::optional<Value> parseFormatted(const QString &text, const QString &pattern, ValueType type);

} // namespace rt
