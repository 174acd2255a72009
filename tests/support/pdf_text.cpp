/*
 * Runs the command line tools pdfinfo, pdftotext and unzip and picks facts out of their standard
 * output, so these must be on the PATH of the test machine.
 */
#include "support/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace intl::test {

namespace {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // A tool that can't start or takes over 30 seconds fails the test, but the caller still goes
    // on with whatever output there is.
    EXPECT_TRUE(tool.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString pdfInfo(const QString &pdf, const QString &field)
{
    // Multiline mode lets ^ and $ match at each line, so one field is taken from the whole report.
    const QRegularExpression line(u"^"_s + field + u":\\s*(.*)$"_s, QRegularExpression::MultilineOption);
    return line.match(runTool(u"pdfinfo"_s, {pdf})).captured(1).trimmed();
}

} // namespace

int pdfPages(const QString &pdf)
{
    return pdfInfo(pdf, u"Pages"_s).toInt();
}

QString pdfPageText(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    return runTool(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, n, u"-l"_s, n, pdf, u"-"_s});
}

bool pdfIsLandscape(const QString &pdf)
{
    const QRegularExpressionMatch size =
        QRegularExpression(u"^([\\d.]+) x ([\\d.]+) pts"_s).match(pdfInfo(pdf, u"Page size"_s));
    EXPECT_TRUE(size.hasMatch()) << pdf.toStdString();
    // A size of 842 x 595 pts is landscape; a square page is not.
    return size.captured(1).toDouble() > size.captured(2).toDouble();
}

QStringList workbookTexts(const QString &path)
{
    const QString sheet = runTool(u"unzip"_s, {u"-p"_s, path, u"xl/worksheets/sheet1.xml"_s});
    const QString shared = runTool(u"unzip"_s, {u"-p"_s, path, u"xl/sharedStrings.xml"_s});
    QStringList texts;
    static const QRegularExpression text(u"<(?:t|v)[^>]*>([^<]*)</(?:t|v)>"_s);
    // Shared strings come first, then the sheet's values, where a cell using a shared string holds
    // its index and not its text.
    for (const QString &xml : {shared, sheet})
        for (auto it = text.globalMatch(xml); it.hasNext();)
            texts.append(it.next().captured(1));
    return texts;
}

} // namespace intl::test
