/*
 * Calls the built-in functions with rt::Value arguments and compares the answers with fixed
 * expectations. Most tests list their calls in a table and hand it to one checker, which looks at
 * the type, the null state and the value. The expectations share some conventions: numbers are
 * written with a decimal comma, text positions start at 1, and unusable input gives a fixed
 * fallback such as 0 or 1 January 1900. Null usually stays null but takes the result type of the
 * function.
 */
#include "runtime/value/builtins.h"

#include <gtest/gtest.h>

#include <vector>

using rt::Decimal;
using rt::Value;
using rt::ValueType;

namespace {

// One call of a built-in and what the legacy runtime answers for it: the type matters as
// much as the value (a null Long is not a null String).
struct Case
{
    const char *call;
    Value actual;
    Value expected;
};

// The calls have already run when the table is built; this only compares. Its checks are
// non-fatal, so one wrong row does not hide those after it, and the trace names the row. Type and
// null state are checked separately so that a failure tells which of them differs.
void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.actual.type(), c.expected.type());
        EXPECT_EQ(c.actual.isNull(), c.expected.isNull());
        EXPECT_EQ(c.actual, c.expected) << "got \"" << c.actual.toString().toStdString()
                                        << "\", want \"" << c.expected.toString().toStdString() << '"';
    }
}

// Built from text, so a value such as 2.675 is exact and does not pass through a binary double
// first.
Value dec(const char *plain) { return Value(Decimal(plain)); }
// Reads the literal as UTF-8, which the accented letters in the expected texts need.
Value text(const char *s) { return Value(QString::fromUtf8(s)); }
Value date(int y, int m, int d) { return Value(QDate(y, m, d)); }
Value nullOf(ValueType type) { return Value::null(type); }

// A Thursday, and a day that exists only in leap years, so it tests both the calendar rules and
// the day names.
const Value leapDay = date(2024, 2, 29);
// The date that the conversions return for text or parts that form no date. It is an ordinary
// value and not null, so a caller cannot detect it with IsNull.
const Value noDate = date(1900, 1, 1);

} // namespace

TEST(Builtins, StringGivesPlainRegionalText)
{
    // Without a mask there is no thousands separator: 1234.5 gives "1234,5", while the mask
    // "#,##0.00" gives "1.234,50". Masks are written with a comma for thousands and a point for
    // decimals, and the output swaps them. An empty mask acts like none. The double 0.1 + 0.2 must
    // come out as "0,3", without its binary tail.
    expectCases({
        {"String(42)", rt::String(Value(42)), text("42")},
        {"String(1234.5 dec)", rt::String(dec("1234.5")), text("1234,5")},
        {"String(-0.25 double)", rt::String(Value(-0.25)), text("-0,25")},
        {"String(0.1 + 0.2 double)", rt::String(Value(0.1 + 0.2)), text("0,3")},
        // never an exponent: the calculator reads its own result text back as digits
        {"String(1e20 double)", rt::String(Value(1e20)), text("100000000000000000000")},
        {"String(-1.5e-7 double)", rt::String(Value(-1.5e-7)), text("-0,00000015")},
        {"String(date)", rt::String(leapDay), text("29/02/2024")},
        {"String(datetime)", rt::String(Value(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)))),
         text("29/02/2024 13:05:09")},
        {"String(time)", rt::String(Value(QTime(8, 30))), text("08:30:00")},
        {"String(null long)", rt::String(nullOf(ValueType::Long)), nullOf(ValueType::String)},
        {"String(1234.5, \"#,##0.00\")", rt::String(dec("1234.5"), "#,##0.00"), text("1.234,50")},
        {"String(7, \"000\")", rt::String(Value(7), "000"), text("007")},
        {"String(date, \"yymmdd\")", rt::String(leapDay, "yymmdd"), text("240229")},
        {"String(x, \"\")", rt::String(dec("2.5"), ""), text("2,5")},
        {"String(null, mask)", rt::String(nullOf(ValueType::Decimal), "#,##0.00"), nullOf(ValueType::String)},
    });
}

TEST(Builtins, NumberConversionsFollowTheLegacyRules)
{
    // The C++ type of an expected value sets its runtime type: a plain int is a Long and
    // std::int16_t an Integer. Text must be numeric as a whole, so "12abc" gives 0 and not 12.
    // Halves round away from zero, and Integer stops at 32767 instead of wrapping. A point groups
    // thousands when a comma follows, as in "1.234,50", but is the decimal sign in "12.5".
    expectCases({
        {"Long(\"12\")", rt::Long("12"), Value(12)},
        {"Long(\" 12 \")", rt::Long(" 12 "), Value(12)},
        {"Long(\"abc\")", rt::Long("abc"), Value(0)},
        {"Long(\"12abc\")", rt::Long("12abc"), Value(0)},
        {"Long(\"\")", rt::Long(""), Value(0)},
        {"Long(\"12,7\") rounds", rt::Long("12,7"), Value(13)},
        {"Long(-2.5) half away from zero", rt::Long(dec("-2.5")), Value(-3)},
        {"Long(null)", rt::Long(nullOf(ValueType::String)), nullOf(ValueType::Long)},
        {"Long(\"19081182\") a colour", rt::Long("19081182"), Value(19081182)},
        {"Integer(40000) clamps", rt::Integer(Value(40000)), Value(std::int16_t(32767))},
        {"Integer(\"7\")", rt::Integer("7"), Value(std::int16_t(7))},
        {"Dec(\"1.234,50\")", rt::Dec("1.234,50"), dec("1234.5")},
        {"Dec(\"12.5\")", rt::Dec("12.5"), dec("12.5")},
        {"Dec(\"abc\")", rt::Dec("abc"), dec("0")},
        {"Dec(\"\")", rt::Dec(""), dec("0")},
        {"Double(\"-12,5\")", rt::Double("-12,5"), Value(-12.5)},
        {"Double(null)", rt::Double(nullOf(ValueType::String)), nullOf(ValueType::Double)},
        // calculator operands: a trailing or leading separator
        {"Double(\"5,\")", rt::Double("5,"), Value(5.0)},
        {"Double(\",5\")", rt::Double(",5"), Value(0.5)},
        {"String(-0.0) has no sign", rt::String(Value(-0.0)), text("0")},

    });
}

TEST(Builtins, DecHoldsAnOperandLongerThanItsPrecision)
{
    // The operand has 40 digits, about 1.23456789012345e39. The bounds around it pin the size and
    // the leading digits and leave the last ones free, since they may be rounded away.
    const Value big = rt::Dec("1234567890123456789012345678901234567890");
    EXPECT_EQ(big.type(), ValueType::Decimal);
    EXPECT_GT(big.toDecimal(), Decimal("1.2345678901234e39"));
    EXPECT_LT(big.toDecimal(), Decimal("1.2345678901235e39"));
}

TEST(Builtins, DateAndTimeConversions)
{
    // Bad text gives 1900-01-01 for a date and midnight for a time, while null stays null. A
    // two-digit year 24 becomes 2024. Day numbers start with Sunday as 1, so Thursday is 5.
    // DaysAfter counts from the first date to the second: 28 February to 1 March 2024 is 2, and
    // the reverse is -2. RelativeTime does not wrap: 23:59 plus 120 seconds stops at 23:59:59.
    expectCases({
        {"Date(\"29/02/2024\")", rt::Date("29/02/2024"), leapDay},
        {"Date(\"1/2/2024\")", rt::Date("1/2/2024"), date(2024, 2, 1)},
        {"Date(\"01/02/24\")", rt::Date("01/02/24"), date(2024, 2, 1)},
        {"Date(\"2024-02-29\")", rt::Date("2024-02-29"), leapDay},
        {"Date(\"29/02/2023\") not a date", rt::Date("29/02/2023"), noDate},
        {"Date(\"31/02/2024\") not a date", rt::Date("31/02/2024"), noDate},
        {"Date(\"abc\")", rt::Date("abc"), noDate},
        {"Date(datetime)", rt::Date(Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59)))), leapDay},
        {"Date(2024, 2, 29)", rt::Date(2024, 2, 29), leapDay},
        {"Date(2023, 2, 29)", rt::Date(2023, 2, 29), noDate},
        {"Date(null)", rt::Date(nullOf(ValueType::String)), nullOf(ValueType::Date)},
        {"Time(\"13:05\")", rt::Time("13:05"), Value(QTime(13, 5))},
        {"Time(\"13:05:09\")", rt::Time("13:05:09"), Value(QTime(13, 5, 9))},
        {"Time(\"25:00\")", rt::Time("25:00"), Value(QTime(0, 0))},
        {"DateTime(\"29/02/2024 13:05\")", rt::DateTime("29/02/2024 13:05"),
         Value(QDateTime(QDate(2024, 2, 29), QTime(13, 5)))},
        {"DateTime(date, time)", rt::DateTime(leapDay, Value(QTime(8, 0))),
         Value(QDateTime(QDate(2024, 2, 29), QTime(8, 0)))},
        {"Year", rt::Year(leapDay), Value(std::int16_t(2024))},
        {"Month", rt::Month(leapDay), Value(std::int16_t(2))},
        {"Day", rt::Day(leapDay), Value(std::int16_t(29))},
        {"Day(null)", rt::Day(nullOf(ValueType::Date)), nullOf(ValueType::Integer)},
        {"Day(\"29/02/2024\")", rt::Day("29/02/2024"), Value(std::int16_t(29))},
        {"DayNumber thursday", rt::DayNumber(leapDay), Value(std::int16_t(5))},
        {"DayName", rt::DayName(leapDay), text("Jueves")},
        {"Second", rt::Second(Value(QTime(13, 5, 9))), Value(std::int16_t(9))},
        {"DaysAfter over the leap day", rt::DaysAfter(date(2024, 2, 28), date(2024, 3, 1)), Value(2)},
        {"DaysAfter backwards", rt::DaysAfter(date(2024, 3, 1), date(2024, 2, 28)), Value(-2)},
        {"RelativeDate to the leap day", rt::RelativeDate(date(2024, 2, 28), 1), leapDay},
        {"RelativeDate in a common year", rt::RelativeDate(date(2023, 2, 28), 1), date(2023, 3, 1)},
        {"SecondsAfter", rt::SecondsAfter(Value(QTime(10, 0)), Value(QTime(10, 1, 30))), Value(90)},
        {"RelativeTime stops at midnight", rt::RelativeTime(Value(QTime(23, 59)), 120),
         Value(QTime(23, 59, 59))},
    });
}

TEST(Builtins, TodayAndNowAreTheClock)
{
    EXPECT_EQ(rt::Today().type(), ValueType::Date);
    EXPECT_EQ(rt::Today().toDate(), QDate::currentDate());
    EXPECT_EQ(rt::Now().type(), ValueType::Time);
    // The clock is read twice, once inside Now() and once here, so the readings may differ
    // slightly; two seconds are allowed.
    EXPECT_LE(std::abs(rt::Now().toTime().secsTo(QTime::currentTime())), 2);
}

TEST(Builtins, TextPositionsAreOneBased)
{
    // A start of 0 or past the end finds nothing and gives 0, or an empty text for Mid; neither is
    // an error or a null. The last argument of LastPos limits the search to that many leading
    // characters, so in "abcabc" with 5 the answer is 3 and not 6. Lengths count characters and
    // not bytes: "ñandú" is 5, although it takes 7 bytes in UTF-8.
    expectCases({
        {"Pos found", rt::Pos("abcabc", "c"), Value(3)},
        {"Pos from start", rt::Pos("abcabc", "c", 4), Value(6)},
        {"Pos not found", rt::Pos("abc", "x"), Value(0)},
        {"Pos of empty", rt::Pos("abc", ""), Value(0)},
        {"Pos start 0", rt::Pos("abc", "a", 0), Value(0)},
        {"Pos start past end", rt::Pos("abc", "a", 4), Value(0)},
        {"Pos is case-sensitive", rt::Pos("ABC", "b"), Value(0)},
        {"Pos null", rt::Pos(nullOf(ValueType::String), "a"), nullOf(ValueType::Long)},
        {"LastPos", rt::LastPos("abcabc", "c"), Value(6)},
        {"LastPos within length", rt::LastPos("abcabc", "c", 5), Value(3)},
        {"LastPos not found", rt::LastPos("abc", "x"), Value(0)},
        {"Mid", rt::Mid("abcdef", 2, 3), text("bcd")},
        {"Mid to the end", rt::Mid("abc", 2), text("bc")},
        {"Mid beyond the end", rt::Mid("abc", 4), text("")},
        {"Mid length past end", rt::Mid("abc", 2, 10), text("bc")},
        {"Mid start 0", rt::Mid("abc", 0, 2), text("")},
        {"Mid length 0", rt::Mid("abc", 1, 0), text("")},
        {"Mid null", rt::Mid(nullOf(ValueType::String), 1), nullOf(ValueType::String)},
        {"Left", rt::Left("abc", 2), text("ab")},
        {"Left more than there is", rt::Left("abc", 5), text("abc")},
        {"Left negative", rt::Left("abc", -1), text("")},
        {"Right", rt::Right("abc", 2), text("bc")},
        {"Right of an object name", rt::Right("dw_1_t", 2), text("_t")},
        {"Len", rt::Len("ñandú"), Value(5)},
        {"Len empty", rt::Len(""), Value(0)},
        {"Len null", rt::Len(nullOf(ValueType::String)), nullOf(ValueType::Long)},
    });
}

TEST(Builtins, TextEditing)
{
    // Trim stops at a tab, which also keeps any space before it. WordCap lowers the rest of each
    // word and starts a new one after a hyphen. Replace with length 0 inserts, and a start beyond
    // the end appends, however far beyond it is. The number given to Fill is the final length and
    // not a repeat count, so "ab" with 5 is cut to "ababa".
    expectCases({
        {"Trim removes spaces only", rt::Trim("  a b \t "), text("a b \t")},
        {"LeftTrim", rt::LeftTrim("  a  "), text("a  ")},
        {"RightTrim", rt::RightTrim("  a  "), text("  a")},
        {"Trim null", rt::Trim(nullOf(ValueType::String)), nullOf(ValueType::String)},
        {"Upper", rt::Upper("ñandú"), text("ÑANDÚ")},
        {"Lower", rt::Lower("ÑANDÚ"), text("ñandú")},
        {"WordCap", rt::WordCap("JUAN pérez-gómez"), text("Juan Pérez-Gómez")},
        {"Replace", rt::Replace("abcdef", 2, 3, "XY"), text("aXYef")},
        {"Replace inserting", rt::Replace("abc", 1, 0, "x"), text("xabc")},
        {"Replace just past the end", rt::Replace("abc", 4, 0, "d"), text("abcd")},
        {"Replace far past the end", rt::Replace("abc", 10, 1, "d"), text("abcd")},
        {"Replace more than there is", rt::Replace("abc", 2, 10, "Z"), text("aZ")},
        {"Fill", rt::Fill("#", 13), text("#############")},
        {"Fill with a longer pattern", rt::Fill("ab", 5), text("ababa")},
        {"Fill 0", rt::Fill("-", 0), text("")},
        {"Space", rt::Space(3), text("   ")},
        {"Reverse", rt::Reverse("abc"), text("cba")},
        {"Char", rt::Char(65), text("A")},
        {"Char CR", rt::Char(13), text("\r")},
        {"Asc", rt::Asc("A"), Value(65)},
        {"Asc empty", rt::Asc(""), Value(0)},
    });
}

TEST(Builtins, MatchSpeaksTheLegacyPatternLanguage)
{
    // The patterns differ from usual regular expressions: parentheses and braces are plain
    // characters, so "a{2}" matches that very text and not "aa". Passing these patterns unescaped
    // to a regular expression engine would change the results. An unterminated set is no error but
    // matches nothing.
    const struct { const char *text; const char *pattern; bool matches; } cases[] = {
        {"ABC123", "^[A-Z]+[0-9]+$", true},
        {"abc", "^[A-Z]", false},
        {"abc", "b", true},                 // unanchored: anywhere in the text
        {"a.c", "a\\.c", true},
        {"abc", "a\\.c", false},
        {"abc", "a.c", true},
        {"(x)", "(", true},                 // not a metacharacter of the legacy language
        {"a{2}", "a{2}", true},
        {"aa", "a{2}", false},
        {"abc", "[", false},                // unterminated set: matches nothing
        {"", "^$", true},
        {"aaa", "^a*$", true},
        {"b", "^a?b$", true},
        {"", "^a+$", false},
        {"x", "[^0-9]", true},
        {"5", "^[^0-9]$", false},
        {"a-b", "^a[-]b$", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        EXPECT_EQ(rt::Match(c.text, c.pattern).toBool(), c.matches);
    }
    // A null text gives null and not false, so code that branches on the result has to allow for a
    // third outcome.
    EXPECT_TRUE(rt::Match(nullOf(ValueType::String), "a").isNull());
}

TEST(Builtins, TestsAndNulls)
{
    // Unlike the conversions, both tests answer a null with false and not with null. IsNumber
    // accepts surrounding spaces and grouped thousands but no trailing letters, and a real date
    // value is not a number.
    const struct { Value v; bool number; bool isDate; } cases[] = {
        {text("12,5"), true, false},
        {text("-3"), true, false},
        {text("1.234,5"), true, false},
        {text(" 7 "), true, false},
        {text("12abc"), false, false},
        {text("abc"), false, false},
        {text(""), false, false},
        {nullOf(ValueType::String), false, false},
        {Value(12), true, false},
        {text("29/02/2024"), false, true},
        {text("29/02/2023"), false, false},
        {text("31/02/2024"), false, false},
        {leapDay, false, true},
    };
    // Every value goes through both functions, so text accepted by one is also shown to be refused
    // by the other.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.v.toString().toStdString());
        EXPECT_EQ(rt::IsNumber(c.v).toBool(), c.number);
        EXPECT_EQ(rt::IsDate(c.v).toBool(), c.isDate);
    }
    EXPECT_TRUE(rt::IsNull(nullOf(ValueType::Long)).toBool());
    // An empty text is a value and must not count as null.
    EXPECT_FALSE(rt::IsNull(text("")).toBool());

    Value target(42);
    // SetNull changes the variable passed to it and returns 1. The variable keeps its type, so a
    // Long becomes a null Long.
    EXPECT_EQ(rt::SetNull(target).toLong(), 1);
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(target.type(), ValueType::Long);
}

TEST(Builtins, Arithmetic)
{
    // Truncate goes toward zero, Int goes down and Ceiling goes up, so -2.5 gives -3 with Int and
    // -2 with Ceiling. A negative place count rounds to the left of the point: 1250 with -2 is
    // 1300. The double 2.675 lies just below that value in binary, yet must round to 2.68. Max and
    // Min return the winning operand in its own type. RGB is red + 256 × green + 65536 × blue, so
    // 28 + 25088 + 9764864 = 9789980.
    expectCases({
        {"Abs long", rt::Abs(Value(-3)), Value(3)},
        {"Abs decimal", rt::Abs(dec("-2.5")), dec("2.5")},
        {"Abs null keeps type", rt::Abs(nullOf(ValueType::Long)), nullOf(ValueType::Long)},
        {"Sign", rt::Sign(dec("-0.5")), Value(std::int16_t(-1))},
        {"Truncate", rt::Truncate(dec("2.678"), 2), dec("2.67")},
        {"Truncate negative", rt::Truncate(dec("-2.678"), 2), dec("-2.67")},
        {"Round .5 up", rt::Round(dec("2.675"), 2), dec("2.68")},
        {"Round -.5 away from zero", rt::Round(dec("-2.5"), 0), dec("-3")},
        {"Round 2.5", rt::Round(dec("2.5"), 0), dec("3")},
        {"Round to hundreds", rt::Round(dec("1250"), -2), dec("1300")},
        {"Round double keeps double", rt::Round(Value(2.675), 2), Value(2.68)},
        {"Round null", rt::Round(nullOf(ValueType::Decimal), 2), nullOf(ValueType::Decimal)},
        {"Ceiling", rt::Ceiling(dec("-2.5")), dec("-2")},
        {"Int", rt::Int(dec("-2.5")), dec("-3")},
        {"Mod", rt::Mod(7, 3), Value(1)},
        {"Mod takes the dividend's sign", rt::Mod(-7, 3), Value(-1)},
        {"Mod decimal", rt::Mod(dec("7.5"), 2), dec("1.5")},
        {"Mod by zero is null", rt::Mod(7, 0), nullOf(ValueType::Long)},
        {"Max", rt::Max(dec("2.5"), Value(3)), Value(3)},
        {"Min", rt::Min(dec("2.5"), Value(3)), dec("2.5")},
        {"Sqrt of a negative", rt::Sqrt(Value(-4)), nullOf(ValueType::Double)},
        {"RGB white", rt::RGB(255, 255, 255), Value(16777215)},
        {"RGB highlight grey", rt::RGB(212, 208, 200), Value(13160660)},
        {"RGB blue", rt::RGB(28, 98, 149), Value(9789980)},
    });
}
