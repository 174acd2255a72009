// The grid control: geometry, scrolling and painting. Only the rows in view are painted.
#include "runtime/datagrid/datagrid.h"

#include "runtime/datagrid/cell_editor.h"
#include "runtime/window/legacy_color.h"
#include "runtime/datagrid/horizontal_split.h"
#include "runtime/print/print_preview.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace rt {

namespace {


} // namespace

// Relates the viewport to the rows and the compiled layout, and paints the bands in view. The
// geometry is built anew on each request from the band heights, row count, viewport height and
// scroll position, so there is no cached copy to invalidate. A horizontal split shows the same
// layout in two panes with separate horizontal offsets, and paintEvent runs paintPane once for
// each. objectAt leads from a point to an object, while objectRect leads from an object and row to
// the rectangle where the editor is placed.
GridGeometry DataGrid::geometry() const
{
    const CompiledLayout &layout = m_painter->layout();
    const auto height = [&layout](const char *band) {
        const LaidOutBand *b = layout.band(QLatin1String(band));
        return b ? b->height : 0;
    };
    GridGeometry::Bands bands{height("header"), height("detail"), height("summary"), height("footer")};
    return GridGeometry(bands, m_store->RowCount(), viewport()->height(), scrollY());
}

int DataGrid::scrollY() const
{
    return verticalScrollBar()->value();
}

int DataGrid::paneOf(int viewportX) const
{
    return m_split->paneOf(viewportX);
}

// Layout x of viewport x 0 in the pane that holds `viewportX`.
int DataGrid::scrollX(int viewportX) const
{
    if (paneOf(viewportX) == 0)
        return m_split->leftScroll();
    // The scroll bar's value is the layout x at the left edge of the right pane. With that pane
    // starting at 104 and the bar at 50 the result is -54, so toLayout turns viewport x 104 into
    // layout x 50.
    return horizontalScrollBar()->value() - m_split->rightPaneLeft();
}

QPoint DataGrid::toLayout(const QPoint &p) const
{
    return QPoint(p.x() + scrollX(p.x()), p.y());
}

void DataGrid::updateScrollBars()
{
    const GridGeometry g = geometry();
    QScrollBar *v = verticalScrollBar();
    const int rowHeight = std::max(1, m_painter->bandHeight(QStringLiteral("detail")));
    v->setRange(0, g.maxScroll());
    v->setSingleStep(rowHeight);
    // A page is one row less than the view, so that one row stays in sight: an area of 200 with
    // rows of 20 steps by 180.
    v->setPageStep(std::max(rowHeight, g.areaHeight() - rowHeight));
    const int paneWidth = viewport()->width() - m_split->rightPaneLeft();
    QScrollBar *h = horizontalScrollBar();
    // The bar scrolls the right pane alone, so its range is what does not fit there: a layout 800
    // wide in a pane of 600 gives 0 to 200.
    h->setRange(0, std::max(0, m_painter->width() - paneWidth));
    h->setPageStep(std::max(1, paneWidth));
    h->setSingleStep(20);
    m_split->setContentWidth(m_painter->width());
}

void DataGrid::setHorizontalSplit(int width)
{
    m_split->setWidth(width);
}

int DataGrid::horizontalSplit() const
{
    return m_split->width();
}

void DataGrid::setHSplitScroll(bool on)
{
    m_hsplitScroll = on;
    m_split->setGripShown(on);
    if (m_preview)
        m_preview->setHSplitScroll(on);
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_preview)
        m_preview->setGeometry(rect());
    refresh();
}

// The distances are ignored because painting reads the scroll bars itself. The whole viewport is
// repainted rather than shifted, as the header and footer stay in place while the rows move.
void DataGrid::scrollContentsBy(int, int)
{
    // a retrieve still reading: the rows a page past the view are fetched before they are shown
    if (m_store->isRetrieving())
        m_store->ensureRows(geometry().lastVisibleRow() + geometry().rowsPerPage());
    // live scroll: the rows follow the thumb while it is dragged
    if (m_editor->isOpen())
        placeEditor();
    viewport()->update();
}

BandPaintOptions DataGrid::rowOptions(long row) const
{
    BandPaintOptions options;
    options.selected = m_store->IsSelected(row);
    options.gridLines = m_painter->layout().presentation() == Presentation::Grid;
    // The cell under the editor is left out, or its stored text could show around the edges of the
    // editor, which is set one pixel inside the cell.
    if (m_editor->isOpen() && m_editor->row() == row)
        options.skipObject = m_editor->object();
    return options;
}

void DataGrid::paintEvent(QPaintEvent *)
{
    if (m_preview)
        return;   // the preview covers the grid and paints the pages itself
    QPainter painter(viewport());
    bool known = false;
    // known stays false when the description is no number, and the palette's base colour is used.
    const qint64 color = m_store->Describe(QStringLiteral("datagrid.color")).toLongLong(&known);
    painter.fillRect(viewport()->rect(), known ? legacyColor(color) : palette().color(QPalette::Base));
    if (m_split->width() > 0) {
        paintPane(painter, QRect(0, 0, m_split->width(), viewport()->height()), m_split->leftScroll());
        // paintPane leaves its clip set, and the divider lies outside the left pane.
        painter.setClipping(false);
        painter.fillRect(QRect(m_split->width(), 0, HorizontalSplit::kDivider, viewport()->height()),
                         palette().color(QPalette::Mid));
        const int right = m_split->rightPaneLeft();
        paintPane(painter, QRect(right, 0, viewport()->width() - right, viewport()->height()), scrollX(right));
    } else {
        paintPane(painter, viewport()->rect(), scrollX(0));
    }
}

void DataGrid::paintPane(QPainter &painter, const QRect &clip, int offsetX)
{
    const GridGeometry g = geometry();
    const int originX = clip.left() - offsetX;
    const bool grid = m_painter->layout().presentation() == Presentation::Grid;
    const long first = g.firstVisibleRow();
    const long last = g.lastVisibleRow();

    // Rows partly in view are cut off at the header and footer instead of being painted over them.
    painter.setClipRect(clip.intersected(QRect(clip.left(), g.areaTop(), clip.width(), g.areaHeight())));
    // The lower test matters when there are no rows and the first visible one is below 1.
    for (long row = first; row >= 1 && row <= last; ++row)
        m_painter->paintBand(painter, QStringLiteral("detail"), row, QPoint(originX, int(g.rowTop(row))), rowOptions(row));
    if (g.summaryTop() < g.areaBottom())
        m_painter->paintBand(painter, QStringLiteral("summary"), m_store->RowCount(), QPoint(originX, int(g.summaryTop())));
    const long current = GetRow();
    // The focus frame stands in where no editor is open, as in a read-only grid. The clip for the
    // rows still applies, so it cannot run over the header.
    if (hasFocus() && !m_editor->isOpen() && current >= first && current <= last && current >= 1) {
        const QString name = m_control >= 0 ? m_store->declaration().objects[m_control].name : QString();
        const LaidOutObject *o = name.isEmpty() ? nullptr : m_painter->layout().object(name);
        if (o) {
            QStyleOptionFocusRect focus;
            focus.rect = o->rect.translated(originX, int(g.rowTop(current)));
            focus.palette = palette();
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

    // Back to the whole pane, since the header and footer lie outside the row area. Both are
    // painted for the first visible row, or as row 1 when there is none.
    painter.setClipRect(clip);
    BandPaintOptions header;
    header.gridLines = grid;
    header.rowWidth = std::max(m_painter->width(), clip.width() + offsetX);
    m_painter->paintBand(painter, QStringLiteral("header"), std::max(1L, first), QPoint(originX, 0), header);
    if (const int footer = m_painter->bandHeight(QStringLiteral("footer")); footer > 0) {
        // the footer's page aggregates count the rows in view
        m_store->setPageRows(first, last);
        m_painter->paintBand(painter, QStringLiteral("footer"), std::max(1L, first), QPoint(originX, g.areaBottom()));
        // The range is meant for this band; left set, it would still be in the store when
        // expressions elsewhere are evaluated.
        m_store->setPageRows(0, 0);
    }
}

// The row is reported even when no object lies under the point. The result then has an empty name
// and the type "datagrid", with the band filled in if one was hit.
GridObject DataGrid::objectAt(const QPoint &viewportPoint, long *row) const
{
    const GridGeometry::Hit hit = geometry().hitTest(viewportPoint);
    const QPoint inBand(toLayout(viewportPoint).x(), hit.inBand.y());
    if (row)
        *row = hit.row;
    if (hit.band.isEmpty())
        return {QString(), QStringLiteral("datagrid"), QString()};
    // Outside the rows a row is still needed to ask the painter, so the first visible one is used,
    // or 1 in an empty grid.
    const QString name = m_painter->objectAt(hit.band, inBand, hit.row > 0 ? hit.row : std::max(1L, geometry().firstVisibleRow()));
    if (name.isEmpty())
        return {QString(), QStringLiteral("datagrid"), hit.band};
    const int index = m_store->declaration().objectIndex(name);
    return index >= 0 ? objectFor(index) : GridObject{name, QStringLiteral("datagrid"), hit.band};
}

// Returns an empty rectangle for an unknown object or a detail row that does not exist;
// placeEditor hides the editor on that. The top stays 0 for the header. A row scrolled out of view
// still gets its rectangle, so callers must check that it is visible.
QRect DataGrid::objectRect(const QString &object, long row) const
{
    const LaidOutBand *band = nullptr;
    const LaidOutObject *o = m_painter->layout().object(object, &band);
    if (!o || !band)
        return QRect();
    const GridGeometry g = geometry();
    int top = 0;
    if (band->name == QLatin1String("detail")) {
        if (row < 1 || row > m_store->RowCount())
            return QRect();
        top = int(g.rowTop(row));
    } else if (band->name == QLatin1String("footer")) {
        top = g.areaBottom();
    } else if (band->name == QLatin1String("summary")) {
        top = int(g.summaryTop());
    }
    // left pane when the object shows there whole, else the scrolling right pane
    int x = o->rect.left() - m_split->leftScroll();
    // With a split of 200 and no left scroll, an object at 150 that is 80 wide would end at 230,
    // so it is placed in the right pane. The last viewport column serves as a point in that pane.
    if (m_split->width() == 0 || x < 0 || x + o->rect.width() > m_split->width())
        x = o->rect.left() - scrollX(viewport()->width() - 1);
    return QRect(QPoint(x, top + o->rect.top()), o->rect.size());
}

} // namespace rt
