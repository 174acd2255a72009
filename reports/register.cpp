/*
 * Fills the two registries from which reports are built by name: data objects first, then window
 * classes. The agent list is the one conditional entry, added here just when the registry does not
 * hold it yet.
 */
#include "reports/register.h"

#include "reports/customer_dataobjects.h"
#include "reports/rpt_demo_total.h"
#include "reports/rpt_demo_total2.h"
#include "reports/rpt_guias_clientes.h"
#include "reports/rpt_total_zevadizoduvov.h"
#include "reports/w_rpt_demo.h"
#include "reports/w_rpt_demo2.h"
#include "reports/w_rpt_guias_clientes.h"
#include "reports/w_rpt_totales_x_fecha.h"
#include "runtime/window/window_registry.h"

// The agent list check sees what was registered before this call, so code that registers its own
// kDddwAgentesLista must run earlier to be the one that counts.
void registerReports()
{
    rt::registerDataObject(dw_ext_clientes());
    rt::registerDataObject(dddw_clientes());
    rt::registerDataObject(rpt_guias_clientes());
    rt::registerDataObject(rpt_demo_total());
    rt::registerDataObject(rpt_demo_total2());
    rt::registerDataObject(dw_ext_agente());
    rt::registerDataObject(rpt_total_zevadizoduvov());
    // the agent windows own the agent list; without them the report still needs it
    if (!rt::DataObjectRegistry::instance().contains(kDddwAgentesLista))
        rt::registerDataObject(agentListForReports());
    // The string is the key by which a window is opened, so it must match the name callers use.
    rt::WindowRegistry::registerClass<w_rpt_guias_clientes>(QStringLiteral("w_rpt_guias_clientes"));
    rt::WindowRegistry::registerClass<w_rpt_demo>(QStringLiteral("w_rpt_demo"));
    rt::WindowRegistry::registerClass<w_rpt_demo2>(QStringLiteral("w_rpt_demo2"));
    rt::WindowRegistry::registerClass<w_rpt_totales_x_fecha>(QStringLiteral("w_rpt_totales_x_fecha"));
}
