/*
 * Implements masks that keep the pattern but do not apply it: values show as their own text, typed
 * text is accepted whole with no length limit, and parsing just converts the text to the type of
 * the mask.
 */
#include "runtime/format.h"

namespace rt {

class Mask::Impl
{
};

Mask::Mask(const QString &pattern, ValueType type) : m_pattern(pattern), m_type(type) {}

Mask::Kind Mask::kind() const { return Kind::General; }

QString Mask::format(const Value &v) const { return v.toString(); }

std::optional<QString> Mask::accept(const QString &text) const { return text; }

std::optional<Value> Mask::parse(const QString &text) const { return Value(text).convertedTo(m_type); }

std::optional<qsizetype> Mask::maxLength() const { return std::nullopt; }

QString format(const Value &v, const QString &pattern) { return Mask(pattern).format(v); }

std::optional<Value> parseFormatted(const QString &text, const QString &pattern, ValueType type)
{
    return Mask(pattern, type).parse(text);
}

} // namespace rt
