/*
 * Prints a sample report to PDF with printDataStore and reads the result back with the external
 * programs pdfinfo and pdftotext, which must be installed. The fixture fills a store; a test
 * changes its print settings with Modify, prints, and then checks page counts, paper size and the
 * waybill numbers found on each page. The last two tests need no store: they check the parsing of
 * page ranges and the table of paper codes directly.
 */
#include "runtime/print/print_job.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "runtime/datastore/datastore.h"
#include "runtime/print/page_range.h"
#include "runtime/print/paper_sizes.h"
#include "support/qt_printers.h"
#include "support/sample_report.h"

using namespace Qt::StringLiterals;

namespace {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // Also false when the program cannot be started. The failure is recorded but the function goes
    // on, so the caller gets whatever output there was, perhaps none.
    EXPECT_TRUE(tool.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The text of one page (1-based) of a PDF, laid out as printed.
QString pdfPageText(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    // The same number as first and last page limits the output to one page, and the final "-"
    // sends the text to standard output instead of a file.
    return runTool(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, n, u"-l"_s, n, pdf, u"-"_s});
}

QString pdfInfo(const QString &pdf, const QString &field)
{
    // The multiline option lets ^ and $ match at each line of the output, so "Pages" yields "2"
    // from its own line. A missing field yields an empty string, which pdfPages turns into 0.
    const QRegularExpression line(u"^"_s + field + u":\\s*(.*)$"_s, QRegularExpression::MultilineOption);
    return line.match(runTool(u"pdfinfo"_s, {pdf})).captured(1).trimmed();
}

int pdfPages(const QString &pdf)
{
    return pdfInfo(pdf, u"Pages"_s).toInt();
}

// The waybill numbers on a page, in printed order.
QList<int> waybillsOn(const QString &pageText)
{
    QList<int> numbers;
    static const QRegularExpression waybill(u"\\bG-(\\d+)\\b"_s);
    for (auto it = waybill.globalMatch(pageText); it.hasNext();)
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

int pageCountInFooter(const QString &pageText)
{
    static const QRegularExpression footer(u"Total Guías:\\s+(\\d+)"_s);
    const QRegularExpressionMatch m = footer.match(pageText);
    // -1 marks a page without the footer; it can never equal a number of waybills.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class ReportPrinting : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(intl::test::fillSampleReport(store)); }

    // Prints to a PDF file and answers its path.
    QString printToPdf(int expectedResult = 1)
    {
        // The counter gives each print of a test its own file, so a later print cannot be mistaken
        // for an earlier one.
        const QString path = dir.filePath(u"informe%1.pdf"_s.arg(++printed));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // A known starting point, A4 portrait, so that another paper or orientation in the PDF can
        // only come from the store.
        printer.setPageOrientation(QPageLayout::Portrait);
        EXPECT_EQ(rt::print::printDataStore(store, printer), expectedResult);
        return path;
    }

    rt::DataStore store;
    QTemporaryDir dir;
    int printed = 0;
};

TEST_F(ReportPrinting, RepeatsThePageHeaderWithTheFirstRowAndCountsEachPageInItsFooter)
{
    const QString pdf = printToPdf();
    ASSERT_EQ(pdfPages(pdf), 2);

    int total = 0;
    // Carries the row order across the page break: if page one ends with G-47, page two must begin
    // with G-48, with none lost or repeated.
    int expectedNext = 1;
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfPageText(pdf, page);
        const QList<int> waybills = waybillsOn(text);
        ASSERT_FALSE(waybills.isEmpty());
        EXPECT_EQ(waybills.first(), expectedNext);   // rows continue from the previous page
        expectedNext = waybills.last() + 1;
        // The page header shows the customer of the page's own first row, so the expected name is
        // looked up again for each page.
        EXPECT_TRUE(text.contains(intl::test::sampleCustomerOfRow(waybills.first()))) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Guías por cliente"_s));
        // The footer counts the rows of its page alone; the sum over both pages is compared with
        // the whole report below.
        EXPECT_EQ(pageCountInFooter(text), waybills.size());
        total += int(waybills.size());
    }
    EXPECT_EQ(total, intl::test::kSampleReportRows);
    // the summary after the last row, with the grand total of every row
    EXPECT_TRUE(pdfPageText(pdf, 2).contains(u"24.850,00"_s));
    // The summary belongs after the last row, so its label must not appear on page one.
    EXPECT_FALSE(pdfPageText(pdf, 1).contains(u"Importe total:"_s));
}

TEST_F(ReportPrinting, PrintsCopiesOrientationAndPaperFromTheStore)
{
    // One Modify call can carry several assignments separated by spaces.
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Copies = 2 DataGrid.Print.Orientation = 1 DataGrid.Print.Paper.Size = 8"_s), QString());
    const QString pdf = printToPdf();
    const int pagesPerCopy = 2;
    ASSERT_EQ(pdfPages(pdf), 2 * pagesPerCopy);
    // A3 landscape: 420 x 297 mm in points
    const QRegularExpressionMatch size = QRegularExpression(u"^([\\d.]+) x ([\\d.]+) pts"_s).match(pdfInfo(pdf, u"Page size"_s));
    ASSERT_TRUE(size.hasMatch());
    // A point is 1/72 inch: 420 / 25.4 * 72 is 1190.55 and 297 / 25.4 * 72 is 841.89. The wider
    // side comes first because the page is landscape.
    EXPECT_NEAR(size.captured(1).toDouble(), 1190.55, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 841.89, 1.0);
    // collated: the second copy starts again with page one
    EXPECT_EQ(waybillsOn(pdfPageText(pdf, 3)).value(0), 1);
}

TEST_F(ReportPrinting, LeavesThePrintersOwnSettingsForTheNextPrint)
{
    // One printer serves both prints, so a setting left behind by the first would show in the
    // second.
    QPrinter shared(QPrinter::HighResolution);
    shared.setOutputFormat(QPrinter::PdfFormat);
    shared.setPageSize(QPageSize(QPageSize::A4));
    shared.setPageOrientation(QPageLayout::Portrait);
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Orientation = 1 DataGrid.Print.Copies = 3"_s), QString());
    shared.setOutputFileName(dir.filePath(u"apaisado.pdf"_s));
    ASSERT_EQ(rt::print::printDataStore(store, shared), 1);

    // another grid that keeps the printer's orientation and copies prints portrait, once
    rt::DataStore other;
    ASSERT_TRUE(intl::test::fillSampleReport(other));
    const QString pdf = dir.filePath(u"vertical.pdf"_s);
    shared.setOutputFileName(pdf);
    ASSERT_EQ(rt::print::printDataStore(other, shared), 1);
    // Three copies left over from the first print would give 6 pages here instead of 2.
    EXPECT_EQ(pdfPages(pdf), 2);
    // A4 is 595 points wide in portrait; in landscape the size would begin with 841.
    EXPECT_TRUE(pdfInfo(pdf, u"Page size"_s).startsWith(u"595"_s)) << pdfInfo(pdf, u"Page size"_s).toStdString();
}

TEST_F(ReportPrinting, UncollatedCopiesKeepEachPagesCopiesTogether)
{
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Copies = 2 DataGrid.Print.Collate = No"_s), QString());
    const QString pdf = printToPdf();
    ASSERT_EQ(pdfPages(pdf), 4);
    // Uncollated, the sheets run 1, 1, 2, 2, so the second one starts at waybill 1 again. Collated
    // they would run 1, 2, 1, 2. A page without waybills gives 0 from value(0) and fails both
    // checks.
    EXPECT_EQ(waybillsOn(pdfPageText(pdf, 2)).value(0), 1);
    EXPECT_GT(waybillsOn(pdfPageText(pdf, 3)).value(0), 1);
}

TEST_F(ReportPrinting, PrintsOnlyThePagesOfTheRange)
{
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Page.Range = '2'"_s), QString());
    const QString pdf = printToPdf();
    ASSERT_EQ(pdfPages(pdf), 1);
    // The only page in the PDF is the report's second, so its first waybill is a later one than 1.
    EXPECT_GT(waybillsOn(pdfPageText(pdf, 1)).value(0), 1);

    // a range past the last page selects nothing: nothing is printed
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Page.Range = '5-9'"_s), QString());
    // printDataStore answers -1 when the range leaves no page to print.
    printToPdf(-1);
}

TEST_F(ReportPrinting, RefusesAnInvalidRangeAndKeepsTheOneInForce)
{
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Page.Range = '1'"_s), QString());
    // In turn: not a number, a span that runs backwards, a page below 1, an empty item, a span
    // without an end, and a separator that is not a comma.
    for (const QString &range : {u"a"_s, u"3-1"_s, u"0"_s, u"1,,2"_s, u"4-"_s, u"1;2"_s}) {
        SCOPED_TRACE(range.toStdString());
        EXPECT_FALSE(store.Modify(u"DataGrid.Print.Page.Range = '"_s + range + u"'"_s).isEmpty());
    }
    // A refused Modify must leave the earlier value untouched, both as described and as printed.
    EXPECT_EQ(store.Describe(u"DataGrid.Print.Page.Range"_s), u"1"_s);
    EXPECT_EQ(pdfPages(printToPdf()), 1);
}

TEST_F(ReportPrinting, EveryPageChosenAfterARangePrintsEveryPage)
{
    // the print dialog's "all pages" writes only the inclusion and leaves the range on the store
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Page.Range = '2'"_s), QString());
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Page.RangeInclude = 0"_s), QString());
    EXPECT_EQ(store.Describe(u"DataGrid.Print.Page.Range"_s), u"2"_s);
    EXPECT_EQ(pdfPages(printToPdf()), 2);

    // Writing the range again makes it count once more, even with the same text, although the
    // inclusion was set to 0 just before.
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Page.Range = '2'"_s), QString());
    EXPECT_EQ(pdfPages(printToPdf()), 1);
}

TEST_F(ReportPrinting, APdfThatCannotBeWrittenWholeIsReportedAsFailed)
{
    // An ordinary file named "archivo", so that a path going through it as if it were a folder
    // cannot be created.
    QFile blocker(dir.filePath(u"archivo"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"a full disk", u"/dev/full"_s},
        {"a folder that does not exist", dir.filePath(u"no_existe/informe.pdf"_s)},
        {"a folder under a file", dir.filePath(u"archivo/informe.pdf"_s)},
        {"a folder in place of the file", dir.path()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.path);
        EXPECT_EQ(rt::print::printDataStore(store, printer), -1);
    }
    // the same report on a writable place prints
    EXPECT_EQ(pdfPages(printToPdf()), 2);
}

TEST_F(ReportPrinting, DescribesThePrintSettings)
{
    EXPECT_EQ(store.Describe(u"DataGrid.Print.Collate"_s), u"yes"_s);
    // A word that is neither yes nor no is refused with a message.
    EXPECT_FALSE(store.Modify(u"DataGrid.Print.Collate = quizas"_s).isEmpty());
    EXPECT_EQ(store.Modify(u"DataGrid.Print.Collate = No"_s), QString());
    // Describe answers in lower case, whatever the case it was written in.
    EXPECT_EQ(store.Describe(u"DataGrid.Print.Collate"_s), u"no"_s);
}

TEST(PageRange, ParsesListsAndSpans)
{
    // An empty text is valid and means every page. Spaces around numbers, commas and dashes are
    // ignored, but each item must be a page or a single span with both ends.
    const struct {
        const char *text;
        bool valid;
        std::vector<int> pages;   // of ten pages
    } cases[] = {
        {"", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"1,3,5", true, {1, 3, 5}},
        {"4-9", true, {4, 5, 6, 7, 8, 9}},
        {" 2 , 7 - 8 ", true, {2, 7, 8}},
        {"5,1", true, {1, 5}},          // printed in page order, once each
        {"9-12", true, {9, 10}},        // pages past the end are not there to print
        {"3-1", false, {}},
        {"0", false, {}},
        {"1,", false, {}},
        {"-4", false, {}},
        {"1-2-3", false, {}},
        {"uno", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto range = rt::print::PageRange::parse(QString::fromLatin1(c.text));
        // Has to hold before the pages are compared: a refused text gives an empty optional, and
        // its row's list of pages is not looked at.
        ASSERT_EQ(range.has_value(), c.valid);
        if (range) {
            EXPECT_EQ(range->pagesOf(10), c.pages);
        }
    }
    const auto span = rt::print::PageRange::parse(u"2-7"_s);
    // Even and odd go by the page's own number, not by its place in the range: 2-7 gives 2, 4, 6,
    // whereas every second item would be 3, 5, 7.
    EXPECT_EQ(span->pagesOf(10, rt::print::PageInclusion::Even), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(span->pagesOf(10, rt::print::PageInclusion::Odd), (std::vector<int>{3, 5, 7}));
}

TEST(PaperSizes, MapsTheLegacyCodes)
{
    const struct {
        int code;
        QPageSize::PageSizeId id;
    } cases[] = {
        {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3}, {9, QPageSize::A4},
        {11, QPageSize::A5}, {20, QPageSize::Envelope10}, {27, QPageSize::EnvelopeDL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const auto size = rt::print::pageSizeOfPaperCode(c.code);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->id(), c.id);
    }
    // A code without a size answers an empty optional instead of some default paper.
    for (const int code : {0, 42, -1})
        EXPECT_FALSE(rt::print::pageSizeOfPaperCode(code).has_value()) << code;
    // a size Qt has no name for keeps its dimensions
    EXPECT_EQ(rt::print::pageSizeOfPaperCode(14)->size(QPageSize::Inch), QSizeF(8.5, 13));
    // Name and size are separate answers: code 0 has a name but no size, and code 42 has no size
    // and gets a fixed text as its name.
    EXPECT_EQ(rt::print::paperName(0), u"Default paper size for the printer"_s);
    EXPECT_EQ(rt::print::paperName(41), u"German Legal Fanfold 8 1/2 x 13 in"_s);
    EXPECT_EQ(rt::print::paperName(42), u"Desconocido!!??"_s);
}

} // namespace
