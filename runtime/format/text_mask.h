#pragma once

#include "runtime/value/value.h"

#include <QString>

#include <optional>

namespace rt::detail {

// A text pattern: "#" a digit, "a" a letter or digit, "x" and "@" any character, "!" any
// character shown in upper case, "^" in lower case; every other character is a literal that
// stands between the typed ones and is not part of the value.
class TextMask
{
public:
    explicit TextMask(const QString &pattern) : m_pattern(pattern) {}

    static bool isSlot(QChar c);
    bool hasSlots() const;

    QString format(const Value &v) const;
    std::optional<QString> accept(const QString &text) const;
    std::optional<Value> parse(const QString &text) const;
    qsizetype maxLength() const { return m_pattern.size(); }

private:
    QString m_pattern;
};

} // namespace rt::detail
