#pragma once

#include "support/windows/window_suite.h"

namespace zones_test {

// A suite over a scratch copy of the empty main database: sqlca connected as the login leaves
// it (auto-commit off), the skin off, the geography lists and the zone windows registered. Each test gets a fresh
// connection and its own zones.
class ZonesSuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_template")); }
    void SetUp() override;
    // Whether each test starts without geography rows (the demo data is kept otherwise).
    virtual bool startsEmpty() const { return true; }

    static int count(const QString &table, int zone);
};

} // namespace zones_test
