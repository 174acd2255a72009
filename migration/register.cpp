#include "migration/register.h"

#include "migration/waybill_split_dataobjects.h"
#include "runtime/dataobject.h"

void registerMigration()
{
    rt::registerDataObject(ds_guias());
    rt::registerDataObject(rpt_demo_total_original());
}
