/*
 * Checks how rt::Value converts, compares and keeps its type when null, using values built in
 * memory and no database.
 */
#include "runtime/value/value.h"

#include <gtest/gtest.h>

using rt::Value;
using rt::ValueType;

TEST(Value, NullKeepsItsType)
{
    const Value v = Value::null(ValueType::Long);
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.type(), ValueType::Long);
    // Converting a null changes its type but not its being null.
    EXPECT_EQ(v.convertedTo(ValueType::String).type(), ValueType::String);
    EXPECT_TRUE(v.convertedTo(ValueType::String).isNull());
}

// The comma is the decimal mark and points group thousands, so "1.234,50" gives 1234.5. Empty or
// unreadable text gives 0, not an error.
TEST(Value, TextToNumberFollowsTheLegacyRules)
{
    struct Case { const char *text; const char *expected; };
    const Case cases[] = {
        {"abc", "0"}, {"12,5", "12.5"}, {"1.234,50", "1234.5"}, {"  7 ", "7"}, {"-0,25", "-0.25"}, {"", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rt::decimalToPlainString(Value(c.text).toDecimal()), QString::fromLatin1(c.expected)) << c.text;
}

TEST(Value, DecimalsAreExact)
{
    const Value a(rt::Decimal("0.1"));
    // With doubles 0.1 + 0.2 would not equal 0.3.
    const Value sum(a.toDecimal() + rt::Decimal("0.2"));
    EXPECT_EQ(sum, Value(rt::Decimal("0.3")));
    EXPECT_EQ(sum.toString(), QStringLiteral("0,3"));
}

// A date equals a date and time at its midnight, but a bare time never matches a date, and one
// millisecond is enough to differ.
TEST(Value, TemporalValuesAreEqualOnlyAtTheSameMoment)
{
    const struct
    {
        Value a, b;
        bool equal;
    } cases[] = {
        {Value(QTime(10, 0, 0, 124)), Value(QTime(10, 0, 0, 124)), true},
        {Value(QTime(10, 0, 0, 124)), Value(QTime(11, 0)), false},
        {Value(QTime(10, 0, 0, 124)), Value(QTime(10, 0, 0, 125)), false},
        {Value(QDate(2026, 1, 2)), Value(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), true},
        {Value(QDateTime(QDate(2026, 1, 2), QTime(10, 0))), Value(QDateTime(QDate(2026, 1, 2), QTime(10, 1))), false},
        {Value(QTime(0, 0)), Value(QDate(2026, 1, 2)), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.toString().toStdString() << " / " << c.b.toString().toStdString();
}
