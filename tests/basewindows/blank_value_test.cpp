#include <gtest/gtest.h>

#include "basewindows/blank_value.h"

namespace {

struct BlankCase
{
    const char *what;
    rt::Value value;
    bool blank;
};

// The forms' one rule for an empty field: null or no characters at all. Blanks are a value, so
// a description of spaces passes the forms' checks and is stored as typed.
TEST(BlankValue, NullOrNoCharactersIsBlankAndBlanksAreAValue)
{
    const BlankCase cases[] = {
        {"untyped null", rt::Value(), true},
        {"text null", rt::Value::null(rt::ValueType::String), true},
        {"decimal null", rt::Value::null(rt::ValueType::Decimal), true},
        {"empty text", rt::Value(QString()), true},
        {"spaces", rt::Value(QStringLiteral("   ")), false},
        {"text", rt::Value(QStringLiteral("Norte")), false},
        {"zero", rt::Value(rt::Decimal(0)), false},
    };
    for (const BlankCase &c : cases)
        EXPECT_EQ(isBlank(c.value), c.blank) << c.what;
}

} // namespace
