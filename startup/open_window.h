#pragma once

#include "runtime/window/window_registry.h"

// Opens a window by class name as a script does. A window that cannot be opened (a class not
// built into this program) is reported to the user with the registry's own message, titled
// "Atención", instead of failing silently.
rt::OpenResult openWindow(const QString &className, rt::Window *parent = nullptr, const rt::WindowParm &parm = {});
