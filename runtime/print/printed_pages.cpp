/*
 * Lays all rows of a data store out once, in the constructor, and then paints single pages on
 * demand. The page list is not rebuilt later, so changed rows need a new object.
 */
#include "runtime/print/printed_pages.h"

#include <QPainter>

#include "runtime/datastore/datastore.h"

namespace rt::print {

PrintedPages::PrintedPages(DataStore &store, const QSize &printable)
    : m_store(store), m_painter(store), m_printable(printable)
{
    // the pages are of the whole answer
    store.readAllRows();
    m_pages = paginate(store, m_painter, printable.height());
}

void PrintedPages::paint(QPainter &painter, int index) const
{
    const ReportPage &p = page(index);
    BandPaintOptions options;
    options.printing = true;
    options.gridLines = m_painter.layout().presentation() == Presentation::Grid;
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), m_printable));
    // Set before the first band, because the page header may hold page aggregates too.
    if (p.holdsRows())
        m_store.setPageRows(p.firstRow, p.lastRow);
    for (const PlacedBand &band : p.bands)
        m_painter.paintBand(painter, band.band, band.row, QPoint(0, band.top), options);
    m_store.setPageRows(0, 0);
    painter.restore();
}

} // namespace rt::print
