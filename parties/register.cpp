/*
 * Registers the data objects and window classes of recipients and agents with the runtime, so that
 * a window can name a data object instead of building it. The lists that fill drop-down columns go
 * in first, then the data objects with those columns, then the windows that use them.
 */
#include "parties/register.h"

#include "geography/geography_dataobjects.h"
#include "parties/agent_dataobjects.h"
#include "parties/recipient_dataobjects.h"
#include "parties/w_abm_agentes_int.h"
#include "parties/w_abm_destinatarios_int.h"
#include "parties/w_ww_agentes_int.h"
#include "parties/w_ww_destinatarios_int.h"
#include "runtime/window/window_registry.h"

void registerPartyLists()
{
    rt::registerDataObject(dddw_agentes_lista());
}

void registerParties()
{
    // the country, city and zone lists the recipient and agent forms put on their columns
    registerGeographyLists();
    registerPartyLists();
    rt::registerDataObject(ww_destinatarios_int());
    rt::registerDataObject(dw_abm_destinatarios_int());
    rt::registerDataObject(dw_ww_agentes_int());
    rt::registerDataObject(dw_abm_agentes_int());
    rt::registerDataObject(dw_abm_zonas_x_agentes());
    // The window is registered under this text, so renaming the class alone leaves the registered
    // name as it was.
    rt::WindowRegistry::registerClass<w_ww_destinatarios_int>(QStringLiteral("w_ww_destinatarios_int"));
    rt::WindowRegistry::registerClass<w_abm_destinatarios_int>(QStringLiteral("w_abm_destinatarios_int"));
    rt::WindowRegistry::registerClass<w_ww_agentes_int>(QStringLiteral("w_ww_agentes_int"));
    rt::WindowRegistry::registerClass<w_abm_agentes_int>(QStringLiteral("w_abm_agentes_int"));
}
