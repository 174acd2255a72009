#include "basewindows/edit_conflict.h"

#include "runtime/window/dialogs.h"

bool isEditConflict(const QString &sqlerrtext)
{
    // the data store's refusal of a row that no longer holds what was read: the one failure
    // with the state "no data", since a statement that finds no row is no failure otherwise
    return sqlerrtext.startsWith(QLatin1String("SQLSTATE = 02000"));
}

void offerRereadAfterEditConflict(const std::function<void()> &reread)
{
    if (rt::messageBox(QStringLiteral("Error de grabacion"), kEditConflictText, rt::MessageIcon::Question,
                       rt::MessageButtons::YesNo, 2)
        == 1)
        reread();
}
