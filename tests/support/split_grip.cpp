/*
 * Finds the visible split grip of a scroll area and plays a press, a move and a release on it,
 * with the target given in the viewport's coordinates.
 */
#include "support/split_grip.h"

#include "runtime/datagrid/split_handle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace intl::test {

bool dragSplitGrip(QAbstractScrollArea &area, int x)
{
    rt::SplitHandle *grip = nullptr;
    for (rt::SplitHandle *candidate : area.findChildren<rt::SplitHandle *>()) {
        if (candidate->parentWidget() && area.isAncestorOf(candidate) && candidate->window() == area.window()
            && candidate->isVisible()) {
            grip = candidate;
            break;
        }
    }
    if (!grip) {
        ADD_FAILURE() << "The area shows no split grip";
        return false;
    }
    // Goes through global coordinates, because viewport and grip each have their own origin.
    const QPoint target = area.viewport()->mapToGlobal(QPoint(x, 10));
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // A move changes no button but reports the left one as held, which marks it as a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(grip->mapFromGlobal(target)), QPointF(target), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &drag);
    // Mapped afresh, since the grip may have moved during the drag.
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, grip->mapFromGlobal(target));
    return true;
}

} // namespace intl::test
