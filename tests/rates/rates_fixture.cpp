/*
 * Prepares each test: the base suite, then both registrations, then the emptying. One TRUNCATE
 * names the tables together because PostgreSQL, without CASCADE, refuses a table referenced from
 * outside the list.
 */
#include "rates_fixture.h"

#include "geography/register.h"
#include "rates/register.h"

namespace rates_test {

void RatesSuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerGeography();
    registerRates();
    if (startsEmpty())
        admin(QStringLiteral("TRUNCATE zonas_exportacion, destinos_pais_exportacion, destinos_ciudad_exportacion, "
                             "tarifas_exportacion, excedentes_exportacion, zonas_importacion, origen_pais_importacion, "
                             "origen_ciudad_importacion, tarifas_importacion, fuel_int, seguros_int, tipo_envio_int, "
                             "monedas"));
}

} // namespace rates_test
