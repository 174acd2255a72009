#include "basewindows/register.h"

#include "basewindows/w_calculador.h"
#include "runtime/window_registry.h"

void registerBaseWindows()
{
    rt::WindowRegistry::registerClass<w_calculador>(QStringLiteral("w_calculador"));
}
