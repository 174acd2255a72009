#include "runtime/print/print_job.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/print/print_settings.h"
#include "runtime/print/printed_pages.h"

namespace rt::print {

namespace {

// The order pages go out: each copy whole when collated, else every page's copies together.
std::vector<int> printingOrder(const std::vector<int> &pages, int copies, bool collate)
{
    std::vector<int> order;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            order.insert(order.end(), pages.begin(), pages.end());
    } else {
        for (const int page : pages)
            order.insert(order.end(), std::size_t(copies), page);
    }
    return order;
}

// The printer of the set-up dialog is shared by every grid: what one print sets on it (a
// landscape page, copies) must not become the "printer's own" setting of the next.
class PrinterStateGuard
{
public:
    explicit PrinterStateGuard(QPrinter &printer)
        : m_printer(printer), m_layout(printer.pageLayout()), m_copies(printer.copyCount()),
          m_collate(printer.collateCopies()), m_docName(printer.docName()) {}
    ~PrinterStateGuard()
    {
        m_printer.setPageLayout(m_layout);
        m_printer.setCopyCount(m_copies);
        m_printer.setCollateCopies(m_collate);
        m_printer.setDocName(m_docName);
    }
    PrinterStateGuard(const PrinterStateGuard &) = delete;
    PrinterStateGuard &operator=(const PrinterStateGuard &) = delete;

private:
    QPrinter &m_printer;
    const QPageLayout m_layout;
    const int m_copies;
    const bool m_collate;
    const QString m_docName;
};

// The PDF writer does not tell when its file could not be written whole (a full disk, a device
// that refuses data): the file is read back, and a whole PDF ends with its end-of-file marker.
bool pdfWrittenWhole(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    QFile written(printer.outputFileName());
    if (!written.open(QIODevice::ReadOnly) || written.size() < 64)
        return false;
    constexpr qint64 kTail = 32;
    if (!written.seek(written.size() - kTail))
        return false;
    return written.read(kTail).contains("%%EOF");
}

// A printer that writes PDF (all there is on a machine without a printer) with no file chosen
// has nowhere to write. A painter begun on it fails only after marking the printer active, and
// an active printer refuses every later change, the set-up's choice of a file included, so the
// print is refused before it touches the printer.
bool hasNowhereToWrite(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

} // namespace

int printDataStore(DataStore &store, QPrinter &printer)
{
    if (hasNowhereToWrite(printer))
        return -1;
    const PrinterStateGuard restoreAfterwards(printer);
    const PrintSettings settings = PrintSettings::of(store);
    settings.applyTo(printer);
    int copies = settings.copies;
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        printer.setCollateCopies(settings.collate);
        copies = 1;
    }

    const double scale = printer.resolution() / 96.0;
    const QSizeF area = printer.pageRect(QPrinter::DevicePixel).size() / scale;
    const PrintedPages pages(store, area.toSize());
    const std::vector<int> selected = settings.range.pagesOf(pages.count(), settings.inclusion);
    if (selected.empty())
        return -1;

    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    painter.scale(scale, scale);
    bool first = true;
    for (const int page : printingOrder(selected, copies, settings.collate)) {
        if (!first)
            printer.newPage();
        first = false;
        pages.paint(painter, page - 1);
    }
    return painter.end() && pdfWrittenWhole(printer) ? 1 : -1;
}

int printDataStore(DataStore &store)
{
    const QString name = PrintSettings::of(store).printer;
    if (name.isEmpty() || name == defaultPrinter().printerName())
        return printDataStore(store, defaultPrinter());
    QPrinter printer;
    printer.setPrinterName(name);
    return printDataStore(store, printer);
}

} // namespace rt::print
