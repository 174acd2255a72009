#pragma once

#include "runtime/datagrid/compiled_layout.h"

#include <QColor>
#include <QPoint>
#include <QString>

class QPainter;

namespace rt {

class DataStore;

// How one band is painted beyond what the layout itself says.
struct BandPaintOptions
{
    bool selected = false;      // the row is highlighted: selection colours, object backgrounds left out
    bool gridLines = false;     // cell lines of a grid presentation (header cells drawn as header sections)
    int rowWidth = 0;           // width the highlight and grid lines span; 0: the layout's width
    int skipObject = -1;        // index of an object an in-place editor covers: not painted
    bool printing = false;      // no widget look: buttons drawn flat
};

// Paints the bands of a data store's layout. The one place that turns a layout into pixels:
// the grid control paints its rows with it, printing paints its pages with it.
//
// Geometry is in pixels at 96 dots an inch (layout units converted once, fonts sized in pixels),
// relative to the band's top-left corner; a painter scaled by device dpi / 96 prints at the same
// size. Computed fields, expression-valued properties and display formats are evaluated for the
// row painted, when it is painted.
class LayoutPainter
{
public:
    // Pixels between a cell's left and right edges and its text.
    static constexpr int kTextPadding = 2;
    // Where a text object's text may be drawn inside its cell `rect`.
    static QRect textRoom(const LaidOutObject &object, const QRect &rect);

    explicit LayoutPainter(const DataStore &store);

    // The layout as of the store's last Modify (recompiled only when its properties changed).
    const CompiledLayout &layout() const;

    // Height of a band in pixels; 0 for a band the layout does not have.
    int bandHeight(const QString &band) const;
    // Width of the layout in pixels (right edge of its rightmost object).
    int width() const { return layout().width(); }

    // Paints band `band` for row `row` of the primary buffer with its top-left corner at `origin`.
    // Row 0 (or a row past the end) paints the band with no row values: a header band of an
    // empty grid. For page headers pass the page's first row; for footers with page aggregates
    // set the store's page rows (DataStore::setPageRows) first.
    void paintBand(QPainter &painter, const QString &band, long row, const QPoint &origin,
                   const BandPaintOptions &options = {}) const;

    // The visible object of `band` under `point` (relative to the band's origin) for row `row`,
    // topmost first; empty when there is none.
    QString objectAt(const QString &band, const QPoint &point, long row) const;

    // Whether the object shows in that row (its visible property, evaluated for the row).
    bool isVisible(const LaidOutObject &object, long row) const;

private:
    QString property(const LaidOutObject &object, const RowProperty &property, const QString &path, long row) const;
    void paintObject(QPainter &painter, const LaidOutObject &object, long row, const QPoint &origin,
                     const BandPaintOptions &options) const;
    void paintText(QPainter &painter, const LaidOutObject &object, const QRect &rect, const QString &text,
                   const QColor &color) const;
    void paintCheckBox(QPainter &painter, const LaidOutObject &object, const QRect &rect, long row,
                       const QColor &color) const;
    void paintBorder(QPainter &painter, const LaidOutObject &object, const QRect &rect) const;
    void paintGridLines(QPainter &painter, const LaidOutBand &band, const QPoint &origin, int width) const;

    const DataStore &m_store;
    mutable CompiledLayout m_layout;
    mutable quint64 m_layoutVersion = ~quint64(0);
};

} // namespace rt
