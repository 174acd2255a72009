/*
 * Drives the print and export dialog by its controls, lets it write real PDF files and workbooks,
 * and reads those back to judge the result. The fixture opens a window with a filled grid and
 * points the shared default printer at a PDF file; a test then scripts the steps inside the dialog
 * and the answers to its message boxes, and run() opens it. Opening is modal, so output name,
 * steps and answers must be in place before run(). The default printer, the working folder and
 * globals::vg_folder are process-wide state that tests change, which is why set-up and tear-down
 * handle them for every test.
 */
#include "grid/register.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/dialogs.h"
#include "runtime/print/print_preview.h"
#include "runtime/window/system_error.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"

#include "runtime/transaction_paths.h"
#include "support/database.h"
#include "support/dialog_script.h"
#include "support/screenshots.h"
#include "support/pdf_text.h"
#include "support/window_driver.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using intl::test::DialogScript;
using intl::test::pdfPages;
using intl::test::pdfPageText;
using intl::test::workbookTexts;
using intl::test::WindowDriver;

namespace {

constexpr long kCountries = 35;   // countries of the demo data

// Countries by name, two columns under a header, tall rows so the list takes several pages.
void registerCountryReport()
{
    rt::DataObjectBuilder b(u"t_impresion_paises"_s, rt::Presentation::Grid);
    // The fixed order makes pages comparable between two prints and puts Argentina on the first
    // page, which a later test looks for.
    b.select(u"SELECT pais, descripcion FROM paises ORDER BY descripcion"_s);
    b.band(u"header"_s, 120).band(u"detail"_s, 200);
    b.column(u"pais"_s, u"char(5)"_s).label(u"País"_s, 20, 20, 300, 80).at(20, 20, 300, 80);
    b.column(u"descripcion"_s, u"char(150)"_s).label(u"Descripción"_s, 340, 20, 1200, 80).at(340, 20, 1200, 80);
    // Paper 9 is the one the dialog shows as "A4 210 x 297 mm" in the first settings case below.
    b.property(u"print.paper.size"_s, u"9"_s);
    rt::registerDataObject(b.build());
}

// Records what the export asks the save-file dialog, and lets the script answer.
class SaveRequestRecorder final : public rt::InteractionSeam
{
public:
    // Puts itself in front of whatever seam was installed and remembers that one. The script must
    // be created first, because calls are passed on to it for as long as the recorder is
    // installed.
    explicit SaveRequestRecorder(DialogScript &script) : m_script(script), m_previous(rt::installInteractionSeam(this)) {}
    // Puts the previous seam back. As a local declared after the script, the recorder is destroyed
    // before it, so no call reaches a script that is gone.
    ~SaveRequestRecorder() override { rt::installInteractionSeam(m_previous); }
    // A copy would restore the previous seam a second time, while the installed pointer still
    // named the original object.
    SaveRequestRecorder(const SaveRequestRecorder &) = delete;
    SaveRequestRecorder &operator=(const SaveRequestRecorder &) = delete;

    std::vector<rt::SaveFileRequest> requests;

    // Everything except the save request passes straight through to the script.
    int messageBox(const rt::MessageBoxRequest &request) override { return m_script.messageBox(request); }
    rt::ResponsePlan responseWindow(const QString &className, const rt::WindowParm &parm) override
    {
        return m_script.responseWindow(className, parm);
    }
    rt::SaveFileResult saveFile(const rt::SaveFileRequest &request) override
    {
        // Recorded before the script answers, so the request is kept whatever the answer is.
        requests.push_back(request);
        return m_script.saveFile(request);
    }
    int printSetup() override { return m_script.printSetup(); }

private:
    DialogScript &m_script;
    // Declared last and therefore initialised last: by the time the constructor installs the seam,
    // requests and m_script are ready for use.
    rt::InteractionSeam *m_previous;
};

// Gives each test its own connection, temporary folder, window and filled grid. The database and
// the registered data objects are shared by the whole suite.
class PrintDialogTest : public intl::test::DatabaseSuite
{
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite. The registrations have to come before SetUp, which names the
        // data object when it fills the grid.
        openDatabase(u"intl_demo_template"_s);
        registerGrid();
        registerCountryReport();
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        ASSERT_TRUE(dir.isValid());
        transaction_test::configureAdmin(tx, transaction_test::Path::Native, database().name());
        ASSERT_EQ(tx.connect(), 0) << tx.sqlerrtext().toStdString();

        ASSERT_TRUE(QDir(dir.path()).mkpath(u"app"_s));
        // Remembered before the folder changes, so that TearDown can return to it.
        m_savedFolder = QDir::currentPath();
        // Kept with a trailing slash, which QDir::currentPath does not give; the export tests add
        // one before they compare.
        globals::vg_folder = dir.filePath(u"app"_s) + QLatin1Char('/');
        QDir::setCurrent(globals::vg_folder);

        opener = std::make_unique<rt::Window>();
        opener->resize(700, 400);
        grid = new rt::DataGrid(opener.get());
        grid->setObjectName(u"dw_1"_s);
        grid->setGeometry(0, 0, 700, 400);
        ASSERT_EQ(grid->setDataObject(u"t_impresion_paises"_s), 1);
        // Retrieve reads through this transaction, so it is bound first. The row count then
        // confirms that the demo data is what the page checks assume.
        grid->SetTransObject(&tx);
        ASSERT_EQ(grid->Retrieve(), kCountries);
        opener->show();

        // every print goes to a PDF file of its own, on A4 paper the printer holds upright
        QPrinter &printer = rt::defaultPrinter();
        // Set again for every test, because the printer is one shared object and the tests in
        // between change its settings.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    void TearDown() override
    {
        // The order matters: open windows close first, then the opener goes and takes the grid
        // with it, pending events are worked off, and last the connection that the grid used is
        // closed.
        rt::WindowRegistry::closeAll();
        opener.reset();
        WindowDriver::settle();
        tx.disconnect();
        // Leaves the temporary folder before the fixture's members are destroyed and the folder is
        // deleted.
        QDir::setCurrent(m_savedFolder);
        globals::vg_folder.clear();
    }

    // The file the next print writes.
    QString nextPdf()
    {
        // The counter rises before it is used, so the names run impresion1.pdf, impresion2.pdf and
        // so on. As no name repeats within a test, a file that exists can only come from the print
        // that was just made.
        const QString path = dir.filePath(u"impresion%1.pdf"_s.arg(++m_prints));
        rt::defaultPrinter().setOutputFileName(path);
        return path;
    }

    // Opens the dialog on the grid and hands it to `drive` while it is open.
    void openDialog(DialogScript &script, const std::function<void(WindowDriver &)> &drive)
    {
        // Captures a copy: the steps run later, inside run(), when the temporary function passed
        // by the caller no longer exists.
        script.driveResponse(u"w_impresion"_s, [drive](rt::Window *dialog) {
            WindowDriver driver(dialog);
            drive(driver);
        });
    }
    void run()
    {
        // Blocks until the dialog has closed. The grid goes along as the object parameter, and the
        // dialog reads and changes its print settings.
        rt::WindowRegistry::openResponse(u"w_impresion"_s, opener.get(), rt::WindowParm::fromObject(grid));
    }

    // Prints every page with the settings the grid holds and answers the file.
    QString printEverything()
    {
        // The file name is set before the dialog opens, because the print happens while run() is
        // still executing.
        const QString pdf = nextPdf();
        DialogScript script;
        openDialog(script, [](WindowDriver &d) { d.click(u"cb_1"_s); });
        run();
        return pdf;
    }

    QString describe(const QString &path) const { return grid->Describe(path); }

    QTemporaryDir dir;
    // Must stay connected as long as the grid may use it, so TearDown disconnects it after the
    // window is gone.
    rt::Transaction tx;
    std::unique_ptr<rt::Window> opener;
    // Owned by opener as its child; not to be deleted here, and dangling once opener is reset.
    rt::DataGrid *grid = nullptr;

private:
    QString m_savedFolder;
    int m_prints = 0;
};

// A name that matches no radio button answers false, just like a button that is not chosen.
bool checked(WindowDriver &d, const char *name)
{
    auto *button = d.control<QRadioButton>(QString::fromLatin1(name));
    return button && button->isChecked();
}

TEST_F(PrintDialogTest, ShowsTheGridsSettingsAndLeavesItInPreview)
{
    // The settings add up, since one grid serves all cases. The last case changes nothing but the
    // paper and still expects rb_5 and one copy, left over from the case before it. Orientation 0,
    // 1 and 2 select rb_3, rb_4 and rb_5.
    const struct
    {
        const char *modify;
        const char *orientationButton;
        const char *copies;
        const char *paper;
    } cases[] = {
        {"", "rb_3", "1", "A4 210 x 297 mm"},
        {"DataGrid.Print.Orientation = 1 DataGrid.Print.Copies = 3 DataGrid.Print.Paper.Size = 0", "rb_4", "3",
         "Default paper size for the printer"},
        // no positive number of copies shows one
        {"DataGrid.Print.Orientation = 2 DataGrid.Print.Copies = 0 DataGrid.Print.Paper.Size = 41", "rb_5", "1",
         "German Legal Fanfold 8 1/2 x 13 in"},
        {"DataGrid.Print.Paper.Size = 42", "rb_5", "1", "Desconocido!!??"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modify);
        // Modify answers an empty string on success and an error text otherwise; the empty first
        // case checks the untouched defaults.
        ASSERT_EQ(grid->Modify(QString::fromLatin1(c.modify)), QString());
        DialogScript script;
        openDialog(script, [&c](WindowDriver &d) {
            EXPECT_EQ(d.window()->windowTitle(), u"Impresion"_s);
            for (const char *button : {"rb_3", "rb_4", "rb_5"})
                EXPECT_EQ(checked(d, button), qstrcmp(button, c.orientationButton) == 0) << button;
            EXPECT_EQ(d.text(u"em_4"_s), QString::fromLatin1(c.copies));
            EXPECT_EQ(d.text(u"em_3"_s), QString::fromLatin1(c.paper));
            // the pages group always starts at every page, the range empty and closed
            EXPECT_TRUE(checked(d, "rb_1"));
            EXPECT_FALSE(d.control(u"em_2"_s)->isEnabled());
            EXPECT_EQ(d.text(u"em_2"_s), QString());
            d.click(u"cb_2"_s);
        });
        run();
        // Checked after the dialog has closed: the preview must outlast it even though nothing was
        // printed.
        EXPECT_EQ(describe(u"DataGrid.Print.Preview"_s), u"yes"_s);
        const auto *preview = grid->findChild<rt::print::PrintPreview *>();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isVisible());
    }
}

TEST_F(PrintDialogTest, PrintsTheChosenCopiesInTheChosenOrientation)
{
    const QString upright = printEverything();
    const int uprightPages = pdfPages(upright);
    // With a single page the comparison of rows per page below would have nothing to show.
    ASSERT_GE(uprightPages, 2);
    EXPECT_FALSE(intl::test::pdfIsLandscape(upright));

    const QString pdf = nextPdf();
    DialogScript script;
    openDialog(script, [](WindowDriver &d) {
        d.type(u"em_4"_s, u"2"_s);
        d.click(u"rb_4"_s);
        d.click(u"cb_1"_s);
    });
    run();
    EXPECT_EQ(rt::WindowRegistry::find(u"w_impresion"_s), nullptr);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(intl::test::pdfIsLandscape(pdf));
    // lying pages hold fewer rows: more pages per copy, and two copies of them
    const int pages = pdfPages(pdf);
    // Two copies of n pages make 2n, so the total must be even; half of it is compared with the
    // upright print.
    EXPECT_EQ(pages % 2, 0);
    EXPECT_GT(pages / 2, uprightPages);
    // Shows that the copies come one after the other and not page by page. With 10 pages in total,
    // page 6 is the first page of the second copy and must read like page 1.
    EXPECT_EQ(pdfPageText(pdf, 1), pdfPageText(pdf, pages / 2 + 1));
    // the choices stay on the grid, and the next opening shows them
    EXPECT_EQ(describe(u"DataGrid.Print.Copies"_s), u"2"_s);
    EXPECT_EQ(describe(u"DataGrid.Print.Orientation"_s), u"1"_s);
    DialogScript again;
    openDialog(again, [](WindowDriver &d) {
        EXPECT_EQ(d.text(u"em_4"_s), u"2"_s);
        EXPECT_TRUE(checked(d, "rb_4"));
        d.click(u"cb_2"_s);
    });
    run();
}

TEST_F(PrintDialogTest, PrintsOnlyTheTypedPagesAndEnterPrintsAsTheButtonDoes)
{
    const QString everything = printEverything();
    ASSERT_GE(pdfPages(everything), 2);

    const QString pdf = nextPdf();
    DialogScript script;
    openDialog(script, [](WindowDriver &d) {
        d.click(u"rb_2"_s);
        EXPECT_TRUE(d.control(u"em_2"_s)->isEnabled());
        d.type(u"em_2"_s, u"2"_s);
        // Sent to the dialog without clicking a button, so printing depends on Enter reaching the
        // same action as cb_1.
        d.press(rt::vk::Enter);
    });
    run();
    EXPECT_EQ(rt::WindowRegistry::find(u"w_impresion"_s), nullptr);
    ASSERT_EQ(pdfPages(pdf), 1);
    // One page alone could be the wrong one, so its text is compared with page 2 of the full
    // print.
    EXPECT_EQ(pdfPageText(pdf, 1), pdfPageText(everything, 2));
}

TEST_F(PrintDialogTest, EveryPageAfterAnEarlierRange)
{
    const QString everything = printEverything();
    const int allPages = pdfPages(everything);
    ASSERT_GE(allPages, 2);

    const QString ranged = nextPdf();
    {
        // The block ends this script before printEverything creates its own.
        DialogScript script;
        openDialog(script, [](WindowDriver &d) {
            d.click(u"rb_2"_s);
            d.type(u"em_2"_s, u"1"_s);
            d.click(u"cb_1"_s);
        });
        run();
    }
    ASSERT_EQ(pdfPages(ranged), 1);

    const QString again = printEverything();
    // Describe answers "?" for a property without a value: the earlier range was removed from the
    // grid and not merely ignored.
    EXPECT_EQ(describe(u"DataGrid.Print.Page.Range"_s), u"?"_s);
    EXPECT_EQ(pdfPages(again), allPages);
    // The last page is the one to compare, as the earlier range stopped at page 1.
    EXPECT_EQ(pdfPageText(again, allPages), pdfPageText(everything, allPages));
}

TEST_F(PrintDialogTest, RefusedRangeIsReportedAndNothingIsPrinted)
{
    // A reversed range, a letter, and a text with a quote. If that quote ended the value, the rest
    // would be read as a second setting and copies would become 7; the check for "1" below rules
    // that out.
    const char *const ranges[] = {
        "3-1",
        "a",
        // a quote typed into the range stays part of the range: it cannot set other properties
        "1' print.copies='7",
    };
    for (const char *range : ranges) {
        SCOPED_TRACE(range);
        const QString pdf = nextPdf();
        DialogScript script;
        openDialog(script, [range](WindowDriver &d) {
            // Orientation and copies are changed along with the bad range, to show that a refusal
            // discards them too and does not apply half of the choices.
            d.click(u"rb_5"_s);
            d.type(u"em_4"_s, u"4"_s);
            d.click(u"rb_2"_s);
            d.type(u"em_2"_s, QString::fromLatin1(range));
            d.click(u"cb_1"_s);
        });
        script.expectMessage(u"Error de Impresion"_s, u"El Rango Especificado No es Válido"_s);
        run();
        script.verify();
        EXPECT_EQ(rt::WindowRegistry::find(u"w_impresion"_s), nullptr);
        // The name is new in every round, so no file here means that this attempt printed nothing.
        EXPECT_FALSE(QFile::exists(pdf));
        // orientation and copies are left as the grid had them
        EXPECT_EQ(describe(u"DataGrid.Print.Copies"_s), u"1"_s);
        EXPECT_EQ(describe(u"DataGrid.Print.Orientation"_s), u"0"_s);
    }
}

TEST_F(PrintDialogTest, PrintThatProducesNoPageIsReported)
{
    const QString pdf = nextPdf();
    DialogScript script;
    openDialog(script, [](WindowDriver &d) {
        d.click(u"rb_2"_s);
        // A well-formed range beyond the end: with 35 countries, even one row per page would not
        // reach page 40. It is therefore accepted and fails later, with a different message from a
        // refused range.
        d.type(u"em_2"_s, u"40"_s);
        d.click(u"cb_1"_s);
    });
    script.expectMessage(u"Error de Impresion"_s, u"No se pudo imprimir."_s);
    run();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintDialogTest, EscapeAndCancelCloseWithoutPrinting)
{
    // Both ways out must behave alike: Escape pressed inside an edit field, and the cancel button.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Esc" : "Cancelar");
        const QString pdf = nextPdf();
        DialogScript script;
        openDialog(script, [byKey](WindowDriver &d) {
            if (byKey)
                d.pressIn(u"em_4"_s, rt::vk::Escape);
            else
                d.click(u"cb_2"_s);
        });
        run();
        EXPECT_EQ(rt::WindowRegistry::find(u"w_impresion"_s), nullptr);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(PrintDialogTest, PropertiesOpenThePrinterSetUpAndKeepTheDialogOpen)
{
    DialogScript script;
    openDialog(script, [](WindowDriver &d) {
        d.click(u"cb_3"_s);
        // Checked between the two clicks, since the set-up has returned by then and the dialog
        // must still be usable.
        EXPECT_TRUE(d.window()->isOpen());
        d.click(u"cb_2"_s);
    });
    // Queued after the steps are registered but before run(), which is when the click on cb_3 asks
    // for it.
    script.expectPrintSetup(-1);
    run();
}

// A print that fails must leave the shared printer as it was: the user's next step, choosing
// "print to file" in Propiedades, has to take and the print after it write the PDF.
TEST_F(PrintDialogTest, AfterAFailedPrintTheFileChosenInPropertiesIsPrinted)
{
    // a folder that cannot exist: its parent is a file
    QFile blocker(dir.filePath(u"archivo"_s));
    // Opening for writing creates the file. Using a file as a folder fails for any user, which
    // missing permissions would not guarantee.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const struct
    {
        const char *failure;
        // Empty in the first case, a path below the blocking file in the second. Neither can be
        // written, but they fail for different reasons.
        QString outputFile;   // what the printer writes to before the set-up; empty: nothing chosen
    } cases[] = {
        // a machine without a printer: the printer writes PDF and no file has been chosen yet
        {"no printer and no file", QString()},
        {"a file that cannot be written", dir.filePath(u"archivo/paises.pdf"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        QPrinter &printer = rt::defaultPrinter();
        printer.setPrinterName(QString());
        printer.setOutputFormat(QPrinter::PdfFormat);
        // set on the writer itself: through the printer an empty name would go to an installed printer
        printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, c.outputFile);
        {
            // Limits the first script to the failing print; the second one below then starts with
            // its own expectations.
            DialogScript script;
            openDialog(script, [](WindowDriver &d) { d.click(u"cb_1"_s); });
            script.expectMessage(u"Error de Impresion"_s, u"No se pudo imprimir."_s);
            run();
        }

        // Propiedades: "Imprimir a archivo (PDF)" with a file name, as the set-up dialog applies it
        const QString chosen = dir.filePath(u"elegido_%1.pdf"_s.arg(c.outputFile.isEmpty() ? 1 : 2));
        DialogScript script;
        // Set-up and print happen within one opening of the dialog, so the print has to use the
        // printer as the set-up has just left it.
        openDialog(script, [](WindowDriver &d) {
            d.click(u"cb_3"_s);
            d.click(u"cb_1"_s);
        });
        script.expectPrintSetup([chosen](QPrinter &setUp) {
            setUp.setPrinterName(QString());
            setUp.setOutputFormat(QPrinter::PdfFormat);
            setUp.setOutputFileName(chosen);
        });
        run();
        script.verify();
        // The name must still be the chosen one after the print; restoring the name from before
        // the failure would lose the user's choice.
        EXPECT_EQ(printer.outputFileName(), chosen);
        ASSERT_TRUE(QFile::exists(chosen));
        // The rows are sorted by name, so Argentina belongs on the first page. Finding it shows
        // that the file holds the report and is not an empty document.
        EXPECT_TRUE(pdfPageText(chosen, 1).contains(u"Argentina"_s)) << pdfPageText(chosen, 1).toStdString();
    }
}

TEST_F(PrintDialogTest, ExportsTheRowsToAWorkbookAndRestoresTheWorkingFolder)
{
    const QString path = dir.filePath(u"paises.xlsx"_s);
    DialogScript script;
    // Created after the script, in front of which it places itself.
    SaveRequestRecorder recorder(script);
    openDialog(script, [](WindowDriver &d) {
        QDir::setCurrent(QDir::tempPath());   // as a save dialog that browsed elsewhere
        d.click(u"cb_4"_s);
    });
    // The leading 1 means that a file was chosen; the cancelled case further down answers 0. The
    // full path and the bare file name follow.
    script.expectSaveFile({1, path, u"paises.xlsx"_s}, u"Exportar a Excel"_s);
    run();
    script.verify();

    EXPECT_EQ(rt::WindowRegistry::find(u"w_impresion"_s), nullptr);
    // The steps moved the working folder away before exporting, so equality shows that the dialog
    // brought it back to globals::vg_folder.
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), globals::vg_folder);
    ASSERT_EQ(recorder.requests.size(), 1u);
    const rt::SaveFileRequest &asked = recorder.requests.front();
    EXPECT_EQ(asked.extension, u"xlsx"_s);
    // Descriptions and patterns alternate, separated by commas: two pairs here.
    EXPECT_EQ(asked.filter, u"Archivos de Microsoft Excel (*.xlsx),*.xlsx,Todos los archivos (*.*),*.*"_s);
    // the dialog shows each pattern once
    EXPECT_EQ(rt::qtFileFilter(asked.filter), u"Archivos de Microsoft Excel (*.xlsx);;Todos los archivos (*.*)"_s);
    EXPECT_EQ(asked.flags, 32770);

    ASSERT_TRUE(QFile::exists(path));
    const QStringList texts = workbookTexts(path);
    // Captions and data are both looked for, and the accented words show that the text survives
    // being written to the workbook.
    for (const QString &expected : {u"País"_s, u"Descripción"_s, u"Argentina"_s, u"Emiratos Árabes Unidos"_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join(u", "_s).toStdString();
}

TEST_F(PrintDialogTest, FailedExportIsReported)
{
    // a folder that cannot exist: its parent is a file
    QFile blocker(dir.filePath(u"archivo"_s));
    // The same device as in the failed print: an ordinary file takes the place of the folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(u"archivo/paises.xlsx"_s);

    DialogScript script;
    openDialog(script, [](WindowDriver &d) { d.click(u"cb_4"_s); });
    script.expectSaveFile({1, path, u"paises.xlsx"_s}, u"Exportar a Excel"_s);
    // The message names the full path, so the user can see which file failed.
    script.expectMessage(u"Exportar a Excel"_s, u"No se pudo exportar a Excel el archivo "_s + path + u"."_s);
    run();
    // The dialog closes after a failed export too, as it does after a successful one.
    EXPECT_EQ(rt::WindowRegistry::find(u"w_impresion"_s), nullptr);
}

TEST_F(PrintDialogTest, CancelledSaveDialogWritesNothingAndCloses)
{
    DialogScript script;
    openDialog(script, [](WindowDriver &d) {
        QDir::setCurrent(QDir::tempPath());
        d.click(u"cb_4"_s);
    });
    // A result of 0 with empty names stands for a cancelled save dialog. No message is queued, as
    // cancelling is not a failure.
    script.expectSaveFile({0, QString(), QString()}, u"Exportar a Excel"_s);
    run();
    EXPECT_EQ(rt::WindowRegistry::find(u"w_impresion"_s), nullptr);
    // The working folder must come back on this path as well, not only after a completed export.
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), globals::vg_folder);
    EXPECT_TRUE(QDir(dir.path()).entryList({u"*.xlsx"_s}).isEmpty());
}

TEST_F(PrintDialogTest, OpenedWithoutAGridIsANullReference)
{
    std::vector<rt::ErrorRecord> errors;
    // The hook collects errors into a local vector by reference, so it has to be removed before
    // this test returns.
    rt::setSystemErrorHook([&errors](const rt::ErrorRecord &record) { errors.push_back(record); });
    DialogScript script;
    script.driveResponse(u"w_impresion"_s, [](rt::Window *dialog) { dialog->closeWindow(); });
    // Opened without the object parameter, so the dialog finds no grid to read its settings from.
    rt::WindowRegistry::openResponse(u"w_impresion"_s, opener.get());
    rt::setSystemErrorHook(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // A single error with number 2 is expected, reported under the name of the window in which it
    // arose.
    EXPECT_EQ(errors.front().number, 2);
    EXPECT_EQ(errors.front().windowMenu, u"w_impresion"_s);
}

} // namespace

// A picture of the dialog for the documentation, taken when INTL_SCREENSHOT_DIR names a folder
// (run under Xvfb with the xcb platform); skipped otherwise. Not a check. One command line:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_grid --gtest_filter='PrintDialogTest.Screenshot'
TEST_F(PrintDialogTest, Screenshot)
{
    // An ordinary run has no folder set and skips here, before anything is changed.
    if (intl::test::screenshotFolder().isEmpty())
        GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
    globals::skinbackcolor = u"19081182"_s;   // the application's default back colour
    ASSERT_EQ(grid->Modify(u"DataGrid.Print.Copies = 2 DataGrid.Print.Orientation = 2"_s), QString());
    DialogScript script;
    openDialog(script, [](WindowDriver &d) {
        d.click(u"rb_2"_s);
        d.type(u"em_2"_s, u"1,3-4"_s);
        // The condition never becomes true, so this simply lets events run for 200 ms and gives
        // the window time to paint before the picture is taken.
        WindowDriver::waitFor([] { return false; }, 200);
        EXPECT_TRUE(intl::test::saveScreenshot(d.window(), u"w_impresion.png"_s));
        d.click(u"cb_2"_s);
    });
    run();
    // The colour is global and would otherwise carry over into whatever test runs next.
    globals::skinbackcolor.clear();
}
