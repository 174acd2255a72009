/*
 * Builds the data and the user actions that the report tests share. SetUpTestSuite() opens the
 * database, registers the windows and inserts the waybills once for the whole suite, so a test
 * that changes data has to undo it. A test opens a report with openReport() and keeps the result
 * in m_driver, which the typing, searching, printing and exporting helpers use without a null
 * check. Helpers that may raise a dialog script it first, click, and then verify the script.
 */
#include "report_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTest>

#include "grid/register.h"
#include "reports/register.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/dialogs.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/dialog_script.h"

namespace reports_test {

namespace {

// The statements run in this order: countries, cities, customers and agents come before the
// waybills that use them, and the final UPDATE comes last so that 'Q%' reaches the generated QM
// rows too. Dates of the long month are 1 January plus n % 31, so n = 30 falls on the 31st and n =
// 31 on the 1st again, never outside January. Of the 150 rows, 50 go to customer 9001 and 100 to
// 9002, while the agents get 75 each. Their exempt amounts are 1 to 150, which add up to 11325.
const char *const kArrange[] = {
    "INSERT INTO paises (pais, descripcion) VALUES ('Q01', 'Quimeria')",
    "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('Q01', 1, 'Puerto Quimera')",
    "INSERT INTO clientes (clientes, descripcion, direccion, tipo, iva, estado) VALUES "
    "(9001, 'Quimera Corporativa S.A.', 'Avenida Quimera 100', 'C', 'G', 'A'), "
    "(9002, 'Quintana, Quirino', 'Calle Quintana 7', 'V', 'E', 'A'), "
    "(9003, 'Quiroga sin tipo', 'Pasaje Quiroga 3', NULL, 'G', 'A')",
    "INSERT INTO agentes_int (agente, descripcion) VALUES (9001, 'Agente Quimera Uno'), "
    "(9002, 'Agente Quimera Dos')",
    "INSERT INTO guias_internacionales (guia, clientes, facturadomd, pais, ciudad, agente, totalexentomd, "
    "totalgravadomd, totalivamd, fec_rec, fecha, tipo_servicio, remi_desc, cons_desc) VALUES "
    "('Q0001', 9001, 'S', 'Q01', 1, 9001, 100, 200, 20, '2001-03-05', '2001-03-05', 'E', 'Remitente 1', 'Destinatario 1'), "
    "('Q0002', 9001, 'N', 'Q01', 1, 9001, 0, 50, 5, '2001-03-06', '2001-03-06', 'I', 'Remitente 2', 'Destinatario 2'), "
    "('Q0003', 9001, NULL, 'Q01', 1, NULL, 10, 0, 0, '2001-03-07', '2001-03-07', 'E', 'Remitente 3', 'Destinatario 3'), "
    "('Q0004', 9002, 'S', 'Q01', 1, 9001, NULL, NULL, NULL, '2001-03-01', '2001-03-01', 'E', 'Remitente 4', 'Destinatario 4'), "
    "('Q0005', 9002, 'N', 'Q01', 1, 9002, NULL, NULL, NULL, '2001-03-31', '2001-03-31', 'X', 'Remitente 5', 'Destinatario 5'), "
    "('Q0006', 9003, 'S', 'Q01', 1, NULL, NULL, NULL, NULL, '2001-03-10', '2001-03-10', 'E', 'Remitente 6', 'Destinatario 6'), "
    "('Q0007', 9001, 'S', 'Q01', 99, 9001, NULL, NULL, NULL, '2001-03-10', '2001-03-10', 'E', 'Remitente 7', 'Destinatario 7'), "
    "('Q0008', NULL, 'S', 'Q01', 1, NULL, NULL, NULL, NULL, '2001-03-12', '2001-03-12', 'E', 'Remitente 8', 'Destinatario 8'), "
    "('Q0009', 9001, 'S', 'Q01', 1, 9001, 1, 1, 1, '2001-04-01', '2001-04-01', 'E', 'Remitente 9', 'Destinatario 9'), "
    "('Q0010', 9002, 'S', 'QZZ', 1, 9001, NULL, NULL, NULL, '2001-03-15', '2001-03-15', 'E', 'Remitente 10', 'Destinatario 10')",
    "INSERT INTO guias_internacionales (guia, clientes, facturadomd, pais, ciudad, agente, fec_rec, fecha, "
    "tipo_servicio, remi_desc, cons_desc, totalexentomd, totalgravadomd, totalivamd) "
    "SELECT 'QM' || lpad(n::text, 4, '0'), CASE WHEN n % 3 = 0 THEN 9001 ELSE 9002 END, 'S', 'Q01', 1, "
    "CASE WHEN n % 2 = 1 THEN 9001 ELSE 9002 END, date '2002-01-01' + (n % 31), date '2002-01-01' + (n % 31), "
    "'E', 'Remitente largo ' || n, 'Destinatario largo ' || n, n, 1, 0.10 "
    "FROM generate_series(1, 150) AS n",
    "UPDATE guias_internacionales SET piezas = 1, peso = 1.5, flete = 10, fuel_total = 2, seguro_total = 1, "
    "otros = 0.5, total = 13.5, peso_real = 1.5, peso_vol = 2.25 WHERE guia LIKE 'Q%'",
};

} // namespace

void ReportSuite::SetUpTestSuite()
{
    openDatabase(QStringLiteral("intl_demo_template"));
    registerGrid();
    registerReports();
    // The database has to be open by now, since each statement runs against it. The text is read
    // as UTF-8, so accented names can be added to the array.
    for (const char *sql : kArrange)
        transaction_test::adminExec(database(), QString::fromUtf8(sql));
}

// The suite shares one database, so these rows stay for later tests until
// removeTenDigitCustomers() is called. They are inserted after the closing UPDATE of the seed and
// so do not get the weight and charges it gives the other waybills.
void ReportSuite::addTenDigitCustomers()
{
    transaction_test::adminExec(database(), QStringLiteral(
        "INSERT INTO clientes (clientes, descripcion, tipo, iva, estado) VALUES "
        "(2147483647, 'Quimera Tope', 'C', 'G', 'A'), (9999999999, 'Quimera Maxima', 'C', 'G', 'A');"
        "INSERT INTO guias_internacionales (guia, clientes, facturadomd, pais, ciudad, fec_rec, fecha, tipo_servicio) "
        "VALUES ('QX001', 2147483647, 'S', 'Q01', 1, '2001-03-08', '2001-03-08', 'E'), "
        "('QX002', 9999999999, 'S', 'Q01', 1, '2001-03-09', '2001-03-09', 'E')"));
}

void ReportSuite::removeTenDigitCustomers()
{
    // Waybills go before the customers they point to. The limit is one below 2147483647, so that
    // "greater than" includes the first of the two customers as well as 9999999999.
    transaction_test::adminExec(database(), QStringLiteral(
        "DELETE FROM guias_internacionales WHERE guia LIKE 'QX%'; DELETE FROM clientes WHERE clientes > 2147483646"));
}

void ReportSuite::TearDown()
{
    // The driver is released before the base class tears down, so it does not outlive the window
    // it drives.
    m_driver.reset();
    intl::test::WindowSuite::TearDown();
}

// A failed open is recorded without stopping the test, because ADD_FAILURE is not fatal. The
// caller therefore has to check for null before using any helper that goes through m_driver.
std::unique_ptr<intl::test::WindowDriver> ReportSuite::openReport(const QString &className)
{
    const rt::OpenResult result = rt::WindowRegistry::open(className);
    if (!result.ok()) {
        ADD_FAILURE() << result.message.toStdString();
        return nullptr;
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(result.window.data()));
    return std::make_unique<intl::test::WindowDriver>(result.window);
}

rt::DataGrid *ReportSuite::preview() const
{
    return m_driver->grid(QStringLiteral("dw_1"));
}

void ReportSuite::typeRange(const QDate &from, const QDate &to)
{
    m_driver->type(QStringLiteral("em_desde"), shown(from));
    m_driver->type(QStringLiteral("em_hasta"), shown(to));
}

// The click puts the first row's cell into editing, which the typing after it relies on.
void ReportSuite::typeParameter(const QString &column, const QString &text)
{
    m_driver->clickCell(QStringLiteral("dw_2"), column, 1);
    m_driver->typeInGrid(QStringLiteral("dw_2"), text);
}

void ReportSuite::pickParameter(const QString &column, const QString &shown)
{
    m_driver->pickInGrid(QStringLiteral("dw_2"), column, 1, shown);
}

void ReportSuite::search(bool expectNoData)
{
    // Without an expectation the script stays empty. Passing expectNoData is what allows the box
    // that says there are no rows for the parameters.
    intl::test::DialogScript script;
    if (expectNoData)
        script.expectMessage(QStringLiteral("Atencion"), kNoData);
    m_driver->click(QStringLiteral("cb_2"));
    script.verify();
}

void ReportSuite::searchRefusingDate(const QString &refusal)
{
    intl::test::DialogScript script;
    script.expectMessage(QStringLiteral("Error de validación"), refusal);
    m_driver->click(QStringLiteral("cb_2"));
    script.verify();
}

// Trimming lets tests compare plain text even where a value comes back padded with blanks. A
// preview without rows gives an empty list.
QStringList ReportSuite::column(const QString &name) const
{
    QStringList values;
    rt::DataGrid *grid = preview();
    for (long row = 1; row <= grid->RowCount(); ++row)
        values.append(grid->GetItemString(row, name).toString().trimmed());
    return values;
}

QString ReportSuite::printThroughTheDialog()
{
    // Prints and exports share the counter, so files made by one test do not overwrite each other:
    // a print and then an export give informe1.pdf and informe2.xlsx. They live in the fixture's
    // temporary directory, so the returned path is good only until the test ends.
    const QString pdf = m_files.filePath(QStringLiteral("informe%1.pdf").arg(++m_outputs));
    // This is a reference to the application's shared printer, so the settings have to be in place
    // before the dialog opens, and they stay on it after this call.
    QPrinter &printer = rt::defaultPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFileName(pdf);
    intl::test::DialogScript script;
    // The dialog's answer is registered before cb_3 is clicked, since the dialog opens as part of
    // handling that click.
    script.driveResponse(QStringLiteral("w_impresion"), [](rt::Window *dialog) {
        intl::test::WindowDriver(dialog).click(QStringLiteral("cb_1"));
    });
    m_driver->click(QStringLiteral("cb_3"));
    script.verify();
    return pdf;
}

QString ReportSuite::exportThroughTheDialog()
{
    const QString path = m_files.filePath(QStringLiteral("informe%1.xlsx").arg(++m_outputs));
    const QString folder = QDir::currentPath();
    // The global folder is set for the length of the export, with its trailing slash, and cleared
    // again below so that it does not carry over into later tests.
    globals::vg_folder = folder + QLatin1Char('/');
    intl::test::DialogScript script;
    script.driveResponse(QStringLiteral("w_impresion"), [](rt::Window *dialog) {
        intl::test::WindowDriver(dialog).click(QStringLiteral("cb_4"));
    });
    // A second dialog follows the print dialog: the one asking where to save. It is answered with
    // the full path and with the bare file name, for example informe1.xlsx.
    script.expectSaveFile({1, path, QFileInfo(path).fileName()}, QStringLiteral("Exportar a Excel"));
    m_driver->click(QStringLiteral("cb_3"));
    script.verify();
    globals::vg_folder.clear();
    return path;
}

} // namespace reports_test
