#pragma once

#include "support/windows/window_suite.h"

namespace geography_test {

// A suite over a scratch copy of the demo database: sqlca connected as the login leaves it
// (auto-commit off), the skin off, the geography windows and lists registered.
class CountrySuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }
    void SetUp() override;
};

} // namespace geography_test
