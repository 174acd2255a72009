/*
 * Turns the print properties of a data store into a page for a printer. PrintSettings::of() reads
 * each property through the two describe helpers, which give a default where the store has no
 * usable value. pageLayout() then lays paper, orientation and margins over the printer's own page,
 * and applyTo() sets that page and the document name on a QPrinter. Copies, range, inclusion and
 * collation are read here but not set by applyTo().
 */
#include "runtime/print/print_settings.h"

#include <QPrinter>

#include "runtime/datastore/datastore.h"
#include "runtime/window/layout_units.h"
#include "runtime/print/paper_sizes.h"

namespace rt::print {

namespace {

// The answers "?" and "!" count as no value, so callers have only the empty string to test for.
QString describeValue(const DataStore &store, const char *path)
{
    const QString v = store.Describe(QString::fromLatin1(path)).trimmed();
    return v == QLatin1String("?") || v == QLatin1String("!") ? QString() : v;
}

// An empty or non-numeric answer gives the fallback, while an explicit "0" is kept.
int describeNumber(const DataStore &store, const char *path, int fallback)
{
    bool ok = false;
    const int n = describeValue(store, path).toInt(&ok);
    return ok ? n : fallback;
}

// Points from layout units: 96 pixels to the inch, 72 points to the inch.
double pointsX(int units) { return units * kPixelsPerUnitX * 72.0 / 96.0; }
double pointsY(int units) { return units * kPixelsPerUnitY * 72.0 / 96.0; }

} // namespace

PrintSettings PrintSettings::of(const DataStore &store)
{
    PrintSettings s;
    s.printer = describeValue(store, "datagrid.printer");
    // A count of 0 or less becomes one copy.
    s.copies = std::max(1, describeNumber(store, "datagrid.print.copies", 1));
    s.orientation = describeNumber(store, "datagrid.print.orientation", 0);
    s.paperCode = describeNumber(store, "datagrid.print.paper.size", 0);
    // An unset property leaves the range in force. Text that does not parse as a range gives the
    // default PageRange.
    if (describeValue(store, "datagrid.print.page.rangeinforce") != QLatin1String("no"))
        s.range = PageRange::parse(describeValue(store, "datagrid.print.page.range")).value_or(PageRange());
    const int include = describeNumber(store, "datagrid.print.page.rangeinclude", 0);
    s.inclusion = include == 1 ? PageInclusion::Even : include == 2 ? PageInclusion::Odd : PageInclusion::All;
    s.collate = describeValue(store, "datagrid.print.collate").compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
    s.marginUnits = QMargins(describeNumber(store, "datagrid.print.margin.left", 110),
                             describeNumber(store, "datagrid.print.margin.top", 96),
                             describeNumber(store, "datagrid.print.margin.right", 110),
                             describeNumber(store, "datagrid.print.margin.bottom", 96));
    s.documentName = describeValue(store, "datagrid.print.documentname");
    if (s.documentName.isEmpty())
        s.documentName = store.dataObjectName();
    return s;
}

QPageLayout PrintSettings::pageLayout(const QPageLayout &printerPage) const
{
    QPageLayout page = printerPage;
    // The units come first because setMargins() below reads its numbers in the layout's current
    // units.
    page.setUnits(QPageLayout::Point);
    if (const auto size = pageSizeOfPaperCode(paperCode))
        page.setPageSize(*size);
    if (orientation == 1)
        page.setOrientation(QPageLayout::Landscape);
    else if (orientation == 2)
        page.setOrientation(QPageLayout::Portrait);
    // With the printer's minimum margins still in place, setMargins() could refuse narrower ones
    // and leave the old margins standing. applyTo() deals with a device that rejects the result.
    page.setMinimumMargins(QMarginsF());
    page.setMargins(QMarginsF(pointsX(marginUnits.left()), pointsY(marginUnits.top()),
                              pointsX(marginUnits.right()), pointsY(marginUnits.bottom())));
    return page;
}

void PrintSettings::applyTo(QPrinter &printer) const
{
    // a printer name would turn a PDF writer back into a device printer
    if (printer.outputFormat() == QPrinter::NativeFormat && !this->printer.isEmpty()
        && printer.printerName() != this->printer)
        printer.setPrinterName(this->printer);
    const QPageLayout page = pageLayout(printer.pageLayout());
    if (!printer.setPageLayout(page)) {
        // a device that cannot print that close to the edge keeps its own minimum margins
        printer.setPageSize(page.pageSize());
        printer.setPageOrientation(page.orientation());
        printer.setPageMargins(page.margins(), QPageLayout::Point);
    }
    printer.setDocName(documentName);
}

} // namespace rt::print
