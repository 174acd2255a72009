#pragma once

#include "runtime/value/value.h"

#include <QString>

#include <optional>
#include <vector>

namespace rt::detail {

// Spanish day and month names, the one table for formats and DayName().
QString dayName(const QDate &date, bool abbreviated);
QString monthName(int month, bool abbreviated);

// A date/time pattern: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, mm (minutes after an hour
// or before seconds), s ss, f..ffffff, AM/PM, the keywords [SHORTDATE], [LONGDATE] and [TIME],
// quoted or escaped literals and any other character as a literal.
class DateMask
{
public:
    explicit DateMask(const QString &pattern);

    bool hasFields() const { return m_hasDate || m_hasTime; }
    // The type a typed text becomes when the column gives none.
    ValueType naturalType() const;

    QString format(const Value &v) const;
    std::optional<QString> accept(const QString &text) const;
    std::optional<Value> parse(const QString &text, ValueType type) const;
    qsizetype maxLength() const { return m_template.size(); }
    const QString &positions() const { return m_template; }

private:
    enum class Field { Literal, Day, DayName, Month, MonthName, Year, Hour, Minute, Second, Fraction, AmPm };
    struct Token
    {
        Field field;
        int width;        // number of letters in the pattern ("yyyy" 4), or the literal
        QString literal;
    };
    struct Parts
    {
        int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
        bool pm = false, hasAmPm = false;
    };

    void tokenize(const QString &pattern);
    void addLiteral(const QString &text);
    void resolveMinutes();
    static int typedWidth(const Token &t);
    QString formatToken(const Token &t, const QDate &date, const QTime &time) const;
    std::optional<Parts> readPositional(const QString &text) const;
    std::optional<Parts> readByRuns(const QString &text) const;
    static bool assign(Parts &parts, const Token &t, const QString &digits);

    std::vector<Token> m_tokens;
    QString m_template;     // one character per typed position: '9' a digit, else the literal
    bool m_hasDate = false;
    bool m_hasTime = false;
    bool m_twelveHour = false;
};

} // namespace rt::detail
