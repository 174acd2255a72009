#include "runtime/sql/pgtext.h"

#include <QStringDecoder>
#include <QTimeZone>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace rt::pgtext {

namespace {

namespace oid {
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

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr qint64 kMillisPerDay = 24 * 60 * 60 * 1000;

// "hh:mm:ss" with an optional fraction of any length, in milliseconds from midnight: the
// fraction rounded half up to the millisecond, as a time's places are rounded when the row is
// checked before an update, carrying into the second and beyond ("23:59:59.9996" is the next
// midnight, a whole day of milliseconds). None when the text is no time of day.
std::optional<qint64> millisOfDay(QStringView text)
{
    if (text.size() < 8)
        return std::nullopt;
    const QTime whole(text.mid(0, 2).toInt(), text.mid(3, 2).toInt(), text.mid(6, 2).toInt());
    if (!whole.isValid())
        return std::nullopt;
    const qint64 seconds = whole.msecsSinceStartOfDay();
    if (text.size() < 10 || text.at(8) != QLatin1Char('.'))
        return seconds;
    QString digits;
    for (const QChar c : text.mid(9)) {
        if (!c.isDigit() || digits.size() == 4)
            break;
        digits += c;
    }
    // the fourth digit decides the half: what follows it cannot
    return seconds + (digits.leftJustified(4, QLatin1Char('0')).toInt() + 5) / 10;
}

// A time of day rounded up to midnight is midnight.
QTime parseTime(QStringView text)
{
    const std::optional<qint64> ms = millisOfDay(text);
    return ms ? QTime::fromMSecsSinceStartOfDay(int(*ms % kMillisPerDay)) : QTime();
}

// The date and time of day, in `zone` when one is given; a time rounded up to midnight is the
// next day's.
QDateTime dateAndTime(const QDate &date, QStringView time, const std::optional<QTimeZone> &zone = std::nullopt)
{
    const std::optional<qint64> ms = millisOfDay(time);
    if (!ms)
        return QDateTime();
    const QDate day = *ms == kMillisPerDay ? date.addDays(1) : date;
    const QTime at = QTime::fromMSecsSinceStartOfDay(int(*ms % kMillisPerDay));
    return zone ? QDateTime(day, at, *zone) : QDateTime(day, at);
}

// The offset at the end of a timestamptz's time ("10:00:00+00", "10:00:00-03:30", with seconds
// for old local mean times "+00:53:28"), in seconds, and where it starts.
std::optional<std::pair<int, qsizetype>> zoneOffset(QStringView time)
{
    const qsizetype sign = std::max(time.lastIndexOf(QLatin1Char('+')), time.lastIndexOf(QLatin1Char('-')));
    if (sign < 8)
        return std::nullopt;
    const QStringView zone = time.mid(sign + 1);
    const int hours = zone.left(2).toInt();
    const int minutes = zone.size() >= 5 ? zone.mid(3, 2).toInt() : 0;
    const int secs = zone.size() >= 8 ? zone.mid(6, 2).toInt() : 0;
    const int seconds = (hours * 3600 + minutes * 60 + secs) * (time.at(sign) == QLatin1Char('-') ? -1 : 1);
    return std::make_pair(seconds, sign);
}

// A date as PostgreSQL writes it in ISO style: a year of four digits or more, then month and
// day; where it ends goes to `end`. Without the "BC" that ends the whole value (QDate has no year
// 0: 1 BC is year -1).
QDate parseDate(QStringView text, bool beforeChrist, qsizetype *end = nullptr)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'), 1);
    if (dash < 4 || text.size() < dash + 6 || text.at(dash + 3) != QLatin1Char('-'))
        return QDate();
    bool ok = false;
    const int year = text.left(dash).toInt(&ok);
    if (!ok || year <= 0)
        return QDate();
    if (end)
        *end = dash + 6;
    return QDate(beforeChrist ? -year : year, text.mid(dash + 1, 2).toInt(), text.mid(dash + 4, 2).toInt());
}

// Strips the " BC" PostgreSQL puts at the end of a date or timestamp before Christ.
bool stripBeforeChrist(QStringView &text)
{
    if (!text.endsWith(QLatin1String(" BC")))
        return false;
    text.chop(3);
    return true;
}

QDate parseDateValue(QStringView text)
{
    const bool beforeChrist = stripBeforeChrist(text);
    qsizetype end = 0;
    const QDate date = parseDate(text, beforeChrist, &end);
    return end == text.size() ? date : QDate();
}

QDateTime parseTimestamp(QStringView text, bool withZone)
{
    const bool beforeChrist = stripBeforeChrist(text);
    qsizetype end = 0;
    const QDate date = parseDate(text, beforeChrist, &end);
    if (!date.isValid() || text.size() < end + 9)
        return QDateTime();
    const QStringView rest = text.mid(end + 1);   // after the blank: the time, then the zone
    if (!withZone)
        return dateAndTime(date, rest);
    const auto offset = zoneOffset(rest);
    if (!offset)
        return QDateTime();
    const QDateTime utcShifted = dateAndTime(date, rest.left(offset->second), QTimeZone(offset->first));
    return utcShifted.isValid() ? utcShifted.toLocalTime() : QDateTime();
}

// "YYYY-MM-DD" with at least four year digits; a year before Christ as PostgreSQL reads it,
// with "BC" after the whole value (given back in `era`).
QString isoDate(const QDate &date, QString *era)
{
    const int year = date.year();
    *era = year < 0 ? QStringLiteral(" BC") : QString();
    return QStringLiteral("%1-%2-%3")
        .arg(std::abs(year), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace

Parameter parameter(const Value &value)
{
    Parameter p;
    switch (value.type()) {
    case ValueType::Integer: case ValueType::Long: p.type = oid::int4; break;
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
    case ValueType::Double: p.text = QByteArray::number(value.toDouble(), 'g', 17); break;
    case ValueType::Boolean: p.text = value.toBool() ? "true" : "false"; break;
    case ValueType::Date: {
        QString era;
        p.text = (isoDate(value.toDate(), &era) + era).toUtf8();
        break;
    }
    // wall-clock time, no zone: a timestamp column keeps exactly what was written
    case ValueType::DateTime: {
        const QDateTime dateTime = value.toDateTime();
        QString era;
        const QString date = isoDate(dateTime.date(), &era);
        p.text = (date + dateTime.time().toString(QStringLiteral(" HH:mm:ss.zzz")) + era).toUtf8();
        break;
    }
    case ValueType::Time: p.text = value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8(); break;
    default: p.text = value.toString().toUtf8(); break;
    }
    return p;
}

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

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// What is left of a text from its first byte that is no character of well-formed UTF-8: Qt's
// decoder, stateless so that a sequence cut at the text's end is a replacement character and
// nothing is carried over to the next text, a U+FEFF where it starts kept.
QChar *readMalformed(const unsigned char *p, const unsigned char *end, QChar *out)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.appendToBuffer(out, QByteArrayView(p, end - p));
}

} // namespace

QChar *readText(const char *text, int length, QChar *out)
{
    // Well-formed UTF-8, all the server sends, read here with no decoder: Qt's, the one that
    // keeps a mark opening a text, costs two to three times this a cell. EF BB BF is U+FEFF like
    // any character of three bytes, wherever it stands, so a mark that opens a text stays.
    static_assert(std::endian::native == std::endian::little, "ASCII is widened eight bytes to four 16-bit units a word");
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const auto *const end = p + length;
    while (p < end) {
        // most of a text is ASCII: eight bytes at a time while it lasts, then those before the
        // first that is not
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t high = word & kHighBits;
            if (high == 0) {
                // each byte spread to the low half of a 16-bit unit
                const auto widen = [](std::uint64_t half) {
                    half = (half | half << 16) & 0x0000FFFF0000FFFFULL;
                    return (half | half << 8) & 0x00FF00FF00FF00FFULL;
                };
                const std::uint64_t units[2] = {widen(word & 0xFFFFFFFFULL), widen(word >> 32)};
                std::memcpy(out, units, sizeof units);
                out += 8;
                p += 8;
                continue;
            }
            for (const unsigned char *ascii = p + std::countr_zero(high) / 8; p < ascii; ++p)
                *out++ = QChar(char16_t(*p));
        }
        const unsigned char lead = *p;
        const std::ptrdiff_t left = end - p;
        if (lead < 0x80) {
            *out++ = QChar(char16_t(lead));
            ++p;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && isContinuation(p[1])) {
            *out++ = QChar(char16_t(((lead & 0x1F) << 6) | (p[1] & 0x3F)));
            p += 2;
            continue;
        }
        if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
            const char32_t c = char32_t((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            if (c >= 0x800 && !QChar::isSurrogate(c)) {   // neither written too long nor half a pair
                *out++ = QChar(char16_t(c));
                p += 3;
                continue;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && isContinuation(p[1]) && isContinuation(p[2])
                   && isContinuation(p[3])) {
            const char32_t c = char32_t((lead & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F));
            if (c >= 0x10000 && c <= QChar::LastValidCodePoint) {
                *out++ = QChar(QChar::highSurrogate(c));
                *out++ = QChar(QChar::lowSurrogate(c));
                p += 4;
                continue;
            }
        }
        return readMalformed(p, end, out);
    }
    return out;
}

QString readText(const char *text, int length)
{
    QString s(length, Qt::Uninitialized);
    const qsizetype read = readText(text, length, s.data()) - s.constData();
    if (read < length)
        s.truncate(read);
    return s;
}

Value decode(unsigned int type, const char *text, int length)
{
    const ValueType valueType = pgtext::valueType(type);
    if (!text)
        return Value::null(valueType);
    const QString s = readText(text, length);
    switch (valueType) {
    case ValueType::Boolean: return Value(s == QLatin1String("t"));
    case ValueType::Integer: return Value::fromInteger(s.toInt());
    case ValueType::Long: return Value::fromLong(s.toLongLong());
    case ValueType::ULong: return Value(std::uint32_t(s.toULong()));
    case ValueType::Double: return Value(s.toDouble());
    case ValueType::Decimal: {
        Decimal d;
        return decimalFromPlainString(s, d) ? Value(d) : Value::null(valueType); // NaN has no place
    }
    case ValueType::Date: return Value(parseDateValue(s));
    case ValueType::Time: return Value(parseTime(s));
    case ValueType::DateTime: return Value(parseTimestamp(s, type == oid::timestamptz));
    default: return Value(s);
    }
}

bool mayBeUnreadable(unsigned int type)
{
    switch (type) {
    case oid::float4: case oid::float8: case oid::numeric: case oid::int8:
    case oid::date: case oid::timestamp: case oid::timestamptz: case oid::time: case oid::timetz:
        return true;
    default:
        return false;
    }
}

std::optional<QString> unreadable(unsigned int type, const char *text, int length)
{
    if (!text)
        return std::nullopt;
    const QLatin1StringView s(text, length);
    // every finite number and date is written from a digit on (a sign before a number's)
    const bool fromDigit = length > 0 && (isAsciiDigit(text[0]) || (text[0] == '-' && length > 1 && isAsciiDigit(text[1])));
    switch (type) {
    case oid::float4: case oid::float8: case oid::numeric:
        if (fromDigit)
            return std::nullopt;
        if (s == QLatin1String("NaN") || s == QLatin1String("Infinity") || s == QLatin1String("-Infinity"))
            return QString(s);
        return std::nullopt;
    case oid::int8: {
        bool ok = false;
        const qlonglong whole = QByteArray::fromRawData(text, length).toLongLong(&ok);
        if (!ok || whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
            return QString(s);
        return std::nullopt;
    }
    case oid::date: case oid::timestamp: case oid::timestamptz:
        if (fromDigit)
            return std::nullopt;
        if (s == QLatin1String("infinity") || s == QLatin1String("-infinity"))
            return QString(s);
        return std::nullopt;
    case oid::time: case oid::timetz:
        if (s.startsWith(QLatin1String("24:")))
            return QString(s);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

unsigned int temporalOid(ValueType type)
{
    switch (type) {
    case ValueType::Date: return oid::date;
    case ValueType::Time: return oid::time;
    case ValueType::DateTime: return oid::timestamp;
    default: return 0;
    }
}

} // namespace rt::pgtext
