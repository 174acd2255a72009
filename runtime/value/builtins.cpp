/*
 * Converts, searches, tests and calculates on Value arguments, and returns each result as a new
 * Value. Most functions look for null arguments first and answer with a null of their result type,
 * while IsNumber, IsDate and IsTime answer false. Arguments then pass through shared helpers:
 * textOf() for text, dateOf() and timeOf() for dates and times that may arrive as text,
 * numericResultType() and numberOfType() for the type of a calculated number. Unreadable dates and
 * times give fixed fallbacks instead of errors. No state is kept between calls, so order does not
 * matter; only Today() and Now() depend on the clock.
 */
#include "runtime/value/builtins.h"
#include "runtime/format/format.h"
#include "runtime/format/date_mask.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// The legacy epoch: what a text that is not a date converts to.
const QDate kNoDate(1900, 1, 1);

// Callers rule out null before coming here, so any other type can go through String() and be
// treated as text: Len() of a number counts the characters of its text form.
QString textOf(const Value &v)
{
    return v.type() == ValueType::String ? v.toString() : String(v).toString();
}

// Takes pointers so that the braced list does not copy the Values.
bool anyNull(std::initializer_list<const Value *> values)
{
    for (const Value *v : values)
        if (v->isNull())
            return true;
    return false;
}

// Clamps a count or position argument into the range QString works with.
qsizetype sizeArg(const Value &v)
{
    return v.toLong();
}

Value longResult(qsizetype n)
{
    return Value::fromLong(n);
}

// The type arithmetic on these numbers yields: double wins, then decimal, else long.
ValueType numericResultType(std::initializer_list<const Value *> values)
{
    // Long is the floor: an Integer argument alone already widens to Long.
    ValueType result = ValueType::Long;
    for (const Value *v : values) {
        if (v->type() == ValueType::Double)
            return ValueType::Double;
        // Something that is not a number, such as the text "12", counts as decimal, so that a
        // fraction in it is not lost. The loop goes on because a double may still follow and
        // outrank it.
        if (!v->isNumeric() || v->type() == ValueType::Decimal)
            result = ValueType::Decimal;
    }
    return result;
}

// Brings a result calculated as Decimal back to the type chosen for it. Types not listed keep the
// Decimal.
Value numberOfType(const Decimal &d, ValueType type)
{
    switch (type) {
    case ValueType::Double: return Value(d.convert_to<double>());
    case ValueType::Integer: return Value(Value(d).toInteger());
    case ValueType::Long: return Value(Value(d).toLong());
    case ValueType::ULong: return Value(Value(d).toULong());
    default: return Value(d);
    }
}

// A whole number converted with the legacy rounding of a fractional part.
Decimal wholeNumber(const Value &v)
{
    return roundHalfAwayFromZero(v.toDecimal(), 0);
}

QDate dateFromText(const QString &text)
{
    const QString t = text.trimmed();
    // Only the part before the first blank is read, so "5/3/2024 10:30" still gives its date.
    const QString datePart = t.section(QLatin1Char(' '), 0, 0);
    // Day comes before month: "3/4/2024" is 3 April. The first format that fits wins.
    for (const char *format : {"d/M/yyyy", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(datePart, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    // Two-digit years: 00-49 are this century, 50-99 the last one.
    const QDate shortYear = QDate::fromString(datePart, QStringLiteral("d/M/yy"));
    // QDate reads a "yy" year as 19yy, so "5/3/24" arrives as 1924 and moves to 2024, while
    // "5/3/75" stays in 1975.
    if (shortYear.isValid())
        return shortYear.year() < 1950 ? shortYear.addYears(100) : shortYear;
    return QDate();
}

// The whole text must be a time; a date in front of it is not skipped here, which is why
// dateTimeFromText() cuts it off first. The result is invalid when no format fits, and the caller
// picks the fallback.
QTime timeFromText(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"h:m:s", "h:m", "h:m:s.z"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return QTime();
}

// Text goes through the formats above, other types through their own conversion. The result may be
// invalid, so callers check isValid() before they calculate with it.
QDate dateOf(const Value &v)
{
    return v.type() == ValueType::String ? dateFromText(v.toString()) : v.toDate();
}

QTime timeOf(const Value &v)
{
    return v.type() == ValueType::String ? timeFromText(v.toString()) : v.toTime();
}

// A date alone means midnight. A date followed by something that is no time makes the whole value
// invalid: "5/3/2024 25:00" does not fall back to 5 March at midnight.
QDateTime dateTimeFromText(const QString &text)
{
    const QString t = text.trimmed();
    const QDate date = dateFromText(t);
    if (!date.isValid())
        return QDateTime();
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    if (space < 0)
        return QDateTime(date, QTime(0, 0));
    const QTime time = timeFromText(t.mid(space + 1));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

// Translates the legacy pattern language into an anchored-where-asked regular expression.
// Every character that is not one of the legacy's own metacharacters is quoted, so "(" or "{"
// keep their literal meaning.
std::optional<QString> regexFromPattern(const QString &pattern)
{
    // As an example, "^[A-Z](1)$" becomes "^[A-Z]\(1\)$": anchors, set and range pass through, the
    // parentheses are quoted. An empty optional means the pattern is malformed.
    QString out;
    bool inSet = false;
    // Index of the first member of the open set; "]", "^" and "-" change their meaning by their
    // position relative to it.
    qsizetype setStart = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A backslash makes the next character literal, inside a set as well. "\d" therefore
        // matches the letter d and not a digit. A backslash at the very end has nothing to quote
        // and makes the pattern malformed.
        if (c == QLatin1Char('\\')) {
            if (++i >= pattern.size())
                return std::nullopt;
            out += QRegularExpression::escape(QString(pattern[i]));
        } else if (inSet) {
            // As the first member "]" is literal: "[]a]" is a set of "]" and "a", and the second
            // bracket closes it.
            if (c == QLatin1Char(']') && i > setStart) {
                out += c;
                inSet = false;
            } else if (c == QLatin1Char('^') && i == setStart) {
                // Negates the set. The start moves past the "^" so that a "]" right after it still
                // counts as the first member.
                out += c;
                ++setStart;
            } else if (c == QLatin1Char('-') && i > setStart && i + 1 < pattern.size()
                       && pattern[i + 1] != QLatin1Char(']')) {
                // A hyphen makes a range only between two members; first or last in the set, as in
                // "[a-]", it is quoted and stands for itself.
                out += c;
            } else {
                out += QRegularExpression::escape(QString(c));
            }
        } else if (c == QLatin1Char('[')) {
            out += c;
            inSet = true;
            setStart = i + 1;
        } else if (c == QLatin1Char('^') || c == QLatin1Char('$') || c == QLatin1Char('.')
                   || c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?')) {
            out += c;
        } else {
            out += QRegularExpression::escape(QString(c));
        }
    }
    // A set that was never closed makes the pattern malformed.
    if (inSet)
        return std::nullopt;
    return out;
}

} // namespace

// ---- conversions -------------------------------------------------------------------------

Value String(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::String);
    return Value(v.toString());
}

Value String(const Value &v, const Value &format)
{
    if (v.isNull() || format.isNull())
        return Value::null(ValueType::String);
    const QString f = format.toString();
    if (f.isEmpty())
        return String(v);
    // The parameter hides the function of the same name, hence the qualified call.
    return Value(rt::format(v, f));
}

// Rounds where Int() goes down: 2.5 gives 3 and -2.5 gives -3.
Value Long(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::Long);
    return Value(Value(wholeNumber(v)).toLong());
}

Value Integer(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::Integer);
    return Value(Value(wholeNumber(v)).toInteger());
}

Value Dec(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::Decimal);
    return Value(v.toDecimal());
}

Value Double(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::Double);
    return Value(v.toDouble());
}

// Text that is no date gives 1900-01-01, which looks like a real date; IsDate() tells the two
// apart.
Value Date(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::Date);
    const QDate d = dateOf(v);
    return Value(d.isValid() ? d : kNoDate);
}

Value Date(const Value &year, const Value &month, const Value &day)
{
    if (anyNull({&year, &month, &day}))
        return Value::null(ValueType::Date);
    // QDate does not carry over excess days: 29 February 2023 is invalid and becomes 1900-01-01,
    // not 1 March.
    const QDate d(year.toLong(), month.toLong(), day.toLong());
    return Value(d.isValid() ? d : kNoDate);
}

Value DateTime(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::DateTime);
    const QDateTime dt = v.type() == ValueType::String ? dateTimeFromText(v.toString()) : v.toDateTime();
    return Value(dt.isValid() ? dt : QDateTime(kNoDate, QTime(0, 0)));
}

// Each part falls back by itself: a good date with an unreadable time keeps the date at midnight,
// whereas the form taking a single text gives up the date too.
Value DateTime(const Value &date, const Value &time)
{
    if (anyNull({&date, &time}))
        return Value::null(ValueType::DateTime);
    const QDate d = dateOf(date);
    const QTime t = timeOf(time);
    return Value(QDateTime(d.isValid() ? d : kNoDate, t.isValid() ? t : QTime(0, 0)));
}

Value Time(const Value &v)
{
    if (v.isNull())
        return Value::null(ValueType::Time);
    const QTime t = timeOf(v);
    return Value(t.isValid() ? t : QTime(0, 0));
}

Value Time(const Value &hour, const Value &minute, const Value &second)
{
    if (anyNull({&hour, &minute, &second}))
        return Value::null(ValueType::Time);
    // Parts out of range are not carried over: 24:00:00 is invalid and becomes 00:00:00.
    const QTime t(hour.toLong(), minute.toLong(), second.toLong());
    return Value(t.isValid() ? t : QTime(0, 0));
}

Value Today()
{
    return Value(QDate::currentDate());
}

Value Now()
{
    const QTime t = QTime::currentTime();
    // Drops the milliseconds, so two calls within the same second give equal values.
    return Value(QTime(t.hour(), t.minute(), t.second()));
}

Value Char(const Value &code)
{
    if (code.isNull())
        return Value::null(ValueType::String);
    const std::int32_t c = code.toLong();
    // One QChar holds a single UTF-16 unit, so codes outside 1 to 65535 give an empty text.
    if (c <= 0 || c > 0xFFFF)
        return Value(QString());
    return Value(QString(QChar(static_cast<char16_t>(c))));
}

// The UTF-16 code of the first character, 0 for an empty text; Char() turns that 0 back into an
// empty text.
Value Asc(const Value &s)
{
    if (s.isNull())
        return Value::null(ValueType::Long);
    const QString t = textOf(s);
    return Value(t.isEmpty() ? std::int32_t(0) : std::int32_t(t[0].unicode()));
}

// ---- text --------------------------------------------------------------------------------

Value Len(const Value &s)
{
    if (s.isNull())
        return Value::null(ValueType::Long);
    return longResult(textOf(s).size());
}

Value Pos(const Value &s, const Value &sub)
{
    return Pos(s, sub, Value(std::int32_t(1)));
}

// Positions count from 1 and 0 means not found. Pos("banana", "an", 3) searches from index 2,
// finds index 3 and returns 4.
Value Pos(const Value &s, const Value &sub, const Value &start)
{
    if (anyNull({&s, &sub, &start}))
        return Value::null(ValueType::Long);
    const QString text = textOf(s);
    const QString needle = textOf(sub);
    const qsizetype from = sizeArg(start);
    // QString would find an empty text at the starting point, so it is ruled out here. A start
    // outside the text finds nothing.
    if (needle.isEmpty() || from < 1 || from > text.size())
        return longResult(0);
    // A miss is -1 in QString and becomes 0 through the same + 1.
    return longResult(text.indexOf(needle, from - 1) + 1);
}

Value LastPos(const Value &s, const Value &sub)
{
    if (anyNull({&s, &sub}))
        return Value::null(ValueType::Long);
    return LastPos(s, sub, longResult(textOf(s).size()));
}

Value LastPos(const Value &s, const Value &sub, const Value &searchLength)
{
    if (anyNull({&s, &sub, &searchLength}))
        return Value::null(ValueType::Long);
    // A match must lie entirely within the first searchLength characters: LastPos("banana", "an",
    // 4) looks at "bana" and returns 2, while the whole text gives 4. Negative lengths become 0,
    // because QString::left() returns the whole text for them.
    const QString text = textOf(s).left(std::max<qsizetype>(0, sizeArg(searchLength)));
    const QString needle = textOf(sub);
    if (needle.isEmpty())
        return longResult(0);
    return longResult(text.lastIndexOf(needle) + 1);
}

Value Mid(const Value &s, const Value &start)
{
    if (anyNull({&s, &start}))
        return Value::null(ValueType::String);
    const qsizetype from = sizeArg(start);
    const QString text = textOf(s);
    if (from < 1 || from > text.size())
        return Value(QString());
    return Value(text.mid(from - 1));
}

Value Mid(const Value &s, const Value &start, const Value &length)
{
    if (anyNull({&s, &start, &length}))
        return Value::null(ValueType::String);
    const qsizetype from = sizeArg(start);
    const qsizetype count = sizeArg(length);
    const QString text = textOf(s);
    // The length is checked here because QString::mid() takes -1 as "to the end".
    if (from < 1 || from > text.size() || count <= 0)
        return Value(QString());
    return Value(text.mid(from - 1, count));
}

Value Left(const Value &s, const Value &n)
{
    if (anyNull({&s, &n}))
        return Value::null(ValueType::String);
    const qsizetype count = sizeArg(n);
    // A negative count must not reach QString::left(), which would return the whole text; Right()
    // guards its call likewise.
    return Value(count <= 0 ? QString() : textOf(s).left(count));
}

Value Right(const Value &s, const Value &n)
{
    if (anyNull({&s, &n}))
        return Value::null(ValueType::String);
    const qsizetype count = sizeArg(n);
    return Value(count <= 0 ? QString() : textOf(s).right(count));
}

namespace {

// Removes blanks only; tabs and line breaks stay, unlike with QString::trimmed(). Comparing begin
// with end keeps the two from crossing when the text is all blanks.
QString trimSpaces(const QString &text, bool left, bool right)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (left)
        while (begin < end && text[begin] == QLatin1Char(' '))
            ++begin;
    if (right)
        while (end > begin && text[end - 1] == QLatin1Char(' '))
            --end;
    return text.mid(begin, end - begin);
}

Value trimmed(const Value &s, bool left, bool right)
{
    if (s.isNull())
        return Value::null(ValueType::String);
    return Value(trimSpaces(textOf(s), left, right));
}

} // namespace

Value Trim(const Value &s) { return trimmed(s, true, true); }
Value LeftTrim(const Value &s) { return trimmed(s, true, false); }
Value RightTrim(const Value &s) { return trimmed(s, false, true); }

Value Upper(const Value &s)
{
    if (s.isNull())
        return Value::null(ValueType::String);
    return Value(textOf(s).toUpper());
}

Value Lower(const Value &s)
{
    if (s.isNull())
        return Value::null(ValueType::String);
    return Value(textOf(s).toLower());
}

Value WordCap(const Value &s)
{
    if (s.isNull())
        return Value::null(ValueType::String);
    QString text = textOf(s);
    bool wordStart = true;
    for (QChar &c : text) {
        c = wordStart ? c.toUpper() : c.toLower();
        // Anything but a letter or digit starts a new word: "o'neil" becomes "O'Neil". A digit
        // continues one, so "3rd" stays as it is.
        wordStart = !c.isLetterOrNumber();
    }
    return Value(text);
}

// Replace("abcde", 2, 3, "X") gives "aXe"; a count of 0 inserts, and one reaching past the end
// replaces the rest. A start below 1 or a negative count gives an empty text.
Value Replace(const Value &s, const Value &start, const Value &n, const Value &replacement)
{
    if (anyNull({&s, &start, &n, &replacement}))
        return Value::null(ValueType::String);
    const qsizetype from = sizeArg(start);
    const qsizetype count = sizeArg(n);
    if (from < 1 || count < 0)
        return Value(QString());
    QString text = textOf(s);
    // A start past the end appends without padding: Replace("abc", 9, 1, "X") gives "abcX".
    if (from > text.size())
        return Value(text + textOf(replacement));
    return Value(text.replace(from - 1, count, textOf(replacement)));
}

Value Fill(const Value &chars, const Value &n)
{
    if (anyNull({&chars, &n}))
        return Value::null(ValueType::String);
    const QString pattern = textOf(chars);
    const qsizetype count = sizeArg(n);
    if (pattern.isEmpty() || count <= 0)
        return Value(QString());
    // Repeats once more than the division says and cuts the surplus: "ab" to 5 characters is 5 / 2
    // + 1 = 3 copies, "ababab", cut to "ababa".
    return Value(pattern.repeated(count / pattern.size() + 1).left(count));
}

Value Space(const Value &n)
{
    return Fill(Value(QStringLiteral(" ")), n);
}

Value Reverse(const Value &s)
{
    if (s.isNull())
        return Value::null(ValueType::String);
    QString text = textOf(s);
    std::reverse(text.begin(), text.end());
    return Value(text);
}

// Finds the pattern anywhere in the text unless "^" and "$" tie it down. A malformed pattern, or
// one the regular expression engine rejects such as "*a", gives false and no error.
Value Match(const Value &s, const Value &pattern)
{
    if (anyNull({&s, &pattern}))
        return Value::null(ValueType::Boolean);
    const std::optional<QString> regex = regexFromPattern(textOf(pattern));
    if (!regex)
        return Value(false);
    const QRegularExpression re(*regex);
    return Value(re.isValid() && re.match(textOf(s)).hasMatch());
}

// ---- tests and nulls ---------------------------------------------------------------------

Value IsNumber(const Value &s)
{
    if (s.isNull())
        return Value(false);
    if (s.isNumeric())
        return Value(true);
    Decimal d;
    // The parsed number is discarded; only whether the text can be read as one counts. Dates and
    // other types that are neither number nor text give false.
    return Value(s.type() == ValueType::String && decimalFromText(s.toString(), d));
}

Value IsDate(const Value &s)
{
    if (s.isNull())
        return Value(false);
    return Value(dateOf(s).isValid());
}

Value IsTime(const Value &s)
{
    if (s.isNull())
        return Value(false);
    return Value(timeOf(s).isValid());
}

Value IsNull(const Value &v)
{
    return Value(v.isNull());
}

Value SetNull(Value &target)
{
    // The target keeps its type and loses only its value.
    target = Value::null(target.type());
    return Value(std::int32_t(1));
}

// ---- numbers -----------------------------------------------------------------------------

Value Abs(const Value &x)
{
    if (x.isNull())
        return Value::null(numericResultType({&x}));
    // Doubles are handled without a detour through Decimal.
    if (x.type() == ValueType::Double)
        return Value(std::fabs(x.toDouble()));
    // A number keeps its own type, so an Integer stays one here, while Round() and Truncate()
    // widen it to Long.
    const ValueType type = x.isNumeric() ? x.type() : ValueType::Decimal;
    return numberOfType(boost::multiprecision::abs(x.toDecimal()), type);
}

Value Sign(const Value &x)
{
    if (x.isNull())
        return Value::null(ValueType::Integer);
    const Decimal d = x.toDecimal();
    return Value(std::int16_t(d > 0 ? 1 : (d < 0 ? -1 : 0)));
}

Value Truncate(const Value &x, const Value &places)
{
    // Worked out before the null check so that a null result has the same type as a calculated
    // one.
    const ValueType type = numericResultType({&x});
    if (anyNull({&x, &places}))
        return Value::null(type);
    return numberOfType(truncateToPlaces(x.toDecimal(), places.toLong()), type);
}

Value Round(const Value &x, const Value &places)
{
    const ValueType type = numericResultType({&x});
    if (anyNull({&x, &places}))
        return Value::null(type);
    // A double is rounded as a Decimal and converted back.
    return numberOfType(roundHalfAwayFromZero(x.toDecimal(), places.toLong()), type);
}

Value Ceiling(const Value &x)
{
    const ValueType type = numericResultType({&x});
    if (x.isNull())
        return Value::null(type);
    return numberOfType(boost::multiprecision::ceil(x.toDecimal()), type);
}

// Goes down, not toward zero: Int(-2.5) is -3, and Ceiling(-2.5) is -2.
Value Int(const Value &x)
{
    const ValueType type = numericResultType({&x});
    if (x.isNull())
        return Value::null(type);
    return numberOfType(boost::multiprecision::floor(x.toDecimal()), type);
}

Value Mod(const Value &x, const Value &y)
{
    const ValueType type = numericResultType({&x, &y});
    if (anyNull({&x, &y}))
        return Value::null(type);
    const Decimal divisor = y.toDecimal();
    // A zero divisor gives null, before the division below could be reached.
    if (divisor == 0)
        return Value::null(type);
    const Decimal dividend = x.toDecimal();
    // The quotient is cut toward zero, so the result takes the sign of the dividend: for -7 and 3
    // it is -7 - (-2 * 3) = -1. Fractions work too: 7.5 and 2 give 1.5.
    return numberOfType(dividend - boost::multiprecision::trunc(dividend / divisor) * divisor, type);
}

Value Max(const Value &a, const Value &b)
{
    if (anyNull({&a, &b}))
        return Value::null(numericResultType({&a, &b}));
    // Compares as decimals but returns the argument itself with its own type; on a tie, the first
    // one. Min() does the same.
    return a.toDecimal() >= b.toDecimal() ? a : b;
}

Value Min(const Value &a, const Value &b)
{
    if (anyNull({&a, &b}))
        return Value::null(numericResultType({&a, &b}));
    return a.toDecimal() <= b.toDecimal() ? a : b;
}

Value Sqrt(const Value &x)
{
    // A negative number gives null rather than the NaN of std::sqrt().
    if (x.isNull() || x.toDecimal() < 0)
        return Value::null(ValueType::Double);
    return Value(std::sqrt(x.toDouble()));
}

Value RGB(const Value &red, const Value &green, const Value &blue)
{
    if (anyNull({&red, &green, &blue}))
        return Value::null(ValueType::Long);
    const auto channel = [](const Value &v) { return std::clamp<std::int32_t>(v.toLong(), 0, 255); };
    // Red is the lowest byte: RGB(1, 2, 3) is 1 + 512 + 196608 = 197121. Clamping each channel to
    // 0..255 keeps one from spilling into the next.
    return Value(channel(red) + channel(green) * 256 + channel(blue) * 65536);
}

// ---- dates and times ---------------------------------------------------------------------

namespace {

// A null date gives null, an unreadable one 0, and the part function runs on valid dates only.
template <typename F>
Value datePart(const Value &d, F part)
{
    if (d.isNull())
        return Value::null(ValueType::Integer);
    const QDate date = dateOf(d);
    return Value(std::int16_t(date.isValid() ? part(date) : 0));
}

template <typename F>
Value timePart(const Value &t, F part)
{
    if (t.isNull())
        return Value::null(ValueType::Integer);
    const QTime time = timeOf(t);
    return Value(std::int16_t(time.isValid() ? part(time) : 0));
}

} // namespace

Value Year(const Value &d) { return datePart(d, [](const QDate &x) { return x.year(); }); }
Value Month(const Value &d) { return datePart(d, [](const QDate &x) { return x.month(); }); }
Value Day(const Value &d) { return datePart(d, [](const QDate &x) { return x.day(); }); }
// Qt counts Monday as 1 to Sunday as 7; the remainder turns that into Sunday 1, Monday 2, up to
// Saturday 7.
Value DayNumber(const Value &d) { return datePart(d, [](const QDate &x) { return x.dayOfWeek() % 7 + 1; }); }
Value Hour(const Value &t) { return timePart(t, [](const QTime &x) { return x.hour(); }); }
Value Minute(const Value &t) { return timePart(t, [](const QTime &x) { return x.minute(); }); }
Value Second(const Value &t) { return timePart(t, [](const QTime &x) { return x.second(); }); }

Value DayName(const Value &d)
{
    if (d.isNull())
        return Value::null(ValueType::String);
    const QDate date = dateOf(d);
    // Has to come before name[0] below, which needs a name of at least one character.
    if (!date.isValid())
        return Value(QString());
    QString name = detail::dayName(date, false);
    name[0] = name[0].toUpper();
    return Value(name);
}

Value DaysAfter(const Value &from, const Value &to)
{
    if (anyNull({&from, &to}))
        return Value::null(ValueType::Long);
    const QDate a = dateOf(from);
    const QDate b = dateOf(to);
    if (!a.isValid() || !b.isValid())
        return Value(std::int32_t(0));
    // Negative when the second date is the earlier one: from 5 March to 1 March is -4. The 0 for
    // an unreadable date looks the same as equal dates.
    return longResult(a.daysTo(b));
}

Value RelativeDate(const Value &d, const Value &days)
{
    if (anyNull({&d, &days}))
        return Value::null(ValueType::Date);
    const QDate date = dateOf(d);
    // An unreadable date gives 1900-01-01 itself, without the days added.
    return Value(date.isValid() ? date.addDays(days.toLong()) : kNoDate);
}

Value SecondsAfter(const Value &from, const Value &to)
{
    if (anyNull({&from, &to}))
        return Value::null(ValueType::Long);
    const QTime a = timeOf(from);
    const QTime b = timeOf(to);
    if (!a.isValid() || !b.isValid())
        return Value(std::int32_t(0));
    // Both times count as the same day: from 23:00 to 01:00 is -79200, not 7200.
    return longResult(a.secsTo(b));
}

// Legacy rule: a time of day never wraps past midnight; it stops at 00:00:00 or 23:59:59.
Value RelativeTime(const Value &t, const Value &seconds)
{
    if (anyNull({&t, &seconds}))
        return Value::null(ValueType::Time);
    const QTime time = timeOf(t);
    // An unreadable time counts as midnight and the seconds are still added. Milliseconds of the
    // start time are dropped.
    const qint64 secs = (time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0) + seconds.toLong();
    // 23:59:50 plus 20 seconds is 86410, stopped at 86399, which is 23:59:59. The limit also keeps
    // the milliseconds below within an int.
    const qint64 clamped = std::clamp<qint64>(secs, 0, 24 * 3600 - 1);
    return Value(QTime::fromMSecsSinceStartOfDay(static_cast<int>(clamped * 1000)));
}

} // namespace rt
