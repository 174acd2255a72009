#include "maintenance_fixture.h"

#include "basewindows/register.h"

namespace basewindows_test {

void MaintenanceSuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerBaseWindows();
}

} // namespace basewindows_test
