/*
 * Prepares each zone test by registering the lists and windows and, unless the suite keeps its
 * data, emptying the geography tables; also counts the rows a zone has in a table.
 */
#include "zones_fixture.h"

#include "geography/geography_dataobjects.h"
#include "geography/register_zones.h"

namespace zones_test {

void ZonesSuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerGeographyLists();
    registerZones();
    if (startsEmpty())
        admin(QStringLiteral("TRUNCATE zonas_int, paises_x_zonas, ciudades_x_zonas, tarifario_x_zona, ciudades_int, "
                             "paises CASCADE"));
}

int ZonesSuite::count(const QString &table, int zone)
{
    return scalar(QStringLiteral("select count(*) from %1 where zona = ?").arg(table), {zone}).toInt();
}

} // namespace zones_test
