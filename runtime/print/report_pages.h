#pragma once

#include <vector>

#include <QString>

namespace rt {
class DataStore;
class LayoutPainter;
}

namespace rt::print {

// One band printed on a page: which band, for which row, where (pixels at 96 dpi from the top
// of the page's printable area).
struct PlacedBand
{
    QString band;    // "header", "detail", "header.1", "trailer.1", "summary", "footer"
    long row = 0;    // the row whose values the band shows; 0 for none
    int top = 0;
    int height = 0;
};

// A page of a printed or previewed layout: the rows whose detail lines it holds (none when
// lastRow < firstRow) and its bands in painting order.
struct ReportPage
{
    long firstRow = 0;
    long lastRow = -1;
    std::vector<PlacedBand> bands;

    bool holdsRows() const { return lastRow >= firstRow && firstRow >= 1; }
};

// Lays the rows a data store shows out on pages `pageHeight` pixels high, with the band heights
// the layout painter gives: the page header
// at the top of every page with the values of the page's first row, the footer at the bottom,
// between them group headers and trailers, one detail band per row, and the summary after the
// last row. A group declared with a new page starts each of its groups on a page of its own.
// There is always at least one page.
std::vector<ReportPage> paginate(const DataStore &store, const LayoutPainter &painter, int pageHeight);

// The page (0-based) that holds a row's detail band; the last page for a row past the end.
int pageOfRow(const std::vector<ReportPage> &pages, long row);

} // namespace rt::print
