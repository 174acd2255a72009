#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "support/windows/window_suite.h"
#include "support/window_driver.h"

namespace rt {
class DataGrid;
}

namespace reports_test {

// The waybills of the month the tests report on (March 2001), nothing else received then:
//   guia   customer         billed  city      agent   exempt taxed IVA   received
//   Q0001  9001 corporate   S       known     9001    100    200   20    05/03
//   Q0002  9001 corporate   N       known     9001    0      50    5     06/03
//   Q0003  9001 corporate   null    known     -       10     0     0     07/03
//   Q0004  9002 counter     S       known     9001    -      -     -     01/03 (first day)
//   Q0005  9002 counter     N       known     9002    -      -     -     31/03 (last day)
//   Q0006  9003 no type     S       known     -       -      -     -     10/03
//   Q0007  9001 corporate   S       missing   9001    -      -     -     10/03
//   Q0008  none             S       known     -       -      -     -     12/03
//   Q0010  9002 counter     S       known     9001 (country missing)    15/03
// and Q0009 (9001, 01/04/2001), just outside. Every waybill weighs 1.500 for 1 piece and carries
// freight 10, fuel 2, insurance 1, other charges 0.50 and a total of 13.50.
// January 2002 holds 150 waybills "QM0001".. for the long reports: customer 9001 for every
// third, else 9002; agent 9001 for the odd ones, else 9002.
inline const QDate kMonthStart(2001, 3, 1);
inline const QDate kMonthEnd(2001, 3, 31);
inline const QDate kLongStart(2002, 1, 1);
inline const QDate kLongEnd(2002, 1, 31);
constexpr int kLongRows = 150;
inline const QString kCorporate = QStringLiteral("Quimera Corporativa S.A.");
inline const QString kCounter = QStringLiteral("Quintana, Quirino");
inline const QString kAgentOne = QStringLiteral("Agente Quimera Uno");
inline const QString kAgentTwo = QStringLiteral("Agente Quimera Dos");
inline const QString kNoData = QStringLiteral("No existen datos para los parametros ingresados");

// A suite over a scratch copy of the demo database with the waybills above: sqlca connected as
// the login leaves it, the skin off, the report windows and the print dialog registered.
class ReportSuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Opens a report window by class name; the driver is null when it could not be opened.
    std::unique_ptr<intl::test::WindowDriver> openReport(const QString &className);
    rt::DataGrid *preview() const;
    // Types both dates, as the user would, in the "dd/mm/yyyy" form.
    void typeRange(const QDate &from, const QDate &to);
    // Types into a column of the parameter grid dw_2, over what it holds; not accepted yet.
    void typeParameter(const QString &column, const QString &text);
    // Picks an entry of a drop-down column of the parameter grid by what it shows.
    void pickParameter(const QString &column, const QString &shown);
    // Presses Buscar and expects the no-data box when `expectNoData` says so.
    void search(bool expectNoData = false);
    // Clicks Buscar over a date box holding no date: one box refuses it, with this text, and
    // nothing is searched.
    void searchRefusingDate(const QString &refusal);
    // A column of every row of the preview, as text.
    QStringList column(const QString &name) const;
    QStringList waybills() const { return column(QStringLiteral("guias_internacionales_guia")); }

    static QString shown(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

    // Corporate customers 2147483647 and 9999999999, each with a billed waybill of the month
    // (QX001 and QX002): a customer number takes ten digits, past a 32-bit integer. Gone again
    // with removeTenDigitCustomers().
    static void addTenDigitCustomers();
    static void removeTenDigitCustomers();

    // Presses Imprimir and prints every page from the print dialog, on A4, into a PDF whose
    // path is answered.
    QString printThroughTheDialog();
    // Presses Imprimir and exports the rows from the print dialog; answers the workbook's path.
    QString exportThroughTheDialog();

    std::unique_ptr<intl::test::WindowDriver> m_driver;
    QTemporaryDir m_files;
    int m_outputs = 0;
};

} // namespace reports_test
