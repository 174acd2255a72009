/*
 * Registers the runtime-error window with its data object and hooks it to the runtime's error
 * report.
 */
#include "startup/register_system_error.h"

#include "runtime/datastore/dataobject.h"
#include "runtime/window/system_error.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "startup/d_system_error.h"
#include "startup/w_system_error.h"

void registerSystemError()
{
    rt::registerDataObject(d_system_error());
    rt::WindowRegistry::registerClass<w_system_error>(QStringLiteral("w_system_error"));
}

void installSystemErrorWindow()
{
    rt::setSystemErrorHook([](const rt::ErrorRecord &record) {
        // Stored first, so the record is already that of this error when the window opens.
        globals::error = record;
        rt::WindowRegistry::openResponse(QStringLiteral("w_system_error"));
    });
}
