#pragma once

#include <QString>
#include <QStringList>

namespace intl::test {

// What a printed PDF and an exported workbook hold, read back with the system's own tools
// (pdfinfo, pdftotext, unzip), as a user opening the files would see them.
int pdfPages(const QString &pdf);
QString pdfPageText(const QString &pdf, int page);
bool pdfIsLandscape(const QString &pdf);
// The first sheet's cell texts (inline and shared strings) and numbers, in document order.
QStringList workbookTexts(const QString &path);

} // namespace intl::test
