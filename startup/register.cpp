/*
 * Enters the start-up windows under the names by which openWindow finds them, and routes unhandled
 * runtime errors to one of them.
 */
#include "startup/register.h"

#include "globals/globals.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/system_error.h"
#include "runtime/window/window_registry.h"
#include "startup/d_system_error.h"
#include "startup/w_control_login.h"
#include "startup/w_perfil_conneccion.h"
#include "startup/w_splash.h"
#include "startup/w_system_error.h"

void registerStartup()
{
    rt::WindowRegistry::registerClass<w_control_login>(QStringLiteral("w_control_login"));
    // The login asks for this name when F12 is pressed.
    rt::WindowRegistry::registerClass<w_perfil_conneccion>(QStringLiteral("w_perfil_conneccion"));
    rt::WindowRegistry::registerClass<w_splash>(QStringLiteral("w_splash"));
    rt::registerDataObject(d_system_error());
    rt::WindowRegistry::registerClass<w_system_error>(QStringLiteral("w_system_error"));
}

void installSystemErrorWindow()
{
    rt::setSystemErrorHook([](const rt::ErrorRecord &record) {
        // The global record is filled before the window opens, so it already holds this error
        // while the window is up.
        globals::error = record;
        rt::WindowRegistry::openResponse(QStringLiteral("w_system_error"));
    });
}
