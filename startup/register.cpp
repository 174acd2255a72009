#include "startup/register.h"

#include "runtime/window/window_registry.h"
#include "startup/w_control_login.h"

void registerStartup()
{
    rt::WindowRegistry::registerClass<w_control_login>(QStringLiteral("w_control_login"));
}
