/*
 * Adds the geography windows and lists to what the base set-up prepares.
 */
#include "country_fixture.h"

#include "geography/register.h"

namespace geography_test {

void CountrySuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerGeography();
}

} // namespace geography_test
