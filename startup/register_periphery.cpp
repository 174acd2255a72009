/*
 * Registers two start-up windows by class name, so that they can be opened by it, without
 * registering the login.
 */
#include "startup/register_periphery.h"

#include "runtime/window/window_registry.h"
#include "startup/w_perfil_conneccion.h"
#include "startup/w_splash.h"

void registerStartupPeriphery()
{
    rt::WindowRegistry::registerClass<w_perfil_conneccion>(QStringLiteral("w_perfil_conneccion"));
    rt::WindowRegistry::registerClass<w_splash>(QStringLiteral("w_splash"));
}
