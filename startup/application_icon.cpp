#include "startup/application_icon.h"

#include "runtime/window/picture.h"

QIcon applicationIcon()
{
    // read by content, as every picture of the application folder is
    return QIcon(rt::loadPicture(QStringLiteral("qorvi.ico")));
}
