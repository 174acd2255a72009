/*
 * Enters the sort dialog's two data objects and both dialog windows in the runtime's registries,
 * each window under its class name.
 */
#include "grid/register.h"

#include "grid/d_sortlists.h"
#include "grid/w_dwsort.h"
#include "grid/w_impresion.h"
#include "runtime/window/window_registry.h"

void registerGrid()
{
    rt::registerDataObject(d_sortselect());
    rt::registerDataObject(d_sortsource());
    rt::WindowRegistry::registerClass<w_dwsort>(QStringLiteral("w_dwsort"));
    rt::WindowRegistry::registerClass<w_impresion>(QStringLiteral("w_impresion"));
}
