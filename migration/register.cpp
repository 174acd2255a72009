/*
 * Enters the migration's data objects and its window class in the runtime's registries. The window
 * sets its grid's data object by name, so this has to run before the window is created.
 */
#include "migration/register.h"

#include "migration/customer_migration.h"
#include "migration/dw_ext_clientes_fecha.h"
#include "migration/w_exp_clientes.h"
#include "migration/waybill_split_dataobjects.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/window_registry.h"

void registerMigration()
{
    rt::registerDataObject(ds_guias());
    rt::registerDataObject(rpt_demo_total_original());
    rt::registerDataObject(ds_clientes());
    rt::registerDataObject(dddw_clientes_ravo());
    rt::registerDataObject(dw_ext_clientes_fecha());
    rt::WindowRegistry::registerClass<w_exp_clientes>(QStringLiteral("w_exp_clientes"));
}
