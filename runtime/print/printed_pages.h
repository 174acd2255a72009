#pragma once

#include <vector>

#include <QSize>

#include "runtime/datagrid/layout_painter.h"
#include "runtime/print/report_pages.h"

class QPainter;

namespace rt {
class DataStore;
}

namespace rt::print {

// A data store's layout laid out on pages of one printable size, and painted page by page: the
// pages that printing sends to the printer and that the preview shows.
class PrintedPages
{
public:
    // `printable`: the area inside the margins, in pixels at 96 dpi.
    PrintedPages(DataStore &store, const QSize &printable);

    int count() const { return int(m_pages.size()); }
    const ReportPage &page(int index) const { return m_pages[std::size_t(index)]; }
    QSize printableSize() const { return m_printable; }
    // The page (0-based) holding a row.
    int pageOfRow(long row) const { return rt::print::pageOfRow(m_pages, row); }

    // Paints page `index` with its printable area's top-left corner at the painter's origin, in
    // pixels at 96 dpi. "for page" aggregates cover the page's rows while it is painted.
    void paint(QPainter &painter, int index) const;

private:
    DataStore &m_store;
    LayoutPainter m_painter;
    QSize m_printable;
    std::vector<ReportPage> m_pages;
};

} // namespace rt::print
