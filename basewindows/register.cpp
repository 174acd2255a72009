#include "basewindows/register.h"

#include "basewindows/w_calculador.h"
#include "basewindows/w_ww_simple.h"
#include "basewindows/ww_clientes_simple.h"
#include "grid/register.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/window_registry.h"
#include "startup/register.h"

// The two maintenance ancestors are not registered: only their descendants, which give the
// grids their data objects, are windows a user can open.
void registerBaseWindows()
{
    rt::registerDataObject(ww_clientes_simple());
    rt::WindowRegistry::registerClass<w_ww_simple>(QStringLiteral("w_ww_simple"));
    rt::WindowRegistry::registerClass<w_calculador>(QStringLiteral("w_calculador"));
}

void registerAncestros()
{
    registerStartup();
    registerGrid();
    registerBaseWindows();
}
