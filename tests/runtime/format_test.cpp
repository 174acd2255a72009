/*
 * Checks how masks turn values into text, and typed text back into values. The Format tests call
 * rt::format with a value and a mask string. The EditMask tests mostly build a Mask from a mask
 * string and a column type, then ask it whether text typed so far may stand, what it shows, how
 * long it can get and which kind it is. Finished text is parsed through rt::parseFormatted, and
 * one test sends values out through a mask and back again. The larger tests walk tables of cases,
 * with decimal comma and Spanish day names in the expected text.
 */
#include "runtime/format/format.h"

#include <gtest/gtest.h>

using rt::Decimal;
using rt::Mask;
using rt::Value;
using rt::ValueType;

namespace {

// Built from text so that the value has exactly the digits written. As a decimal, 2.675 is a true
// half and must round up to 2,68; the nearest double lies slightly below it.
Value dec(const char *plain) { return Value(Decimal(plain)); }
// The tables hold UTF-8 text such as "ñandú". Read byte by byte, ñ would count as two characters
// and upset the length checks.
QString u(const char *s) { return QString::fromUtf8(s); }

// An hour past noon with one-digit minute and second: the cases can show both the 12-hour clock
// (13 becomes 01 PM) and the padding zeros (5 becomes 05).
const QDateTime afternoon(QDate(2024, 2, 29), QTime(13, 5, 9));

} // namespace

TEST(Format, ShowsNumbersThroughTheirMasks)
{
    // A "0" forces a digit to show and a "#" shows one only where the number has it, so 0.5
    // through "#.##" loses its leading zero, and 12 through "###.###" still keeps the comma.
    // Thousands are counted from the decimal comma, not from where the mask puts its ",":
    // "###,###0.##0" still gives 1.234.567,891. Sections split by ";" serve positive, negative and
    // zero values in turn, and the negative section brings its own sign, hence "(5,00)" without a
    // minus.
    const struct { Value value; const char *mask; const char *shown; } cases[] = {
        {dec("1234.5"), "#,##0.00", "1.234,50"},          // decimal comma, "." for thousands
        {Value(-3), "#,##0.00", "-3,00"},
        {dec("0"), "#,##0.00", "0,00"},
        {Value(7), "000", "007"},                           // locality codes
        {Value(1234), "000", "1234"},                       // a mask never cuts a number short
        {Value(-7), "000", "-007"},
        {dec("12.5"), "##0.000", "12,500"},
        {dec("1.5"), "#0.##0", "1,500"},                    // the last "0" makes three places show
        {dec("1.5"), "#0.#0", "1,50"},
        {dec("15.25"), "#0.#0", "15,25"},
        {dec("1234567.891"), "###,##0.00", "1.234.567,89"},
        {dec("1234567.891"), "###,###0.##0", "1.234.567,891"},
        {dec("1234"), "#,##0", "1.234"},
        {dec("999.5"), "#,##0", "1.000"},
        {dec("0"), "#,##0", "0"},
        {dec("5.5"), "00.00", "05,50"},
        {dec("0.5"), "#.##", ",5"},
        {dec("12"), "###.###", "12,"},
        {dec("1234567.5"), "##,###,###,###,###.##", "1.234.567,5"},
        {dec("0.25"), "0%", "25%"},
        {dec("2.675"), "#,##0.00", "2,68"},                 // half away from zero
        {dec("-2.675"), "#,##0.00", "-2,68"},
        {dec("0.125"), "##0.00", "0,13"},
        {Value(2.675), "#,##0.00", "2,68"},                 // no binary noise from doubles
        {dec("-0.001"), "0.00", "0,00"},                    // rounds to zero: no sign
        {dec("-5"), "#,##0.00;(#,##0.00)", "(5,00)"},
        {dec("0"), "#,##0.00;(#,##0.00);\"cero\"", "cero"},
        {dec("42"), "1", "42"},                             // no digit position: general
        {dec("1234.5"), "[general]", "1234,5"},
        {dec("1234.5"), "", "1234,5"},
        {Value(0.1 + 0.2), "[general]", "0,3"},
        {dec("1234.5"), "#############.###############", "1234,5"},
    };
    for (const auto &c : cases) {
        // All rows share one expectation, so a failure would not tell which row it came from
        // without the mask and the value in the trace.
        SCOPED_TRACE(std::string(c.mask) + " " + c.value.toString().toStdString());
        EXPECT_EQ(rt::format(c.value, QString::fromUtf8(c.mask)), u(c.shown));
    }
}

// Length can tell overflow only because format shows a number whole when it is wider than its
// mask, rather than cutting it or returning an error.
TEST(Format, CalculatorResultLengthTellsOverflow)
{
    // fifteen nines times fifteen nines: thirty integer digits overflow the 29-character mask
    const QString mask = QStringLiteral("#############.###############");
    EXPECT_GT(rt::format(Value(999999999999999.0 * 999999999999999.0), mask).size(), 29);
    // Nine integer digits, the comma and three decimals take 13 characters, well within the 29.
    EXPECT_LE(rt::format(Value(123456789.125), mask).size(), 29);
}

TEST(Format, ShowsDatesAndTimes)
{
    const Value leapDay(QDate(2024, 2, 29));
    // "mm" means minutes next to hours or seconds and months otherwise: "mm:ss" shows 05:09,
    // "yyyymmdd" shows 20240229. With an AM/PM marker hour 0 shows as 12, and the marker takes the
    // case written in the mask. A date without a time counts as midnight under "hh:mm", while
    // "[general]" picks the parts to show from the value's type.
    const struct { Value value; const char *mask; const char *shown; } cases[] = {
        {leapDay, "dd/mm/yyyy", "29/02/2024"},
        {Value(afternoon), "dd/mm/yyyy hh:mm", "29/02/2024 13:05"},
        {Value(QTime(8, 30)), "hh:mm", "08:30"},
        {leapDay, "yyyymmdd", "20240229"},
        {leapDay, "yymmdd", "240229"},
        {leapDay, "d/m/yy", "29/2/24"},
        {Value(afternoon), "[SHORTDATE] [TIME]", "29/02/2024 13:05:09"},
        {leapDay, "[SHORTDATE]", "29/02/2024"},
        {leapDay, "[LONGDATE]", "jueves, 29 de febrero de 2024"},
        {leapDay, "ddd dd-mmm", "jue 29-feb"},
        {Value(afternoon), "hh:mm AM/PM", "01:05 PM"},
        {Value(QTime(0, 15)), "h:mm am/pm", "12:15 am"},
        {Value(QTime(13, 5, 9)), "mm:ss", "05:09"},
        {leapDay, "hh:mm", "00:00"},
        {leapDay, "[general]", "29/02/2024"},
        {Value(afternoon), "[general]", "29/02/2024 13:05:09"},
        {Value(QTime(13, 5, 9)), "[general]", "13:05:09"},
        {leapDay, "\"Fecha:\" dd/mm", "Fecha: 29/02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(rt::format(c.value, QString::fromUtf8(c.mask)), u(c.shown));
    }
}

TEST(Format, ShowsTextThroughTextMasks)
{
    // The "." is a literal put in between characters, so "12" ends before reaching it and shows
    // none. "!" turns letters to upper case and "^" to lower case; a short text is not padded to
    // the mask's length.
    const struct { const char *value; const char *mask; const char *shown; } cases[] = {
        {"12345678", "###.#####", "123.45678"},
        {"123456789", "###.#####", "123.456789"},         // longer than the mask: nothing lost
        {"12", "###.#####", "12"},
        {"abc", "!!!", "ABC"},
        {"ABC", "^^^", "abc"},
        {"Quito", "[general]", "Quito"},
        {"Quito", "xxxxxxxxxxxxxxxxxxxxxxxxxx", "Quito"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(rt::format(Value(u(c.value)), QString::fromUtf8(c.mask)), u(c.shown));
    }
}

TEST(Format, NullsShowEmptyOrTheNullSection)
{
    // QString compares a null string equal to an empty one, so these lines ask only for empty
    // text, not for a null QString.
    EXPECT_EQ(rt::format(Value::null(ValueType::Decimal), "#,##0.00"), QString());
    // Nulls take the fourth section. The mask above has a single section, so its null shows
    // nothing.
    EXPECT_EQ(rt::format(Value::null(ValueType::Decimal), "#,##0.00;-#,##0.00;0;\"sin dato\""),
              QStringLiteral("sin dato"));
    EXPECT_EQ(rt::format(Value::null(ValueType::Date), "dd/mm/yyyy"), QString());
    EXPECT_EQ(rt::format(Value::null(ValueType::String), "###.#####"), QString());
    EXPECT_EQ(rt::format(Value(), "[general]"), QString());
}

TEST(EditMask, AcceptsOnlyWhatFitsWhileTyping)
{
    // As long as the alphabet, so a to z fills it exactly and one more character is too many.
    const QString x26(26, QLatin1Char('x'));
    const QString a39(39, QLatin1Char('a'));
    // Accepting asks whether the text may stand while the user is still typing, not whether it is
    // a value: "31/0" passes here and is refused by the parse test. In numbers only digits use up
    // positions, counted apart on each side of the comma. "9.999" has four digits and fits
    // "#,###", while "10000" has five and does not. A leading minus takes no position, so "-5"
    // passes, but "1-5" fails.
    const struct { QString mask; ValueType type; const char *typed; bool accepted; } cases[] = {
        {x26, ValueType::String, "", true},
        {x26, ValueType::String, "Pérez 100% _'\"", true},        // any character
        {x26, ValueType::String, "abcdefghijklmnopqrstuvwxyz", true},
        {x26, ValueType::String, "abcdefghijklmnopqrstuvwxyz1", false},  // the 27th character
        {a39, ValueType::String, "Nandu123", true},
        {a39, ValueType::String, "ñandú", true},
        {a39, ValueType::String, "ab c", false},                    // no blank
        {a39, ValueType::String, "50%", false},
        {a39, ValueType::String, "a_b", false},
        {a39, ValueType::String, "o'brien", false},
        {QStringLiteral("#############"), ValueType::String, "1234567890123", true},
        {QStringLiteral("#############"), ValueType::String, "12345678901234", false},
        {QStringLiteral("#############"), ValueType::String, "12a", false},
        {QStringLiteral("000"), ValueType::Decimal, "7", true},
        {QStringLiteral("000"), ValueType::Decimal, "999", true},
        {QStringLiteral("000"), ValueType::Decimal, "1000", false},
        {QStringLiteral("000"), ValueType::Decimal, "12a", false},
        {QStringLiteral("000"), ValueType::Decimal, "1,5", false},  // no decimals in the mask
        {QStringLiteral("##"), ValueType::Long, "99", true},
        {QStringLiteral("##"), ValueType::Long, "100", false},
        {QStringLiteral("#,###"), ValueType::Decimal, "9.999", true},
        {QStringLiteral("#,###"), ValueType::Decimal, "10000", false},
        {QStringLiteral("##0.00"), ValueType::Decimal, "123,45", true},
        {QStringLiteral("##0.00"), ValueType::Decimal, "123,456", false},
        {QStringLiteral("##0.00"), ValueType::Decimal, "1234", false},
        {QStringLiteral("##0.00"), ValueType::Decimal, "-5", true},
        {QStringLiteral("##0.00"), ValueType::Decimal, "1-5", false},
        {QStringLiteral("##0.00"), ValueType::Decimal, "12,", true},
        {QStringLiteral("###,##0.##0"), ValueType::Decimal, "123.456,789", true},
        {QStringLiteral("###,##0.##0"), ValueType::Decimal, "1234567", false},
        {QStringLiteral("00.00"), ValueType::Decimal, "12,34", true},
        {QStringLiteral("00.00"), ValueType::Decimal, "123", false},
        {QStringLiteral("dd/mm/yyyy"), ValueType::Date, "31/0", true},
        {QStringLiteral("dd/mm/yyyy"), ValueType::Date, "31/02/2024", true},   // refused on parse
        {QStringLiteral("dd/mm/yyyy"), ValueType::Date, "3a", false},
        {QStringLiteral("dd/mm/yyyy"), ValueType::Date, "31/02/20245", false},
        {QStringLiteral("hh:mm"), ValueType::Time, "08:3", true},
        {QStringLiteral("hh:mm"), ValueType::Time, "08.30", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.mask + QLatin1String(" <- ") + u(c.typed)).toStdString());
        // Only acceptance is compared here; the text that accept hands back is checked in the next
        // test.
        EXPECT_EQ(Mask(c.mask, c.type).accept(u(c.typed)).has_value(), c.accepted);
    }
}

TEST(EditMask, AcceptAppliesCaseAndLiterals)
{
    EXPECT_EQ(Mask("!!!!", ValueType::String).accept("ab1c"), QStringLiteral("AB1C"));
    EXPECT_EQ(Mask("^^", ValueType::String).accept("AB"), QStringLiteral("ab"));
    // The literal is added when the user leaves it out and not doubled when it is typed, so both
    // spellings end as 123.45.
    EXPECT_EQ(Mask("###.#####", ValueType::String).accept("12345"), QStringLiteral("123.45"));
    EXPECT_EQ(Mask("###.#####", ValueType::String).accept("123.45"), QStringLiteral("123.45"));
}

TEST(EditMask, ParsesTheTypedValue)
{
    // Expected values on the leap day; dt(0, 0) is the midnight that a date-only mask gives a
    // DateTime column.
    const auto dt = [](int h, int m) { return Value(QDateTime(QDate(2024, 2, 29), QTime(h, m))); };
    // Three outcomes must stay apart: nullopt for text that is refused, a typed null for a blank
    // number or date, and a value. An empty text column is the exception, since it gives "" and
    // not null. Separators let short parts through, so "1/2/2024" is read, but "yyyymmdd" has none
    // and its seven digits are refused. A point groups thousands in "1.234" under "#,##0", yet is
    // the decimal sign in "12.5" under "##0.00", which has no grouping. Literals in text masks are
    // dropped from the value.
    const struct { const char *mask; ValueType type; const char *typed; std::optional<Value> value; } cases[] = {
        {"dd/mm/yyyy", ValueType::Date, "29/02/2024", Value(QDate(2024, 2, 29))},
        {"dd/mm/yyyy", ValueType::Date, "29/02/2023", std::nullopt},   // not a leap year
        {"dd/mm/yyyy", ValueType::Date, "31/02/2024", std::nullopt},
        {"dd/mm/yyyy", ValueType::Date, "32/01/2024", std::nullopt},
        {"dd/mm/yyyy", ValueType::Date, "00/01/2024", std::nullopt},
        {"dd/mm/yyyy", ValueType::Date, "31/0", std::nullopt},         // unfinished
        {"dd/mm/yyyy", ValueType::Date, "1/2/2024", Value(QDate(2024, 2, 1))},
        {"dd/mm/yyyy", ValueType::Date, "01/02/24", Value(QDate(2024, 2, 1))},
        {"dd/mm/yyyy", ValueType::Date, "  /  /    ", Value::null(ValueType::Date)},
        {"dd/mm/yyyy", ValueType::Date, "", Value::null(ValueType::Date)},
        {"dd/mm/yyyy", ValueType::DateTime, "29/02/2024", dt(0, 0)},
        {"dd/mm/yyyy hh:mm", ValueType::DateTime, "29/02/2024 13:05", dt(13, 5)},
        {"dd/mm/yyyy hh:mm", ValueType::DateTime, "29/02/2024 25:00", std::nullopt},
        {"hh:mm", ValueType::Time, "08:30", Value(QTime(8, 30))},
        {"hh:mm", ValueType::Time, "24:00", std::nullopt},
        {"yyyymmdd", ValueType::Date, "20240229", Value(QDate(2024, 2, 29))},
        {"yyyymmdd", ValueType::Date, "2024229", std::nullopt},
        {"000", ValueType::Decimal, "007", dec("7")},
        {"000", ValueType::Decimal, "", Value::null(ValueType::Decimal)},
        {"000", ValueType::Long, "7", Value(7)},
        {"#,##0.00", ValueType::Decimal, "1.234,56", dec("1234.56")},
        {"#,##0.00", ValueType::Decimal, "-3", dec("-3")},
        {"#,##0.00", ValueType::Decimal, "-", std::nullopt},
        {"##0.00", ValueType::Decimal, "12.5", dec("12.5")},          // the keypad's point
        {"#,##0", ValueType::Long, "1.234", Value(1234)},
        {"##", ValueType::Long, "99", Value(99)},
        {"xxxx", ValueType::String, "ab", Value("ab")},
        {"xxxx", ValueType::String, "", Value("")},
        {"###.#####", ValueType::String, "123.45678", Value("12345678")},
        {"!!!", ValueType::String, "abc", Value("ABC")},
        {"[general]", ValueType::Long, "12", Value(12)},
        {"[general]", ValueType::Long, "abc", std::nullopt},
        {"[general]", ValueType::Long, "12,5", std::nullopt},         // a fraction in a whole number
        {"[general]", ValueType::Decimal, "12,5", dec("12.5")},
        {"[general]", ValueType::Decimal, "", Value::null(ValueType::Decimal)},
        {"", ValueType::Date, "31/02/2024", std::nullopt},
        {"", ValueType::Date, "29/02/2024", Value(QDate(2024, 2, 29))},
        {"", ValueType::String, "x", Value("x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.typed);
        const std::optional<Value> parsed = rt::parseFormatted(u(c.typed), QString::fromUtf8(c.mask), c.type);
        // Has to stop the test on a mismatch: the lines below dereference both optionals, and one
        // of them would be empty.
        ASSERT_EQ(parsed.has_value(), c.value.has_value());
        // Both are empty here, so the refusal was expected and there is nothing more to compare.
        if (!parsed)
            continue;
        // Checked apart from the value, so that "7" in a Long column must come back as a Long,
        // however == treats values of different types.
        EXPECT_EQ(parsed->type(), c.value->type());
        EXPECT_EQ(*parsed, *c.value) << parsed->toString().toStdString();
    }
}

TEST(EditMask, ReadsBackWhatItShows)
{
    // Each value must lose nothing in its mask, or it could not come back equal; the date with
    // time therefore has no seconds, which "hh:mm" would drop. The "##0.00" row shows that parsing
    // is more lenient than typing: 123456,50 has more integer digits than accept allows, yet must
    // be read back.
    const struct { const char *mask; ValueType type; Value value; } cases[] = {
        {"###,##0.##0", ValueType::Decimal, dec("123456.891")},
        {"##0.00", ValueType::Decimal, dec("123456.5")},   // wider than the mask: shown whole
        {"#,##0.##0", ValueType::Decimal, dec("-0.5")},
        {"000", ValueType::Decimal, dec("7")},
        {"00.00", ValueType::Decimal, dec("5.5")},
        {"dd/mm/yyyy", ValueType::Date, Value(QDate(2024, 2, 29))},
        {"dd/mm/yyyy hh:mm", ValueType::DateTime, Value(QDateTime(QDate(2024, 2, 29), QTime(13, 5)))},
        {"###.#####", ValueType::String, Value("12345678")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask);
        const Mask mask(QString::fromUtf8(c.mask), c.type);
        const QString shown = mask.format(c.value);
        // Comparing optionals makes a refused text an ordinary failure, with no empty result to
        // dereference.
        EXPECT_EQ(mask.parse(shown), std::optional<Value>(c.value)) << shown.toStdString();
    }
}

TEST(EditMask, KnowsItsLength)
{
    EXPECT_EQ(Mask(QString(26, QLatin1Char('x')), ValueType::String).maxLength(), 26);
    EXPECT_EQ(Mask("dd/mm/yyyy", ValueType::Date).maxLength(), 10);
    EXPECT_EQ(Mask("dd/mm/yyyy hh:mm", ValueType::DateTime).maxLength(), 16);
    // A general mask has no positions to count, so it sets no limit.
    EXPECT_EQ(Mask("[general]", ValueType::String).maxLength(), std::nullopt);
    const std::optional<qsizetype> money = Mask("###,##0.00", ValueType::Decimal).maxLength();
    ASSERT_TRUE(money.has_value());
    // The mask is 10 characters long, but its widest negative number, -999.999,99, takes 11, so
    // the limit must leave room for the sign. The exact limit is left open.
    EXPECT_GE(*money, qsizetype(QStringLiteral("-999.999,99").size()));
}

TEST(EditMask, KindFollowsTheColumnType)
{
    // The column type decides between readings of the same signs: "#" masks are text for a String
    // and numbers for a Decimal. Without a type the mask's own characters decide, and "[general]"
    // stays General even when a Decimal type is given.
    EXPECT_EQ(Mask("###.#####", ValueType::String).kind(), Mask::Kind::Text);
    EXPECT_EQ(Mask("###.###", ValueType::Decimal).kind(), Mask::Kind::Number);
    EXPECT_EQ(Mask("dd/mm/yyyy", ValueType::Date).kind(), Mask::Kind::DateTime);
    EXPECT_EQ(Mask("xxxx").kind(), Mask::Kind::Text);
    EXPECT_EQ(Mask("#,##0.00").kind(), Mask::Kind::Number);
    EXPECT_EQ(Mask("[SHORTDATE] [TIME]").kind(), Mask::Kind::DateTime);
    EXPECT_EQ(Mask("[general]", ValueType::Decimal).kind(), Mask::Kind::General);
}
