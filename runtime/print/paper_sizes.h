#pragma once

#include <optional>

#include <QPageSize>
#include <QString>

namespace rt::print {

// The legacy paper-size codes (datagrid.print.paper.size): 0 is the printer's own paper, 1 to 41
// the Windows DMPAPER codes from Letter to German legal fanfold.

// The page size a code stands for; none for 0 (keep the printer's paper) and unknown codes.
std::optional<QPageSize> pageSizeOfPaperCode(int code);

// The name the print dialog shows for a code; "Desconocido!!??" for one outside 0 to 41.
QString paperName(int code);

} // namespace rt::print
