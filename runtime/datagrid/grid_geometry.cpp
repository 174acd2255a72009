/*
 * Converts between row numbers and viewport pixels for one snapshot of band heights, row count,
 * viewport height and scroll position. Rows count from 1, so 0 means no row. Content coordinates
 * start at the first row's top, and adding the header height and subtracting the scroll gives
 * viewport y; hit testing runs the same sum backwards. Products of rows and heights are taken in
 * 64 bits because long lists exceed an int.
 */
#include "runtime/datagrid/grid_geometry.h"

#include <algorithm>

namespace rt {

GridGeometry::GridGeometry(const Bands &bands, long rowCount, int viewportHeight, int scrollY)
    : m_bands(bands), m_rowCount(rowCount), m_viewportHeight(viewportHeight), m_scrollY(scrollY)
{
}

int GridGeometry::areaBottom() const
{
    // In a viewport shorter than header plus footer, the maximum keeps the area's height at 0
    // instead of negative.
    return std::max(m_bands.header, m_viewportHeight - m_bands.footer);
}

qint64 GridGeometry::contentHeight() const
{
    return qint64(m_rowCount) * m_bands.detail + m_bands.summary;
}

int GridGeometry::maxScroll() const
{
    return int(std::max<qint64>(0, contentHeight() - areaHeight()));
}

long GridGeometry::firstVisibleRow() const
{
    if (m_rowCount == 0 || m_bands.detail <= 0)
        return 0;
    // With 20-pixel rows and a scroll of 45, 45 / 20 + 1 gives row 3, partly cut off. A result
    // past the last row means only the summary or empty space is in view.
    const long row = long(m_scrollY / m_bands.detail) + 1;
    return row <= m_rowCount ? row : 0;
}

long GridGeometry::lastVisibleRow() const
{
    const long first = firstVisibleRow();
    if (first == 0)
        return 0;
    // The area's last pixel, hence the -1: with 20-pixel rows, no scroll and a 100-pixel area, 99
    // / 20 + 1 is row 5, not 6.
    const qint64 bottom = qint64(m_scrollY) + areaHeight() - 1;
    return std::min<long>(m_rowCount, long(bottom / m_bands.detail) + 1);
}

qint64 GridGeometry::rowTop(long row) const
{
    return areaTop() + qint64(row - 1) * m_bands.detail - m_scrollY;
}

qint64 GridGeometry::summaryTop() const
{
    return areaTop() + qint64(m_rowCount) * m_bands.detail - m_scrollY;
}

int GridGeometry::scrollToShow(long row) const
{
    if (row < 1 || m_bands.detail <= 0)
        return m_scrollY;
    const qint64 top = qint64(row - 1) * m_bands.detail;
    qint64 scroll = m_scrollY;
    // A row above the view is aligned to its top, one below to its bottom. For row 8 of 20-pixel
    // rows in a 100-pixel area, 140 + 20 - 100 scrolls to 60.
    if (top < scroll)
        scroll = top;
    else if (top + m_bands.detail > scroll + areaHeight())
        scroll = top + m_bands.detail - areaHeight();
    return int(std::clamp<qint64>(scroll, 0, maxScroll()));
}

long GridGeometry::rowsPerPage() const
{
    return m_bands.detail > 0 ? std::max(1, areaHeight() / m_bands.detail) : 1;
}

GridGeometry::Hit GridGeometry::hitTest(const QPoint &p) const
{
    if (p.y() < areaTop())
        return {QStringLiteral("header"), 0, p};
    if (p.y() >= areaBottom())
        return {m_bands.footer > 0 ? QStringLiteral("footer") : QString(), 0, QPoint(p.x(), p.y() - areaBottom())};
    const qint64 y = qint64(p.y()) - areaTop() + m_scrollY;
    const qint64 rowsHeight = qint64(m_rowCount) * m_bands.detail;
    if (m_bands.detail > 0 && y < rowsHeight) {
        const long row = long(y / m_bands.detail) + 1;
        return {QStringLiteral("detail"), row, QPoint(p.x(), int(y - qint64(row - 1) * m_bands.detail))};
    }
    // With a detail height of 0 rowsHeight is 0 too, so the summary starts straight under the
    // header.
    if (y - rowsHeight < m_bands.summary)
        return {QStringLiteral("summary"), 0, QPoint(p.x(), int(y - rowsHeight))};
    return {QString(), 0, p};
}

} // namespace rt
