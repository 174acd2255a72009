/*
 * Checks the conversion between PostgreSQL's text form and rt::Value in both directions. Column
 * text goes with its type number through the local decode helper into rt::pgtext::decode, and
 * values go out through rt::pgtext::parameter. The tests share no state, and most walk a table of
 * cases, so a new case is usually one more row. Besides equality they check the value's type,
 * since a null has nothing else to compare.
 */
#include "runtime/sql/pgtext.h"

#include <gtest/gtest.h>

using rt::Value;
using rt::ValueType;

namespace {

Value decode(unsigned int oid, const char *text)
{
    // The length is in bytes, not characters: the UTF-8 text "ñandú" has 5 letters but 7 bytes. A
    // null pointer, passed on with length 0, stands for an SQL null.
    return rt::pgtext::decode(oid, text, text ? int(qstrlen(text)) : 0);
}

} // namespace

TEST(PgText, ColumnsAreReadWithTheirTypes)
{
    EXPECT_EQ(decode(1700, "12345678901234.123456"), Value(rt::Decimal("12345678901234.123456")));
    EXPECT_EQ(decode(1700, "12345678901234.123456").type(), ValueType::Decimal);
    EXPECT_EQ(decode(23, "-42"), Value(std::int32_t(-42)));
    EXPECT_EQ(decode(21, "7").type(), ValueType::Integer);
    EXPECT_EQ(decode(16, "t"), Value(true));
    EXPECT_EQ(decode(701, "0.1"), Value(0.1));
    EXPECT_EQ(decode(1082, "2024-02-29"), Value(QDate(2024, 2, 29)));
    // Four decimals are more than a QTime holds: .3456 is 345.6 ms, which rounds to 346.
    EXPECT_EQ(decode(1083, "10:11:12.3456"), Value(QTime(10, 11, 12, 346)));
    EXPECT_EQ(decode(1114, "2024-01-02 03:04:05.5"), Value(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 500))));
    EXPECT_EQ(decode(1184, "2024-01-02 03:04:05+00").toDateTime().toUTC(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // The offset is subtracted to reach UTC: 03:04:05 at -03:30 is 06:34:05.
    EXPECT_EQ(decode(1184, "2024-01-02 03:04:05-03:30").toDateTime().toUTC(),
              QDateTime(QDate(2024, 1, 2), QTime(6, 34, 5), Qt::UTC));
    EXPECT_EQ(decode(25, "ñandú"), Value(QStringLiteral("ñandú")));
}

// A time's places are rounded half up to the millisecond, carried into the second, the day and
// midnight: what was stored a moment before the next day is read as the next day.
TEST(PgText, TimesAreRoundedToTheMillisecondIntoTheNextSecondAndDay)
{
    const QDate day(2026, 1, 2);
    const struct
    {
        unsigned int oid;
        const char *text;
        Value read;
    } cases[] = {
        {1114, "2026-01-02 10:00:00.0004", Value(QDateTime(day, QTime(10, 0)))},
        {1114, "2026-01-02 10:00:00.0005", Value(QDateTime(day, QTime(10, 0, 0, 1)))},
        {1114, "2026-01-02 10:00:00.9995", Value(QDateTime(day, QTime(10, 0, 1)))},
        {1114, "2026-01-02 23:59:59.99949", Value(QDateTime(day, QTime(23, 59, 59, 999)))},
        {1114, "2026-01-02 23:59:59.9996", Value(QDateTime(day.addDays(1), QTime(0, 0)))},
        {1114, "2025-12-31 23:59:59.9995", Value(QDateTime(QDate(2026, 1, 1), QTime(0, 0)))},
        {1083, "10:00:00.9995", Value(QTime(10, 0, 1))},
        {1083, "23:59:59.9996", Value(QTime(0, 0))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decode(c.oid, c.text), c.read) << c.text;
    // A time with an offset carries into the next day in the same way, here compared as an instant
    // in UTC.
    EXPECT_EQ(decode(1184, "2026-01-02 23:59:59.9996+00").toDateTime().toUTC(),
              QDateTime(day.addDays(1), QTime(0, 0), Qt::UTC));
}

TEST(PgText, NullsKeepTheColumnType)
{
    const struct {
        unsigned int oid;
        ValueType type;
    } cases[] = {{1700, ValueType::Decimal}, {23, ValueType::Long}, {1082, ValueType::Date},
                 {16, ValueType::Boolean}, {1043, ValueType::String}};
    for (const auto &c : cases) {
        const Value v = decode(c.oid, nullptr);
        EXPECT_TRUE(v.isNull()) << c.oid;
        EXPECT_EQ(v.type(), c.type) << c.oid;
    }
}

TEST(PgText, ParametersKeepDecimalsExactAndDatesWithoutZone)
{
    const struct {
        Value value;
        // Type 0 leaves PostgreSQL to infer the parameter's type from the statement; 23 names it
        // outright.
        unsigned int type;
        const char *text;
    } cases[] = {
        {Value(rt::Decimal("0.1")), 0, "0.1"},
        {Value(std::int32_t(5)), 23, "5"},
        {Value(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6))), 0, "2024-01-02 03:04:05.006"},
        {Value(false), 0, "false"},
        {Value(QStringLiteral("a'b")), 0, "a'b"},
    };
    for (const auto &c : cases) {
        const rt::pgtext::Parameter p = rt::pgtext::parameter(c.value);
        EXPECT_EQ(p.type, c.type) << c.text;
        // The text is optional, so it must be known to exist before it is dereferenced below.
        ASSERT_TRUE(p.text.has_value()) << c.text;
        EXPECT_EQ(*p.text, QByteArray(c.text));
    }
    // A null has no text but still carries its type: a null Long goes out as 23, the number decode
    // reads as Long.
    const rt::pgtext::Parameter null = rt::pgtext::parameter(Value::null(ValueType::Long));
    EXPECT_FALSE(null.text.has_value());
    EXPECT_EQ(null.type, 23u);
}
