/*
 * Registers the zone browse's list, the other zone data objects and three window classes.
 */
#include "geography/register_zones.h"

#include "geography/dw_ww_zonas_ini.h"
#include "geography/w_abm_ciudades_zonas.h"
#include "geography/w_abm_zonas_int.h"
#include "geography/w_ww_zonas_int.h"
#include "geography/zone_dataobjects.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/window_registry.h"

void registerZones()
{
    rt::registerDataObject(dw_ww_zonas_ini());
    registerZoneDataObjects();
    rt::WindowRegistry::registerClass<w_ww_zonas_int>(QStringLiteral("w_ww_zonas_int"));
    // The name has to stay as it is: w_abm_ciudades_zonas finds the zone form by this text to hand
    // back its city count.
    rt::WindowRegistry::registerClass<w_abm_zonas_int>(QStringLiteral("w_abm_zonas_int"));
    rt::WindowRegistry::registerClass<w_abm_ciudades_zonas>(QStringLiteral("w_abm_ciudades_zonas"));
}
