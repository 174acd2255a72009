/*
 * Translates between runtime values and PostgreSQL's text format, in both directions. On the way
 * out, parameter picks a type oid and writes the text; on the way back, decode asks valueType
 * which kind a column's oid maps to and parses the text accordingly. Dates and times are read at
 * fixed character positions, so the session must use the ISO DateStyle that PgConnection::open
 * sets.
 */
#include "runtime/pgtext.h"

#include <QTimeZone>

namespace rt::pgtext {

namespace {

namespace oid {
// Oids of built-in types, which PostgreSQL keeps the same on every server.
constexpr unsigned int boolean = 16;
constexpr unsigned int int8 = 20;
constexpr unsigned int int2 = 21;
constexpr unsigned int int4 = 23;
constexpr unsigned int oid = 26;
constexpr unsigned int float4 = 700;
constexpr unsigned int float8 = 701;
constexpr unsigned int date = 1082;
constexpr unsigned int time = 1083;
constexpr unsigned int timestamp = 1114;
constexpr unsigned int timestamptz = 1184;
constexpr unsigned int timetz = 1266;
constexpr unsigned int numeric = 1700;
}

// "hh:mm:ss" with an optional fraction of any length; the fraction is rounded to milliseconds.
QTime parseTime(QStringView text)
{
    if (text.size() < 8)
        return QTime();
    const QTime whole(text.mid(0, 2).toInt(), text.mid(3, 2).toInt(), text.mid(6, 2).toInt());
    if (text.size() < 10 || text.at(8) != QLatin1Char('.'))
        return whole;
    // Four digits are kept, three for the milliseconds and one to round by: ".123456" becomes
    // "1234", so 123 ms, and ".5" is padded to "5000", so 500 ms. Another character ends the
    // fraction, such as the zone sign of a timetz, whose offset is not used.
    QString digits;
    for (const QChar c : text.mid(9)) {
        if (!c.isDigit() || digits.size() == 4)
            break;
        digits += c;
    }
    return whole.addMSecs(qRound(digits.leftJustified(4, QLatin1Char('0')).toInt() / 10.0));
}

// The offset at the end of a timestamptz ("+00", "-03:30"), in seconds, and where it starts.
std::optional<std::pair<int, qsizetype>> zoneOffset(QStringView text)
{
    // In "2024-05-01 10:00:00-03:30" the last sign is at 19, giving 3 hours and 30 minutes, so
    // -12600 seconds.
    const qsizetype sign = std::max(text.lastIndexOf(QLatin1Char('+')), text.lastIndexOf(QLatin1Char('-')));
    if (sign < 11) // the date's own dashes come before
        return std::nullopt;
    const QStringView zone = text.mid(sign + 1);
    const int hours = zone.left(2).toInt();
    const int minutes = zone.size() >= 5 ? zone.mid(3, 2).toInt() : 0;
    const int seconds = (hours * 3600 + minutes * 60) * (text.at(sign) == QLatin1Char('-') ? -1 : 1);
    return std::make_pair(seconds, sign);
}

// The date fills characters 0 to 9 and the time starts at 11, so at least 19 are needed. Texts
// without a date, such as "infinity", give an invalid QDateTime.
QDateTime parseTimestamp(QStringView text, bool withZone)
{
    const QDate date = QDate::fromString(text.left(10).toString(), Qt::ISODate);
    if (!date.isValid() || text.size() < 19)
        return QDateTime();
    if (!withZone)
        return QDateTime(date, parseTime(text.mid(11)));
    const auto offset = zoneOffset(text);
    if (!offset)
        return QDateTime();
    // The time is read at the offset the server wrote and then moved to this machine's zone:
    // 10:00:00+00 becomes 12:00 where local time is two hours ahead of UTC.
    const QDateTime utcShifted(date, parseTime(text.mid(11, offset->second - 11)),
                               QTimeZone(offset->first));
    return utcShifted.toLocalTime();
}

} // namespace

// The type is chosen before the null test, so a null number still tells the server its type.
Parameter parameter(const Value &value)
{
    Parameter p;
    switch (value.type()) {
    case ValueType::Integer: case ValueType::Long: p.type = oid::int4; break;
    // Unsigned values above 2147483647 do not fit an int4, hence the wider int8.
    case ValueType::ULong: p.type = oid::int8; break;
    case ValueType::Double: p.type = oid::float8; break;
    default: break;
    }
    if (value.isNull())
        return p;
    switch (value.type()) {
    case ValueType::Integer: case ValueType::Long: p.text = QByteArray::number(value.toLong()); break;
    case ValueType::ULong: p.text = QByteArray::number(value.toULong()); break;
    case ValueType::Decimal: p.text = decimalToPlainString(value.toDecimal()).toUtf8(); break;
    // 17 significant digits are enough for a double to come back as exactly the same value.
    case ValueType::Double: p.text = QByteArray::number(value.toDouble(), 'g', 17); break;
    case ValueType::Boolean: p.text = value.toBool() ? "true" : "false"; break;
    case ValueType::Date: p.text = value.toDate().toString(Qt::ISODate).toUtf8(); break;
    // wall-clock time, no zone: a timestamp column keeps exactly what was written
    case ValueType::DateTime:
        p.text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        break;
    case ValueType::Time: p.text = value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8(); break;
    default: p.text = value.toString().toUtf8(); break;
    }
    return p;
}

// Types not listed are read as strings, so their text reaches the program as the server wrote it.
ValueType valueType(unsigned int type)
{
    switch (type) {
    case oid::boolean: return ValueType::Boolean;
    case oid::int2: return ValueType::Integer;
    case oid::int4: case oid::int8: return ValueType::Long;
    case oid::oid: return ValueType::ULong;
    case oid::float4: case oid::float8: return ValueType::Double;
    case oid::numeric: return ValueType::Decimal;
    case oid::date: return ValueType::Date;
    case oid::time: case oid::timetz: return ValueType::Time;
    case oid::timestamp: case oid::timestamptz: return ValueType::DateTime;
    default: return ValueType::String;
    }
}

Value decode(unsigned int type, const char *text, int length)
{
    // The qualifier is needed because the local variable hides the function of the same name.
    const ValueType valueType = pgtext::valueType(type);
    if (!text)
        return Value::null(valueType);
    const QString s = QString::fromUtf8(text, length);
    switch (valueType) {
    // The server writes booleans as "t" and "f" in text format, unlike the words sent by
    // parameter().
    case ValueType::Boolean: return Value(s == QLatin1String("t"));
    case ValueType::Integer: return Value::fromInteger(s.toInt());
    case ValueType::Long: return Value::fromLong(s.toLongLong());
    case ValueType::ULong: return Value(std::uint32_t(s.toULong()));
    case ValueType::Double: return Value(s.toDouble());
    case ValueType::Decimal: {
        Decimal d;
        return decimalFromPlainString(s, d) ? Value(d) : Value::null(valueType); // NaN has no place
    }
    case ValueType::Date: return Value(QDate::fromString(s, Qt::ISODate));
    case ValueType::Time: return Value(parseTime(s));
    case ValueType::DateTime: return Value(parseTimestamp(s, type == oid::timestamptz));
    default: return Value(s);
    }
}

} // namespace rt::pgtext
