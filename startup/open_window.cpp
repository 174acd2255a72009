/*
 * Delegates to the window registry and returns its result unchanged, showing a failure only when
 * the registry gave it a message.
 */
#include "startup/open_window.h"

#include "runtime/window/dialogs.h"

rt::OpenResult openWindow(const QString &className, rt::Window *parent, const rt::WindowParm &parm)
{
    rt::OpenResult result = rt::WindowRegistry::open(className, parent, parm);
    if (!result.ok() && !result.message.isEmpty())
        rt::messageBox(QStringLiteral("Atención"), result.message, rt::MessageIcon::Exclamation);
    return result;
}
