// Dragging a base grid onto another: the drag lasts until the mouse button is released, and a
// release over a base grid of the same window raises that grid's dragdrop event.
#include "grid/u_base_datagrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include "runtime/window/event_dispatch.h"
#include "runtime/window/picture.h"

namespace {

// Watches the whole application while a grid is dragged: the release may reach any widget (the
// dragged grid itself, which holds the mouse, or the one under the pointer).
class DragTracker : public QObject
{
public:
    static DragTracker &instance()
    {
        static DragTracker tracker;
        return tracker;
    }

    u_base_datagrid *source() const { return m_source; }

    void begin(u_base_datagrid *source)
    {
        end();
        m_source = source;
        const QPixmap picture = rt::loadPicture(source->dragIcon());
        QApplication::setOverrideCursor(picture.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(picture));
        qApp->installEventFilter(this);
        m_active = true;
    }

    void end()
    {
        if (!m_active)
            return;
        m_active = false;
        m_source.clear();
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_active)
            drop(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return QObject::eventFilter(watched, event);
    }

private:
    DragTracker() = default;

    void drop(const QPoint &global)
    {
        const QPointer<u_base_datagrid> source = m_source;
        end();
        if (!source)
            return;
        u_base_datagrid *target = targetAt(source->window(), global);
        if (!target)
            return;
        long row = 0;
        rt::GridObject dwo;
        const QPoint local = target->viewport()->mapFromGlobal(global);
        if (target->viewport()->rect().contains(local))
            dwo = target->objectAt(local, &row);
        rt::runEvent(target, QStringLiteral("dragdrop"), [&] { target->dragdrop(source, row, dwo); });
    }

    static u_base_datagrid *targetAt(QWidget *window, const QPoint &global)
    {
        const QList<u_base_datagrid *> grids = window->findChildren<u_base_datagrid *>();
        for (u_base_datagrid *grid : grids) {
            if (grid->isVisible() && grid->rect().contains(grid->mapFromGlobal(global)))
                return grid;
        }
        return nullptr;
    }

    QPointer<u_base_datagrid> m_source;
    bool m_active = false;
};

} // namespace

void u_base_datagrid::Drag(DragMode mode)
{
    DragTracker &tracker = DragTracker::instance();
    if (mode == DragMode::Begin)
        tracker.begin(this);
    else if (tracker.source() == this)
        tracker.end();
}

u_base_datagrid *u_base_datagrid::DraggedObject()
{
    return DragTracker::instance().source();
}

void u_base_datagrid::dragdrop(u_base_datagrid *, long, const rt::GridObject &) {}
