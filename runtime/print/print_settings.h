#pragma once

#include <QMargins>
#include <QPageLayout>
#include <QString>

#include "runtime/print/page_range.h"

class QPrinter;

namespace rt {
class DataStore;
}

namespace rt::print {

// The print properties of a data store (datagrid.printer, datagrid.print.*), read once when a
// print or a preview starts.
struct PrintSettings
{
    QString printer;                 // empty: the printer the set-up dialog configures
    int copies = 1;
    int orientation = 0;             // 0 the printer's own, 1 landscape, 2 portrait
    int paperCode = 0;               // 0 the printer's own paper, else a legacy paper code
    PageRange range;
    PageInclusion inclusion = PageInclusion::All;
    bool collate = true;
    QMargins marginUnits{110, 96, 110, 96};   // left, top, right, bottom in layout units
    QString documentName;

    static PrintSettings of(const DataStore &store);

    // The page these settings give on a printer whose own page is `printerPage`: its paper
    // unless a paper code says otherwise, its orientation unless one is set, these margins.
    QPageLayout pageLayout(const QPageLayout &printerPage) const;

    // Sets the page (paper, orientation, margins) and document name on a printer. The printer
    // name is set only on a printer that prints to a device, never on one that writes a PDF.
    void applyTo(QPrinter &printer) const;
};

} // namespace rt::print
