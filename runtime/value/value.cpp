/*
 * Carries one typed value that may be null and converts it to the other types, to and from
 * QVariant, and to and from number text. The type tag and the null flag are kept beside the stored
 * data, and a reader looks at both before it touches that data. Conversions to whole numbers, and
 * comparisons between numeric types, pass through Decimal, so they share one parsing and clamping
 * path. A null reads as an empty text, zero, false or an invalid date, and stays null when
 * converted to another type.
 */
#include "runtime/value/value.h"
#include "runtime/value/regional.h"

#include <cmath>
#include <limits>

namespace rt {

const Regional &regional()
{
    // Built on first use and constant afterwards, so threads can share the reference.
    static const Regional r;
    return r;
}

QString decimalToPlainString(const Decimal &d)
{
    // The fixed format keeps exponents out of the text, which decimalFromPlainString would refuse.
    std::string s = d.str(0, std::ios_base::fixed);
    // fixed output of cpp_dec_float may carry trailing zeros: drop them and a bare point
    if (s.find('.') != std::string::npos) {
        // Runs only when there is a point, otherwise 1200 would shrink to 12. "12.500" becomes
        // "12.5", and "12.000" becomes "12." and then "12".
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // A negative zero such as "-0.00" has been cut down to "-0" by now.
    if (s == "-0")
        s = "0";
    return QString::fromStdString(s);
}

// Checks the whole text before building the number and leaves out untouched when it returns false.
// Exponents and thousands separators are refused.
bool decimalFromPlainString(const QString &text, Decimal &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))
        ++i;
    // A digit is required somewhere, so "-" and "." alone fail, while ".5" passes.
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // QChar::isDigit also accepts digits of other scripts; the limit of 128 keeps only 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    // Boost's constructor throws on malformed text, which is why the scan comes first.
    out = Decimal(t.toStdString());
    return true;
}

// Text typed or stored with either separator convention: the last of ',' and '.' is the
// decimal point when both appear; a lone ',' is the decimal point (regional), a lone '.' too.
bool decimalFromText(const QString &text, Decimal &out)
{
    QString t = text.trimmed();
    const int comma = t.lastIndexOf(QLatin1Char(','));
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    // "1.234,50" has its comma last, so the dots go and the comma turns into a point: "1234.50".
    // "1,234.50" ends the same way.
    if (comma >= 0 && dot >= 0) {
        const QChar dec = comma > dot ? QLatin1Char(',') : QLatin1Char('.');
        const QChar thou = comma > dot ? QLatin1Char('.') : QLatin1Char(',');
        // The grouping marks must go before the decimal mark is rewritten; in the other order a
        // new point would be removed together with the grouping dots.
        t.remove(thou);
        t.replace(dec, QLatin1Char('.'));
    } else if (comma >= 0) {
        // Several commas without a dot, as in "1,234,567", are refused rather than taken as
        // grouping.
        if (t.count(QLatin1Char(',')) > 1)
            return false;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dot >= 0 && t.count(QLatin1Char('.')) > 1) {
        // The same holds for dots: "1.234.567" fails, while "1.234" is read as a little over one,
        // not as a thousand.
        return false;
    }
    return decimalFromPlainString(t, out);
}

namespace {

// Expects text from decimalToPlainString, where the only dot is the decimal point.
QString regionalNumber(QString plain)
{
    plain.replace(QLatin1Char('.'), regional().decimalPoint);
    return plain;
}

// Cuts the fraction toward zero and limits the result to T, so 2.9 gives 2 and -2.9 gives -2. Code
// that needs rounding has to round before calling.
template <typename T>
T clampTo(const Decimal &d)
{
    // The limits are compared as decimals, before any narrowing, so the cast below cannot
    // overflow: 40000 as a 16-bit number gives 32767.
    if (d > Decimal(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    // For the unsigned type the lower limit is 0, so -1 gives 0.
    if (d < Decimal(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(boost::multiprecision::trunc(d).template convert_to<long long>());
}

} // namespace

// Sets the type only and does not fill m_data to match. Readers therefore test m_null before
// calling std::get, which throws when the stored alternative is another one.
Value Value::null(ValueType type)
{
    Value v;
    v.m_type = type;
    return v;
}

// In each of these constructors the type tag must name the alternative put in m_data, because the
// readers pick their std::get by the tag.
Value::Value(const QString &s) : m_type(ValueType::String), m_null(false), m_data(s) {}
// Without this overload a string literal would become a Boolean, since C++ prefers the built-in
// pointer to bool conversion over building a QString.
Value::Value(const char *s) : Value(QString::fromUtf8(s)) {}
Value::Value(std::int16_t i) : m_type(ValueType::Integer), m_null(false), m_data(i) {}
Value::Value(std::int32_t l) : m_type(ValueType::Long), m_null(false), m_data(l) {}
Value::Value(std::uint32_t u) : m_type(ValueType::ULong), m_null(false), m_data(u) {}
Value::Value(const Decimal &d) : m_type(ValueType::Decimal), m_null(false), m_data(d) {}
Value::Value(double d) : m_type(ValueType::Double), m_null(false), m_data(d) {}
// An invalid date makes a null value, as do an invalid datetime and time below. This is how text
// that cannot be parsed turns into null in convertedTo.
Value::Value(const QDate &d) : m_type(ValueType::Date), m_null(!d.isValid()), m_data(d) {}
Value::Value(const QDateTime &dt) : m_type(ValueType::DateTime), m_null(!dt.isValid()), m_data(dt) {}
Value::Value(const QTime &t) : m_type(ValueType::Time), m_null(!t.isValid()), m_data(t) {}
Value::Value(bool b) : m_type(ValueType::Boolean), m_null(false), m_data(b) {}
// The object is not owned. QPointer clears itself when the object is destroyed, but m_null keeps
// what it was at construction, so callers should test the pointer from toObject().
Value::Value(QObject *o) : m_type(ValueType::Object), m_null(o == nullptr), m_data(QPointer<QObject>(o)) {}

// Limits a 64-bit number to the 32-bit range: 3000000000 becomes 2147483647.
Value Value::fromLong(std::int64_t l)
{
    if (l > std::numeric_limits<std::int32_t>::max())
        l = std::numeric_limits<std::int32_t>::max();
    if (l < std::numeric_limits<std::int32_t>::min())
        l = std::numeric_limits<std::int32_t>::min();
    return Value(static_cast<std::int32_t>(l));
}

// Keeps the exact number where fromLong would clamp, by changing the type: 3000000000 comes back
// as a Decimal, 5 as a Long. Callers cannot count on a Long.
Value Value::fromWholeNumber(std::int64_t n)
{
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return Value(Decimal(static_cast<long long>(n)));
    return Value(static_cast<std::int32_t>(n));
}

Value Value::fromInteger(int i)
{
    return Value(static_cast<std::int16_t>(i));
}

// Looks at the type alone, so a null Long is numeric too. Boolean is left out even though
// toDecimal() reads it as 1 or 0.
bool Value::isNumeric() const
{
    switch (m_type) {
    case ValueType::Integer: case ValueType::Long: case ValueType::ULong:
    case ValueType::Decimal: case ValueType::Double:
        return true;
    default:
        return false;
    }
}

bool Value::isTemporal() const
{
    return m_type == ValueType::Date || m_type == ValueType::DateTime || m_type == ValueType::Time;
}

QString Value::toString() const
{
    if (m_null)
        return QString();
    switch (m_type) {
    case ValueType::String: return std::get<QString>(m_data);
    case ValueType::Integer: return QString::number(std::get<std::int16_t>(m_data));
    case ValueType::Long: return QString::number(std::get<std::int32_t>(m_data));
    case ValueType::ULong: return QString::number(std::get<std::uint32_t>(m_data));
    case ValueType::Decimal: return regionalNumber(decimalToPlainString(std::get<Decimal>(m_data)));
    // Going through 15 significant digits hides binary noise: 0.1 + 0.2 prints as "0,3".
    case ValueType::Double: return regionalNumber(decimalToPlainString(decimalFromDouble(std::get<double>(m_data))));
    case ValueType::Date: return std::get<QDate>(m_data).toString(regional().shortDateFormat);
    case ValueType::DateTime:
        return std::get<QDateTime>(m_data).toString(regional().shortDateFormat + QLatin1Char(' ')
                                                    + regional().timeFormat);
    case ValueType::Time: return std::get<QTime>(m_data).toString(regional().timeFormat);
    case ValueType::Boolean: return std::get<bool>(m_data) ? QStringLiteral("true") : QStringLiteral("false");
    case ValueType::Object:
    case ValueType::Any:
        return QString();
    }
    return QString();
}

// Gives the stored text without copying it. The view points into this value, so it must not be
// used after the value is changed or destroyed. Other types give an empty view, not their text
// form.
QStringView Value::textView() const
{
    if (m_null || m_type != ValueType::String)
        return QStringView();
    return std::get<QString>(m_data);
}

Decimal Value::toDecimal() const
{
    if (m_null)
        return Decimal(0);
    switch (m_type) {
    case ValueType::String: {
        Decimal d;
        // Accepts both separator conventions, and text that is not a number counts as 0.
        return decimalFromText(std::get<QString>(m_data), d) ? d : Decimal(0);
    }
    case ValueType::Integer: return Decimal(std::get<std::int16_t>(m_data));
    case ValueType::Long: return Decimal(std::get<std::int32_t>(m_data));
    case ValueType::ULong: return Decimal(std::get<std::uint32_t>(m_data));
    case ValueType::Decimal: return std::get<Decimal>(m_data);
    case ValueType::Double: return decimalFromDouble(std::get<double>(m_data));
    case ValueType::Boolean: return Decimal(std::get<bool>(m_data) ? 1 : 0);
    // Dates, times and objects have no numeric reading and give 0.
    default:
        return Decimal(0);
    }
}

// All three whole-number readers start from toDecimal(), so the text "12,7" gives 12, and values
// out of range stop at the limit of the target type.
std::int16_t Value::toInteger() const { return clampTo<std::int16_t>(toDecimal()); }
std::int32_t Value::toLong() const { return clampTo<std::int32_t>(toDecimal()); }
std::uint32_t Value::toULong() const { return clampTo<std::uint32_t>(toDecimal()); }

double Value::toDouble() const
{
    if (m_null)
        return 0.0;
    switch (m_type) {
    // Returned as stored, without the 15-digit pass that toDecimal() applies.
    case ValueType::Double: return std::get<double>(m_data);
    // whole numbers are exact in a double: no need to go through a decimal
    case ValueType::Integer: return std::get<std::int16_t>(m_data);
    case ValueType::Long: return std::get<std::int32_t>(m_data);
    case ValueType::ULong: return std::get<std::uint32_t>(m_data);
    default: return toDecimal().convert_to<double>();
    }
}

QDate Value::toDate() const
{
    if (m_null)
        return QDate();
    switch (m_type) {
    case ValueType::Date: return std::get<QDate>(m_data);
    case ValueType::DateTime: return std::get<QDateTime>(m_data).date();
    case ValueType::String: {
        const QString s = std::get<QString>(m_data).trimmed();
        // Ten characters cover the date part in both layouts, so a time after it is ignored:
        // "05/03/2024 14:07" gives 5 March 2024. The regional order is tried first, then ISO.
        QDate d = QDate::fromString(s.left(10), regional().shortDateFormat);
        if (!d.isValid())
            d = QDate::fromString(s.left(10), Qt::ISODate);
        return d;
    }
    default:
        return QDate();
    }
}

QDateTime Value::toDateTime() const
{
    if (m_null)
        return QDateTime();
    switch (m_type) {
    case ValueType::DateTime: return std::get<QDateTime>(m_data);
    case ValueType::Date: return QDateTime(std::get<QDate>(m_data), QTime(0, 0));
    case ValueType::String: {
        const QString s = std::get<QString>(m_data).trimmed();
        // QDateTime::fromString has to match the whole text, so each layout needs its own try. A
        // date alone gets midnight, and ISO is the last resort.
        for (const QString &fmt : {regional().shortDateFormat + QStringLiteral(" hh:mm:ss"),
                                   regional().shortDateFormat + QStringLiteral(" hh:mm"),
                                   regional().shortDateFormat}) {
            const QDateTime dt = QDateTime::fromString(s, fmt);
            if (dt.isValid())
                return dt;
        }
        return QDateTime::fromString(s, Qt::ISODate);
    }
    default:
        return QDateTime();
    }
}

QTime Value::toTime() const
{
    if (m_null)
        return QTime();
    switch (m_type) {
    case ValueType::Time: return std::get<QTime>(m_data);
    case ValueType::DateTime: return std::get<QDateTime>(m_data).time();
    case ValueType::String: {
        const QString s = std::get<QString>(m_data).trimmed();
        QTime t = QTime::fromString(s, regional().timeFormat);
        // Text without seconds is accepted as well: "14:07" gives 14:07:00.
        return t.isValid() ? t : QTime::fromString(s, QStringLiteral("hh:mm"));
    }
    default:
        return QTime();
    }
}

bool Value::toBool() const
{
    if (m_null)
        return false;
    if (m_type == ValueType::Boolean)
        return std::get<bool>(m_data);
    // Only the word "true", in any letter case, counts as true; the text "1" is false.
    if (m_type == ValueType::String)
        return std::get<QString>(m_data).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // Dates, times and objects are not numeric, so they are false even when they hold something.
    return isNumeric() && toDecimal() != 0;
}

QObject *Value::toObject() const
{
    if (m_null || m_type != ValueType::Object)
        return nullptr;
    // Gives nullptr once the object has been destroyed.
    return std::get<QPointer<QObject>>(m_data).data();
}

Value Value::convertedTo(ValueType type) const
{
    // Any asks for no particular type, so the value is returned with the type it has.
    if (type == m_type || type == ValueType::Any)
        return *this;
    // Has to come before the switch: the readers turn null into an empty text, 0 or false, and the
    // null would be lost.
    if (m_null)
        return Value::null(type);
    // Failed conversions differ by target. The text "abc" becomes 0 as a number but null as a
    // date, because the date constructor takes an invalid date for null.
    switch (type) {
    case ValueType::String: return Value(toString());
    case ValueType::Integer: return Value(toInteger());
    case ValueType::Long: return Value(toLong());
    case ValueType::ULong: return Value(toULong());
    case ValueType::Decimal: return Value(toDecimal());
    case ValueType::Double: return Value(toDouble());
    case ValueType::Date: return Value(toDate());
    case ValueType::DateTime: return Value(toDateTime());
    case ValueType::Time: return Value(toTime());
    case ValueType::Boolean: return Value(toBool());
    case ValueType::Object: return Value(toObject());
    case ValueType::Any: break;
    }
    return *this;
}

namespace {
// The types here match those toVariant() gives for values that are not null, so a column keeps one
// type whether or not a row is null.
QMetaType metaTypeOf(ValueType type)
{
    switch (type) {
    case ValueType::String: return QMetaType::fromType<QString>();
    case ValueType::Integer: return QMetaType::fromType<short>();
    case ValueType::Long: return QMetaType::fromType<int>();
    case ValueType::ULong: return QMetaType::fromType<uint>();
    case ValueType::Decimal: return QMetaType::fromType<QString>();   // exact, as numeric text
    case ValueType::Double: return QMetaType::fromType<double>();
    case ValueType::Date: return QMetaType::fromType<QDate>();
    case ValueType::DateTime: return QMetaType::fromType<QDateTime>();
    case ValueType::Time: return QMetaType::fromType<QTime>();
    case ValueType::Boolean: return QMetaType::fromType<bool>();
    case ValueType::Object: return QMetaType::fromType<QObject *>();
    case ValueType::Any: return QMetaType::fromType<QString>();
    }
    return QMetaType();
}
} // namespace

QVariant Value::toVariant() const
{
    // The variant is null but still carries a type, which an empty QVariant() would not.
    if (m_null)
        return QVariant(metaTypeOf(m_type));
    switch (m_type) {
    case ValueType::String: return std::get<QString>(m_data);
    case ValueType::Integer: return QVariant::fromValue<short>(std::get<std::int16_t>(m_data));
    case ValueType::Long: return QVariant::fromValue<int>(std::get<std::int32_t>(m_data));
    case ValueType::ULong: return QVariant::fromValue<uint>(std::get<std::uint32_t>(m_data));
    // Sent as text with a point, because a double could not hold all the digits.
    case ValueType::Decimal: return decimalToPlainString(std::get<Decimal>(m_data));
    case ValueType::Double: return std::get<double>(m_data);
    case ValueType::Date: return std::get<QDate>(m_data);
    case ValueType::DateTime: return std::get<QDateTime>(m_data);
    case ValueType::Time: return std::get<QTime>(m_data);
    case ValueType::Boolean: return std::get<bool>(m_data);
    case ValueType::Object: return QVariant::fromValue<QObject *>(toObject());
    case ValueType::Any: break;
    }
    return QVariant();
}

Value Value::fromVariant(const QVariant &v, ValueType type)
{
    // A null variant keeps the requested type instead of becoming 0 or an empty text.
    if (v.isNull() || !v.isValid())
        return Value::null(type);
    switch (type) {
    case ValueType::String: return Value(v.toString());
    case ValueType::Integer: return Value::fromInteger(v.toInt());
    case ValueType::Long: return Value::fromLong(v.toLongLong());
    case ValueType::ULong: return Value(static_cast<std::uint32_t>(v.toULongLong()));
    case ValueType::Decimal: {
        Decimal d;
        // A floating-point variant is first made a Double value, so that toDecimal() takes it at
        // 15 significant digits.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return Value(Value(v.toDouble()).toDecimal());
        // Plain text with a point is the form toVariant() writes, so it is tried first. The
        // fallback also reads "1.234,50", and gives 0 for text that is not a number.
        if (decimalFromPlainString(v.toString(), d))
            return Value(d);
        return Value(Value(v.toString()).toDecimal());
    }
    case ValueType::Double: return Value(v.toDouble());
    case ValueType::Date: return Value(v.toDate());
    case ValueType::DateTime: return Value(v.toDateTime());
    case ValueType::Time: return Value(v.toTime());
    case ValueType::Boolean: return Value(v.toBool());
    case ValueType::Object: return Value(v.value<QObject *>());
    // The one-argument overload picks a type from the variant and never picks Any, so the two
    // overloads cannot call each other without end.
    case ValueType::Any: return fromVariant(v);
    }
    return Value();
}

Value Value::fromVariant(const QVariant &v)
{
    // Variant types not listed below are read as text.
    ValueType type = ValueType::String;
    switch (v.typeId()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        type = ValueType::Integer; break;
    case QMetaType::Int: case QMetaType::Long: case QMetaType::LongLong:
        type = ValueType::Long; break;
    case QMetaType::UInt: case QMetaType::ULong: case QMetaType::ULongLong:
        type = ValueType::ULong; break;
    case QMetaType::Double: case QMetaType::Float:
        type = ValueType::Double; break;
    case QMetaType::QDate: type = ValueType::Date; break;
    case QMetaType::QDateTime: type = ValueType::DateTime; break;
    case QMetaType::QTime: type = ValueType::Time; break;
    case QMetaType::Bool: type = ValueType::Boolean; break;
    case QMetaType::QObjectStar: type = ValueType::Object; break;
    default: break;
    }
    return fromVariant(v, type);
}

bool Value::operator==(const Value &other) const
{
    // Two nulls are equal whatever their types, and a null never equals a value. The comparisons
    // further down can rely on both sides holding data.
    if (m_null || other.m_null)
        return m_null == other.m_null;
    // Numbers compare by amount across types: Long 3 equals Decimal 3.00. A double is compared at
    // 15 significant digits, so 0.1 + 0.2 equals Decimal 0.3.
    if (isNumeric() && other.isNumeric())
        return toDecimal() == other.toDecimal();
    // Text equals only text: "3" and the number 3 differ, and letter case counts.
    if (m_type == ValueType::String || other.m_type == ValueType::String)
        return m_type == other.m_type && toString() == other.toString();
    if (isTemporal() && other.isTemporal()) {
        // a time of the day has no date to stand on: it equals another time only
        if (m_type == ValueType::Time || other.m_type == ValueType::Time)
            return m_type == other.m_type && toTime() == other.toTime();
        // A date stands for its midnight here, so it equals a datetime of the same day at
        // 00:00:00.
        return toDateTime() == other.toDateTime();
    }
    if (m_type != other.m_type)
        return false;
    // Two values of the same remaining type, such as Booleans or objects, get here; objects
    // compare by pointer.
    return m_data == other.m_data;
}

ValueType valueTypeFromColumnType(const QString &typeText)
{
    const QString t = typeText.trimmed().toLower();
    // Matched by prefix because a length may follow, as in "char(10)"; decimal is treated alike
    // for its places.
    if (t.startsWith(QLatin1String("char")) || t.startsWith(QLatin1String("varchar"))
        || t.startsWith(QLatin1String("string")))
        return ValueType::String;
    if (t.startsWith(QLatin1String("decimal")))
        return ValueType::Decimal;
    if (t == QLatin1String("long"))
        return ValueType::Long;
    if (t == QLatin1String("ulong"))
        return ValueType::ULong;
    if (t == QLatin1String("int") || t == QLatin1String("integer"))
        return ValueType::Integer;
    if (t == QLatin1String("number") || t == QLatin1String("real") || t == QLatin1String("double"))
        return ValueType::Double;
    // Compared whole, since a prefix test for "date" would also catch "datetime".
    if (t == QLatin1String("date"))
        return ValueType::Date;
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return ValueType::DateTime;
    if (t == QLatin1String("time"))
        return ValueType::Time;
    if (t == QLatin1String("boolean"))
        return ValueType::Boolean;
    // Unknown column types are handled as text.
    return ValueType::String;
}

} // namespace rt
