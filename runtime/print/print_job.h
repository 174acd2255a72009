#pragma once

class QPrinter;

namespace rt {
class DataStore;
}

namespace rt::print {

// Prints a data store's layout with its print settings: paper, orientation, margins, the page
// range and which of its pages (all, even, odd), copies collated or not. Printers that cannot
// make copies themselves (a PDF writer) get each copy's pages. 1 when printed; -1 when the
// printer cannot be opened or has nowhere to write (a PDF writer with no file chosen), the range
// selects no page or a PDF file was not written whole. A failed print leaves the printer as
// usable as before.
int printDataStore(DataStore &store, QPrinter &printer);

// The same on the printer the store names (datagrid.printer), else on the printer of the
// set-up dialog.
int printDataStore(DataStore &store);

} // namespace rt::print
