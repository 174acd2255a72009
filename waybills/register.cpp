/*
 * Enters the waybill data objects and four window classes in the runtime's registries, each window
 * under its class name as text.
 */
#include "waybills/register.h"

#include "runtime/window/window_registry.h"
#include "waybills/w_abm_guias_int.h"
#include "waybills/w_peso_vol.h"
#include "waybills/w_ww_clientes_guias_ruc.h"
#include "waybills/w_ww_guias_int.h"
#include "waybills/waybill_dataobjects.h"
#include "waybills/ww_guias_int.h"

void registerWaybills()
{
    registerWaybillDataObjects();
    rt::registerDataObject(dd_ww_clientes());
    rt::registerDataObject(ww_guias_int());
    // This name is a constant shared through the form's header; the three below are literals, so
    // renaming one means changing every place that spells it.
    rt::WindowRegistry::registerClass<w_abm_guias_int>(kWaybillForm);
    rt::WindowRegistry::registerClass<w_ww_clientes_guias_ruc>(QStringLiteral("w_ww_clientes_guias_ruc"));
    rt::WindowRegistry::registerClass<w_ww_guias_int>(QStringLiteral("w_ww_guias_int"));
    rt::WindowRegistry::registerClass<w_peso_vol>(QStringLiteral("w_peso_vol"));
}
