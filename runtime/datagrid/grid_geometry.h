#pragma once

#include <QPoint>
#include <QString>

namespace rt {

// Where the bands of a grid control sit in its viewport: the header at the top and the footer
// at the bottom stay put, the detail rows and the summary after them scroll. Rows all have the
// detail band's height, so finding a row is arithmetic: a million rows cost what ten do.
class GridGeometry
{
public:
    struct Bands
    {
        int header = 0;
        int detail = 0;
        int summary = 0;
        int footer = 0;
    };

    // What lies under a point of the viewport.
    struct Hit
    {
        QString band;        // "header", "detail", "summary", "footer", or empty space
        long row = 0;        // detail row, 0 elsewhere
        QPoint inBand;       // the point relative to the band's top-left corner (unscrolled x)
    };

    GridGeometry() = default;
    GridGeometry(const Bands &bands, long rowCount, int viewportHeight, int scrollY);

    int areaTop() const { return m_bands.header; }
    int areaBottom() const;                        // the footer's top
    int areaHeight() const { return areaBottom() - areaTop(); }
    // Pixels of rows and summary: what the vertical scroll bar covers.
    qint64 contentHeight() const;
    int maxScroll() const;

    long firstVisibleRow() const;                  // 0 when no row shows
    long lastVisibleRow() const;
    // The viewport y of a row's top (may lie outside the viewport).
    qint64 rowTop(long row) const;
    qint64 summaryTop() const;
    // Scroll position that shows `row` whole, moving as little as possible.
    int scrollToShow(long row) const;
    // Rows that fit whole in the detail area (at least 1).
    long rowsPerPage() const;

    Hit hitTest(const QPoint &viewportPoint) const;

private:
    Bands m_bands;
    long m_rowCount = 0;
    int m_viewportHeight = 0;
    int m_scrollY = 0;
};

} // namespace rt
