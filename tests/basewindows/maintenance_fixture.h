#pragma once

#include "support/windows/window_suite.h"

namespace basewindows_test {

// A suite over a scratch database: sqlca connected to it as the login leaves it (auto-commit
// off), the skin off, the windows of basewindows registered. Each test gets a fresh connection.
class MaintenanceSuite : public intl::test::WindowSuite
{
protected:
    void SetUp() override;
};

} // namespace basewindows_test
