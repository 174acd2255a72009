/*
 * Decides whether a pattern acts as a number, date/time or text mask, and passes showing, typing
 * and parsing on to that mask. Impl holds the three readings of one pattern. A declared type picks
 * the reading; without one, format() goes by the type of the value, and the other methods guess
 * from the pattern. Where no reading fits, the kind is General: values show as their own text and
 * typed text is checked by parseGeneral(). The free functions at the end reuse masks cached per
 * thread.
 */
#include "runtime/format/format.h"
#include "runtime/value/builtins.h"
#include "runtime/format/date_mask.h"
#include "runtime/format/number_mask.h"
#include "runtime/format/text_mask.h"

#include <QHash>

namespace rt {

// The pattern read all three ways once; which reading applies depends on the value's type.
class Mask::Impl
{
public:
    explicit Impl(const QString &pattern)
        : general(isGeneral(pattern)), number(pattern), date(pattern), text(pattern)
    {
    }

    static bool isGeneral(const QString &pattern)
    {
        const QString p = pattern.trimmed();
        return p.isEmpty() || p.compare(QLatin1String("[general]"), Qt::CaseInsensitive) == 0;
    }

    // The kind a pattern has on its own, for a mask that serves no declared type.
    Kind guessedKind(const QString &pattern) const
    {
        // The order settles patterns that fit several kinds: a date field wins over text slots,
        // and text slots over digits, so "@@-00" is text. The slot letters count just in lower
        // case.
        if (general)
            return Kind::General;
        if (date.hasFields())
            return Kind::DateTime;
        static const QString textOnlySlots = QStringLiteral("ax@!^");
        if (std::any_of(pattern.begin(), pattern.end(), [](QChar c) { return textOnlySlots.contains(c); }))
            return Kind::Text;
        return number.hasDigits() ? Kind::Number : Kind::General;
    }

    Kind kindFor(ValueType type) const
    {
        // A pattern without fields for the declared type is ignored instead of forced: "0.00" on a
        // date column has no date field and gives General.
        if (general)
            return Kind::General;
        switch (type) {
        case ValueType::String:
            return text.hasSlots() ? Kind::Text : Kind::General;
        case ValueType::Integer: case ValueType::Long: case ValueType::ULong:
        case ValueType::Decimal: case ValueType::Double:
            return number.hasDigits() ? Kind::Number : Kind::General;
        case ValueType::Date: case ValueType::DateTime: case ValueType::Time:
            return date.hasFields() ? Kind::DateTime : Kind::General;
        default:
            return Kind::General;
        }
    }

    const bool general;
    const detail::NumberMask number;
    const detail::DateMask date;
    const detail::TextMask text;
};

namespace {

ValueType typeOfKind(Mask::Kind kind, const detail::DateMask &date)
{
    // Used when a mask has no declared type, to give parse() a concrete type to produce.
    switch (kind) {
    case Mask::Kind::Number: return ValueType::Decimal;
    case Mask::Kind::DateTime: return date.naturalType();
    default: return ValueType::String;
    }
}

// Free typing where no mask applies: the text must still be a value of the column's type.
std::optional<Value> parseGeneral(const QString &text, ValueType type)
{
    // Comes before the blank test on purpose: for text, blanks are a value and are kept, while for
    // the other types they mean null.
    if (type == ValueType::String || type == ValueType::Any)
        return Value(text);
    if (text.trimmed().isEmpty())
        return Value::null(type);
    const Value typed(text);
    switch (type) {
    case ValueType::Integer: case ValueType::Long: case ValueType::ULong:
    case ValueType::Decimal: case ValueType::Double: {
        if (!IsNumber(typed).toBool())
            return std::nullopt;
        const Value converted = typed.convertedTo(type);
        // Converting and comparing back finds what the type cannot hold: "3.5" does not survive as
        // an Integer. Double is exempt because binary rounding alone can make the two differ.
        if (converted.toDecimal() != typed.toDecimal() && type != ValueType::Double)
            return std::nullopt;   // a fraction in a whole-number column, or out of range
        return converted;
    }
    case ValueType::Date:
        return IsDate(typed).toBool() ? std::optional<Value>(Date(typed)) : std::nullopt;
    case ValueType::DateTime: {
        const Value dt = DateTime(typed);
        return IsDate(typed).toBool() && dt.toDateTime().isValid() ? std::optional<Value>(dt) : std::nullopt;
    }
    case ValueType::Time:
        return IsTime(typed).toBool() ? std::optional<Value>(Time(typed)) : std::nullopt;
    default:
        return typed.convertedTo(type);
    }
}

} // namespace

// The parsed pattern is const and held by a shared pointer, so copies of a mask need not parse it
// again.
Mask::Mask(const QString &pattern, ValueType type)
    : m_pattern(pattern), m_type(type), m_impl(std::make_shared<const Impl>(pattern))
{
}

Mask::Kind Mask::kind() const
{
    return m_type == ValueType::Any ? m_impl->guessedKind(m_pattern) : m_impl->kindFor(m_type);
}

QString Mask::format(const Value &v) const
{
    Kind k;
    // Unlike kind(), this looks at the value before guessing, so one mask without a type can treat
    // a date and a number each by its own reading.
    if (m_type != ValueType::Any)
        k = m_impl->kindFor(m_type);
    else if (v.type() != ValueType::Any)
        k = m_impl->kindFor(v.type());
    else
        k = m_impl->guessedKind(m_pattern);
    switch (k) {
    case Kind::Number: return m_impl->number.format(v);
    case Kind::DateTime: return m_impl->date.format(v);
    case Kind::Text: return m_impl->text.format(v);
    case Kind::General: break;
    }
    return v.toString();
}

std::optional<QString> Mask::accept(const QString &text) const
{
    switch (kind()) {
    case Kind::Number: return m_impl->number.accept(text);
    case Kind::DateTime: return m_impl->date.accept(text);
    case Kind::Text: return m_impl->text.accept(text);
    case Kind::General: break;
    }
    return text;
}

std::optional<Value> Mask::parse(const QString &text) const
{
    const Kind k = kind();
    // The masks and parseGeneral() need a target type; with none declared, it follows from the
    // kind, for example Decimal for a number.
    const ValueType type = m_type == ValueType::Any ? typeOfKind(k, m_impl->date) : m_type;
    switch (k) {
    case Kind::Number: return m_impl->number.parse(text, type);
    case Kind::DateTime: return m_impl->date.parse(text, type);
    case Kind::Text: return m_impl->text.parse(text);
    case Kind::General: break;
    }
    return parseGeneral(text, type);
}

std::optional<Mask::Edit> Mask::edit(const QString &text, qsizetype cursor, const QString &held) const
{
    // The number mask returns its own text and cursor, while the other kinds go through accept()
    // and have the cursor worked out here.
    if (kind() == Kind::Number) {
        const auto typed = m_impl->number.typed(text, cursor, detail::NumberMask::integerDigitsOf(held));
        if (!typed)
            return std::nullopt;
        return Edit{typed->text, typed->cursor};
    }
    const std::optional<QString> kept = accept(text);
    if (!kept)
        return std::nullopt;
    // the mask may have put a literal in (a slash): keep the cursor after it
    const qsizetype moved = cursor == text.size() ? kept->size() : cursor;
    // A cursor at the end of the typed text moves to the end of the kept text; elsewhere it stays,
    // limited to the kept length.
    return Edit{*kept, std::min(moved, kept->size())};
}

QString Mask::positions() const
{
    return kind() == Kind::DateTime ? m_impl->date.positions() : QString();
}

bool Mask::hasDecimals() const
{
    return kind() == Kind::Number && m_impl->number.hasDecimals();
}

std::optional<qsizetype> Mask::maxLength() const
{
    switch (kind()) {
    case Kind::Number: return m_impl->number.maxLength();
    case Kind::DateTime: return m_impl->date.maxLength();
    case Kind::Text: return m_impl->text.maxLength();
    case Kind::General: break;
    }
    // None means no limit, unlike a length of 0.
    return std::nullopt;
}

namespace {

// Grids format every visible cell on each paint: parse each pattern once per thread.
const Mask &cachedMask(const QString &pattern, ValueType type)
{
    thread_local QHash<QPair<QString, int>, Mask> cache;
    // The type is part of the key because the same pattern can act as a different kind for another
    // type.
    const QPair<QString, int> key(pattern, static_cast<int>(type));
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Empties the whole cache once it holds 513 masks, so patterns built at run time cannot
        // make it grow without end. This destroys the masks inside, so the returned reference must
        // be used at once and not kept across another call.
        if (cache.size() > 512)
            cache.clear();
        it = cache.insert(key, Mask(pattern, type));
    }
    return it.value();
}

} // namespace

QString format(const Value &v, const QString &pattern)
{
    // With type Any the value's own type picks the reading, so one cached mask serves a pattern
    // for values of every type.
    return cachedMask(pattern, ValueType::Any).format(v);
}

std::optional<Value> parseFormatted(const QString &text, const QString &pattern, ValueType type)
{
    // Gives none when the text does not fit, which differs from a null value for text left blank.
    return cachedMask(pattern, type).parse(text);
}

} // namespace rt
