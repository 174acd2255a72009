#pragma once

#include <QString>

namespace rt {

class DataStore;

// The workbook kit: writes the rows a data store shows (filter and sort in force) to a new .xlsx
// workbook of one sheet. The first row holds the captions of the visible columns (their
// "{column}_t" texts); numbers and dates are written as typed cells, drop-down and code-table
// columns as the text they show. Returns 1, or -1 when the file cannot be written.
int uf_save_dw_as_excel(const DataStore &store, const QString &path);

} // namespace rt
