/*
 * Makes the geography data objects and windows known to the runtime, starting with the shared
 * lists and ending with the zones. It has to run before anything opens these windows or asks for
 * these data objects by name.
 */
#include "geography/register.h"

#include "geography/country_dataobjects.h"
#include "geography/dw_ww_paises.h"
#include "geography/geography_dataobjects.h"
#include "geography/locality_dataobjects.h"
#include "geography/register_zones.h"
#include "geography/w_abm_localidadesint.h"
#include "geography/w_abm_paises.h"
#include "geography/w_ww_paises.h"
#include "runtime/window/window_registry.h"

void registerGeography()
{
    registerGeographyLists();
    rt::registerDataObject(dw_ww_paises());
    rt::registerDataObject(dw_abm_paises());
    rt::registerDataObject(dw_abm_ciudades_int());
    rt::registerDataObject(dw_ext_paises_ciudint());
    rt::registerDataObject(dw_abm_localidadesint());
    rt::WindowRegistry::registerClass<w_abm_localidadesint>(QStringLiteral("w_abm_localidadesint"));
    rt::WindowRegistry::registerClass<w_abm_paises>(QStringLiteral("w_abm_paises"));
    rt::WindowRegistry::registerClass<w_ww_paises>(QStringLiteral("w_ww_paises"));
    registerZones();
}
