#pragma once

#include "support/windows/window_suite.h"

namespace rates_test {

// A suite over a scratch copy of the empty main database: sqlca connected as the login leaves it
// (auto-commit off), the skin off, the rate windows and lists registered, and every rate table
// emptied before each test unless the suite keeps them.
class RatesSuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_template")); }
    void SetUp() override;
    // Whether each test starts with the rate tables empty (the template's rows are kept otherwise).
    virtual bool startsEmpty() const { return true; }
};

} // namespace rates_test
