#include "basewindows/skin_control.h"

#include <QFrame>

#include "runtime/window/layout_units.h"

QFrame *createSkinControl(QWidget *window, const QRect &units)
{
    auto *skin = new QFrame(window);
    skin->setObjectName(QStringLiteral("ole_skin"));
    skin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rt::setUnitGeometry(skin, units);
    return skin;
}
