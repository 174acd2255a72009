#include "shell/fn_limpia_ruc.h"

#include <gtest/gtest.h>

namespace {

TEST(FnLimpiaRuc, KeepsTheDigitsAndTheLastDashWithItsCheckCharacter)
{
    const struct
    {
        const char *typed;
        const char *cleaned;
    } cases[] = {
        {"12.345-6", "12345-6"},
        {"1 234 567", "1234567"},      // no dash: digits only
        {"80-12-3", "8012-3"},         // only the last dash survives
        {"123-45", "123-4"},           // one check character, the rest dropped
        {"123-", "123-"},              // a dash at the end stays
        {"123-k", "123-k"},            // the check character is not tested
        {"12-.", "12-."},
        {"12- 3", "12- "},
        {"-7", "-7"},
        {"4-x-", "4-"},
        {"abc", ""},
        {"", ""},
        {"ab1c2-d3", "12-d"},
        {"\xEF\xBC\x91\xEF\xBC\x92-3", "-3"},     // full-width digits are not digits
        {"\xD9\xA1\xD9\xA2" "5", "5"},             // nor are other scripts' digits
        {"9-\xF0\x9F\x98\x80" "x", "9-\xF0\x9F\x98\x80"},   // a check character outside the basic plane stays whole
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const rt::Value cleaned = fn_limpia_ruc(rt::Value(QString::fromUtf8(c.typed)));
        EXPECT_FALSE(cleaned.isNull());
        EXPECT_EQ(cleaned.toString(), QString::fromUtf8(c.cleaned));
    }
}

TEST(FnLimpiaRuc, NullGivesNull)
{
    EXPECT_TRUE(fn_limpia_ruc(rt::Value::null(rt::ValueType::String)).isNull());
    EXPECT_TRUE(fn_limpia_ruc(rt::Value()).isNull());
}

} // namespace
