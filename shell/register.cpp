#include "shell/register.h"

#include "runtime/window/window_registry.h"
#include "shell/dw_versiones.h"
#include "shell/w_mnu_zevadizoduvov.h"
#include "shell/w_principal_zevadizoduvov.h"

void registerShell()
{
    rt::WindowRegistry::registerClass<w_principal_zevadizoduvov>(QStringLiteral("w_principal_zevadizoduvov"));
    rt::WindowRegistry::registerClass<w_mnu_zevadizoduvov>(QStringLiteral("w_mnu_zevadizoduvov"));
    register_dw_versiones();
}
