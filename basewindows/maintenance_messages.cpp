/*
 * Wraps the shared message boxes so that each window shows the same title, icon and buttons.
 */
#include "basewindows/maintenance_messages.h"

#include "runtime/window/dialogs.h"

bool confirmDelete()
{
    // The last argument preselects the second button, Cancel; any answer other than 1 counts as a
    // refusal.
    return rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), rt::MessageIcon::StopSign,
                          rt::MessageButtons::OKCancel, 2)
        == 1;
}

void showReadError()
{
    rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("Se ha producido un error durante la lectura de datos"),
                   rt::MessageIcon::StopSign, rt::MessageButtons::OK);
}

void showSaveError(const QString &text)
{
    rt::messageBox(QStringLiteral("Error de grabacion"), text, rt::MessageIcon::StopSign, rt::MessageButtons::OK);
}
