#include "basewindows/skin_control.h"

#include <QFrame>

#include "runtime/window/layout_units.h"

QFrame *createSkinControl(QWidget *window, const QRect &units)
{
    auto *skin = new QFrame(window);
    skin->setObjectName(QStringLiteral("ole_skin"));
    // it only carries the skin: nothing of it is drawn and it takes no focus
    skin->setFrameStyle(QFrame::NoFrame);
    skin->setFocusPolicy(Qt::NoFocus);
    rt::setUnitGeometry(skin, units);
    return skin;
}
