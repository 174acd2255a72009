/*
 * Splits a date or time pattern into tokens once, then uses them both to show values and to read
 * typed text back. The constructor tokenizes, settles which "mm" are minutes, and derives the
 * flags and the typing template; the other public methods only read these. format() reduces a
 * value to one date and one time and writes token by token. parse() filters the characters with
 * accept(), reads the text by position or else by runs of digits into Parts, and lets QDate and
 * QTime judge the ranges.
 */
#include "runtime/format/date_mask.h"

#include <QRegularExpression>

namespace rt::detail {

namespace {

// The week starts at Sunday here because dayName() takes Qt's day number modulo 7, which turns
// Sunday's 7 into index 0.
constexpr const char *kDayNames[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
constexpr const char *kDayAbbreviations[] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
constexpr const char *kMonthNames[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                       "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
constexpr const char *kMonthAbbreviations[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                               "jul", "ago", "sep", "oct", "nov", "dic"};

// What a day/month/year given with two digits means: 00-49 this century, 50-99 the last one.
int fullYear(int twoDigitYear)
{
    // 7 gives 2007 and 85 gives 1985. assign() comes here just for years typed with one or two
    // digits.
    return twoDigitYear < 50 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

QString padded(int n, int width)
{
    // The width is a minimum, since rightJustified() does not cut: with width 1, 5 gives "5" and
    // 12 still gives "12".
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

// The day given to a value that has only a time, so that date fields in the pattern have something
// to show. It equals the defaults in Parts.
const QDate kNoDate(1900, 1, 1);

} // namespace

QString dayName(const QDate &date, bool abbreviated)
{
    const int index = date.dayOfWeek() % 7;   // Qt: Monday 1 .. Sunday 7
    return QString::fromUtf8(abbreviated ? kDayAbbreviations[index] : kDayNames[index]);
}

QString monthName(int month, bool abbreviated)
{
    // A month outside 1..12 gives an empty text instead of reading outside the tables.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(abbreviated ? kMonthAbbreviations[month - 1] : kMonthNames[month - 1]);
}

DateMask::DateMask(const QString &pattern)
{
    tokenize(pattern);
    // Must run before the flags are set: an "mm" still marked as a month would set m_hasDate, and
    // "hh:mm" would then count as a date with a time.
    resolveMinutes();
    for (const Token &t : m_tokens) {
        switch (t.field) {
        case Field::Day: case Field::DayName: case Field::Month: case Field::MonthName: case Field::Year:
            m_hasDate = true;
            break;
        case Field::Hour: case Field::Minute: case Field::Second: case Field::Fraction:
            m_hasTime = true;
            break;
        case Field::AmPm:
            m_twelveHour = true;
            break;
        case Field::Literal:
            break;
        }
        // "dd/mm/yyyy" gives "99/99/9999" and "h:mm am/pm" gives "99:99 AA". Day and month names
        // have typed width 0 and add nothing.
        if (t.field == Field::Literal)
            m_template += t.literal;
        else
            m_template += QString(typedWidth(t), t.field == Field::AmPm ? QLatin1Char('A') : QLatin1Char('9'));
    }
}

void DateMask::addLiteral(const QString &text)
{
    // Neighbouring literal characters join into one token, so a literal is compared as a whole
    // when the text is read by position.
    if (!m_tokens.empty() && m_tokens.back().field == Field::Literal)
        m_tokens.back().literal += text;
    else
        m_tokens.push_back({Field::Literal, 0, text});
}

void DateMask::tokenize(const QString &pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            addLiteral(pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1));
            i = end < 0 ? pattern.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            // A backslash at the very end has nothing to escape and falls through to the last
            // branch, as a literal.
            addLiteral(QString(pattern[++i]));
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = pattern.indexOf(QLatin1Char(']'), i + 1);
            const QString word = pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1).toLower();
            // A keyword adds the tokens of its own pattern at this point, so it can be mixed with
            // other fields, as in "[shortdate] hh:mm".
            if (word == QLatin1String("shortdate"))
                tokenize(QStringLiteral("dd/mm/yyyy"));
            else if (word == QLatin1String("longdate"))
                tokenize(QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
            else if (word == QLatin1String("time"))
                tokenize(QStringLiteral("hh:mm:ss"));
            i = end < 0 ? pattern.size() : end;   // other keywords (colours) show nothing
        } else if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // Taking the five characters together keeps the two m's from becoming month fields.
            // The written text is kept for formatToken(), which cuts its answer out of it.
            m_tokens.push_back({Field::AmPm, 5, pattern.mid(i, 5)});
            i += 4;
        } else if (pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            m_tokens.push_back({Field::AmPm, 3, pattern.mid(i, 3)});
            i += 2;
        } else if (QStringLiteral("dmyhsf").contains(lower)) {
            int run = 1;
            while (i + run < pattern.size() && pattern[i + run].toLower() == lower)
                ++run;
            // The index passes the whole run before the cases below change its length: seven f's
            // are consumed together but kept as six digits, and "yyy" becomes a four-digit year.
            i += run - 1;
            Field field = Field::Literal;
            switch (lower.unicode()) {
            case 'd': field = run >= 3 ? Field::DayName : Field::Day; break;
            case 'm': field = run >= 3 ? Field::MonthName : Field::Month; break;
            case 'y': field = Field::Year; run = run <= 2 ? 2 : 4; break;
            case 'h': field = Field::Hour; break;
            case 's': field = Field::Second; break;
            default: field = Field::Fraction; run = std::min(run, 6); break;
            }
            m_tokens.push_back({field, run, QString()});
        } else {
            addLiteral(QString(c));
        }
    }
}

// "mm" is minutes right after an hour or right before seconds, as in "hh:mm" and "mm:ss".
void DateMask::resolveMinutes()
{
    // Finds the nearest field on one side, skipping literals such as the colon; none at the ends
    // of the pattern. In "dd/mm/yyyy hh:mm" the first mm stands between day and year and stays a
    // month, while the second follows the hour and becomes minutes.
    const auto neighbour = [this](std::size_t i, int step) -> std::optional<Field> {
        for (auto j = static_cast<std::ptrdiff_t>(i) + step;
             j >= 0 && j < static_cast<std::ptrdiff_t>(m_tokens.size()); j += step)
            if (m_tokens[j].field != Field::Literal)
                return m_tokens[j].field;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].field != Field::Month)
            continue;
        if (neighbour(i, -1) == Field::Hour || neighbour(i, +1) == Field::Second)
            m_tokens[i].field = Field::Minute;
    }
}

int DateMask::typedWidth(const Token &t)
{
    // Widths here are positions to type, not letters in the pattern: "d" shows 5 as one digit but
    // reserves two positions, because 12 must fit. Names cannot be typed and get none.
    switch (t.field) {
    case Field::Year: case Field::Fraction: return t.width;
    case Field::Day: case Field::Month: case Field::Hour: case Field::Minute: case Field::Second:
    case Field::AmPm:
        return 2;
    case Field::DayName: case Field::MonthName: case Field::Literal:
        return 0;
    }
    return 0;
}

ValueType DateMask::naturalType() const
{
    // An AM/PM mark alone does not count as a time, and a pattern without any field falls to Date.
    if (m_hasDate && m_hasTime)
        return ValueType::DateTime;
    return m_hasTime ? ValueType::Time : ValueType::Date;
}

QString DateMask::formatToken(const Token &t, const QDate &date, const QTime &time) const
{
    switch (t.field) {
    case Field::Literal: return t.literal;
    case Field::Day: return padded(date.day(), t.width);
    case Field::DayName: return dayName(date, t.width == 3);
    case Field::Month: return padded(date.month(), t.width);
    case Field::MonthName: return monthName(date.month(), t.width == 3);
    case Field::Year: return t.width == 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
    case Field::Hour: {
        int hour = time.hour();
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (m_twelveHour)
            hour = hour % 12 == 0 ? 12 : hour % 12;
        return padded(hour, t.width);
    }
    case Field::Minute: return padded(time.minute(), t.width);
    case Field::Second: return padded(time.second(), t.width);
    // The milliseconds are padded to three digits first, then filled with zeros on the right: 7 ms
    // becomes "007000", so "ff" shows "00" and "fff" shows "007".
    case Field::Fraction: return padded(time.msec(), 3).leftJustified(6, QLatin1Char('0')).left(t.width);
    case Field::AmPm: {
        const bool pm = time.hour() >= 12;
        // keep the case the pattern was written in: "AM/PM" gives "PM", "am/pm" gives "pm"
        return t.width == 5 ? t.literal.mid(pm ? 3 : 0, 2) : t.literal.mid(pm ? 2 : 0, 1);
    }
    }
    return QString();
}

QString DateMask::format(const Value &v) const
{
    if (v.isNull())
        return QString();
    QDate date;
    // Midnight rather than a default QTime, which is invalid and would make a plain date fail the
    // validity check below.
    QTime time(0, 0);
    switch (v.type()) {
    case ValueType::Time: date = kNoDate; time = v.toTime(); break;
    case ValueType::Date: date = v.toDate(); break;
    default: {
        const QDateTime dt = v.toDateTime();
        date = dt.date();
        time = dt.time();
        if (!date.isValid() && v.type() == ValueType::String) {
            time = v.toTime();
            date = time.isValid() ? kNoDate : QDate();
        }
    }
    }
    if (!date.isValid() || !time.isValid())
        return v.toString();   // nothing date-like in the value: show it as it is
    QString out;
    for (const Token &t : m_tokens)
        out += formatToken(t, date, time);
    return out;
}

std::optional<QString> DateMask::accept(const QString &text) const
{
    // Judges which characters occur and how many, not where they stand, so half-typed text and the
    // shorter "1/2/2024" both pass for "dd/mm/yyyy". parse() does the strict reading.
    if (text.size() > m_template.size())
        return std::nullopt;
    for (const QChar c : text) {
        const bool fits = (c.isDigit() && c.unicode() < 128) || c == QLatin1Char(' ')
                          || (!c.isDigit() && m_template.contains(c) && c != QLatin1Char('9'))
                          || (m_twelveHour && QStringLiteral("apmAPM").contains(c));
        if (!fits)
            return std::nullopt;
    }
    return text;
}

bool DateMask::assign(Parts &parts, const Token &t, const QString &digits)
{
    if (digits.isEmpty())
        return false;
    // The ASCII test is needed because isDigit() also accepts the digits of other scripts.
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    const int n = digits.toInt();
    switch (t.field) {
    case Field::Day: parts.day = n; break;
    case Field::Month: parts.month = n; break;
    // The count of digits decides, not the number: "24" becomes 2024, but "0024" stays year 24.
    case Field::Year: parts.year = digits.size() <= 2 ? fullYear(n) : n; break;
    case Field::Hour: parts.hour = n; break;
    case Field::Minute: parts.minute = n; break;
    case Field::Second: parts.second = n; break;
    // The digits are a decimal fraction, so they fill from the left: "5" is 500 ms, "05" is 50 ms,
    // and "123456" is cut to 123 ms.
    case Field::Fraction: parts.msec = digits.leftJustified(3, QLatin1Char('0')).left(3).toInt(); break;
    default: return false;
    }
    return true;
}

// The text as the editor shows it: every position of the mask filled, literals in place.
std::optional<DateMask::Parts> DateMask::readPositional(const QString &text) const
{
    // The template was built from the same tokens and widths, so equal lengths guarantee that each
    // piece taken below lies inside the text.
    if (text.size() != m_template.size())
        return std::nullopt;
    Parts parts;
    qsizetype pos = 0;
    for (const Token &t : m_tokens) {
        if (t.field == Field::Literal) {
            if (text.mid(pos, t.literal.size()) != t.literal)
                return std::nullopt;
            pos += t.literal.size();
            continue;
        }
        // A field left wholly blank ends up empty and is refused by assign(). A day or month name
        // has width 0 and is refused the same way, so a pattern with names cannot be read back
        // from digits.
        const int width = typedWidth(t);
        // a position left blank while typing ("3 /12/2024") reads as the digits typed
        const QString piece = t.field == Field::AmPm ? text.mid(pos, width) : text.mid(pos, width).remove(QLatin1Char(' '));
        pos += width;
        if (t.field == Field::AmPm) {
            parts.hasAmPm = true;
            // The first of the two characters decides, so "p" followed by a blank is enough.
            parts.pm = piece.startsWith(QLatin1Char('p'), Qt::CaseInsensitive);
            if (!parts.pm && !piece.startsWith(QLatin1Char('a'), Qt::CaseInsensitive))
                return std::nullopt;
        } else if (!assign(parts, t, piece)) {
            return std::nullopt;
        }
    }
    return parts;
}

// The text as typed freely ("1/2/2024"): the runs of digits fill the fields in order. Needs a
// separator between every two fields, otherwise the runs cannot be told apart.
std::optional<DateMask::Parts> DateMask::readByRuns(const QString &text) const
{
    std::vector<const Token *> fields;
    bool separated = true;
    for (const Token &t : m_tokens) {
        if (t.field == Field::Literal) {
            separated = true;
        } else if (t.field != Field::AmPm) {
            // "ddmmyyyy" is refused here and can be read just by position. AM/PM marks are
            // skipped, as they hold no digits.
            if (!separated || typedWidth(t) == 0)
                return std::nullopt;
            fields.push_back(&t);
            separated = false;
        }
    }
    static const QRegularExpression digitRun(QStringLiteral("[0-9]+"));
    std::vector<QString> runs;
    for (auto it = digitRun.globalMatch(text); it.hasNext();)
        runs.push_back(it.next().captured());
    // For "dd/mm/yyyy", "1/2/2024" gives the runs 1, 2 and 2024, one for each field; a missing or
    // extra run leaves no certain match.
    if (runs.size() != fields.size())
        return std::nullopt;
    Parts parts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A run longer than its field is refused rather than cut: 2024 does not fit "yy".
        if (runs[i].size() > typedWidth(*fields[i]) || !assign(parts, *fields[i], runs[i]))
            return std::nullopt;
    }
    // Without a "p" in the text the hour counts as morning, so "3:05" typed for "h:mm am/pm" is
    // 03:05.
    if (m_twelveHour) {
        parts.hasAmPm = true;
        parts.pm = text.contains(QLatin1Char('p'), Qt::CaseInsensitive);
    }
    return parts;
}

std::optional<Value> DateMask::parse(const QString &text, ValueType type) const
{
    const ValueType target = type == ValueType::Any ? naturalType() : type;
    if (!accept(text))
        return std::nullopt;
    // Text with no digit, such as blanks between slashes, clears the value: it gives a typed null,
    // whereas an unreadable text gives none.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return Value::null(target);   // nothing typed into the positions
    std::optional<Parts> parts = readPositional(text);
    // Runs of digits are the fallback for text shorter than the template or not aligned with it.
    if (!parts)
        parts = readByRuns(text);
    if (!parts)
        return std::nullopt;
    if (parts->hasAmPm) {
        if (parts->hour < 1 || parts->hour > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15; the modulo has to come before the
        // 12 is added.
        parts->hour = parts->hour % 12 + (parts->pm ? 12 : 0);
    }
    // Fields absent from the pattern keep the defaults of Parts: "02/2024" typed for "mm/yyyy" is
    // the first of February 2024. QDate turns a day such as 31 February into an invalid date.
    const QDate date(parts->year, parts->month, parts->day);
    const QTime time(parts->hour, parts->minute, parts->second, parts->msec);
    if ((m_hasDate && !date.isValid()) || (m_hasTime && !time.isValid()))
        return std::nullopt;
    // A Date needs a date field and a Time a time field, but a DateTime takes either and fills the
    // other half with 1 January 1900 or midnight.
    switch (target) {
    case ValueType::Date: return m_hasDate ? std::optional<Value>(Value(date)) : std::nullopt;
    case ValueType::DateTime: return Value(QDateTime(date.isValid() ? date : kNoDate, time));
    case ValueType::Time: return m_hasTime ? std::optional<Value>(Value(time)) : std::nullopt;
    case ValueType::String: return Value(text);
    default: return std::nullopt;
    }
}

} // namespace rt::detail
