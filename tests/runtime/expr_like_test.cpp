/*
 * Pins down LIKE matching with a table of patterns and texts: the pattern must cover the whole
 * text, with % standing for any run of characters, even none, and _ for exactly one.
 */
#include "runtime/expr/like_pattern.h"

#include <gtest/gtest.h>

TEST(LikePattern, MatchesPercentAndUnderscore)
{
    const struct { const char *pattern; const char *text; bool matches; } cases[] = {
        {"AR%", "ARS", true},
        {"AR%", "AR", true},
        {"AR%", "XAR", false},
        {"ar%", "AR", false},          // case-sensitive
        {"%o", "Euro", true},
        {"%o", "Euros", false},
        {"_uro", "Euro", true},
        {"_uro", "uro", false},
        {"_uro", "Euros", false},
        {"%", "", true},
        {"%%", "x", true},
        {"", "", true},
        {"", "a", false},
        {"a%b%c", "abc", true},
        {"a%b%c", "aXbYc", true},
        {"a%b%c", "acb", false},
        {"%ab%ab", "abab", true},
        {"%aa%aa", "aaa", false},      // the two pieces may not overlap
        {"%b_d%", "abcbxd", true},
        {"a_c", "abc", true},
        {"a_c", "ac", false},
        {"100%", "100%", true},
        {"O'B%", "O'Brien", true},
        {"Ñ%", "Ñandú", true},
    };
    for (const auto &c : cases) {
        // The trace joins pattern and text, since several rows share a pattern and it alone would
        // not tell which row failed.
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        EXPECT_EQ(rt::expr::LikePattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.text)), c.matches);
    }
}
