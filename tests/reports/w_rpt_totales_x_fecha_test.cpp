// Totals by date: each reception day of the range and the period's totals.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "support/pdf_text.h"

using namespace reports_test;

namespace {

class TotalsByDateTest : public ReportSuite
{
protected:
    // Opens the report for every test after the shared set-up; if that fails, the fatal assertion
    // keeps the test body from running.
    void SetUp() override
    {
        ReportSuite::SetUp();
        m_driver = openReport(QStringLiteral("w_rpt_totales_x_fecha"));
        ASSERT_TRUE(m_driver);
    }
    // Returns the cell as it is displayed, with its mask and decimal comma, where GetItemNumber
    // gives the bare number. The tests use one or the other according to whether the format
    // matters.
    QString shownText(long row, const QString &object) { return preview()->store().cellText(row, object); }
};

TEST_F(TotalsByDateTest, OneLinePerReceptionDayAndThePeriodsTotals)
{
    // The first table is the expected rows in date order, one per day with receptions; days
    // without any have no row. The line for 31/03 has one waybill but no export or import, so
    // those two columns need not add up to the first.
    typeRange(kMonthStart, kMonthEnd);
    search();
    // every waybill received counts, whatever its customer, city or agent
    const struct
    {
        const char *day;
        int waybills, exports, imports;
    } days[] = {
        {"01/03/2001", 1, 1, 0}, {"05/03/2001", 1, 1, 0}, {"06/03/2001", 1, 0, 1}, {"07/03/2001", 1, 1, 0},
        {"10/03/2001", 2, 2, 0}, {"12/03/2001", 1, 1, 0}, {"15/03/2001", 1, 1, 0}, {"31/03/2001", 1, 0, 0},
    };
    // Fatal, since the loop indexes days by row number and a longer result would read past its
    // end.
    ASSERT_EQ(preview()->RowCount(), long(std::size(days)));
    for (long row = 1; row <= preview()->RowCount(); ++row) {
        // Grid rows count from 1 and the array from 0.
        const auto &d = days[row - 1];
        SCOPED_TRACE(d.day);
        EXPECT_EQ(shownText(row, QStringLiteral("fec_rec")), QString::fromLatin1(d.day));
        EXPECT_EQ(preview()->GetItemNumber(row, QStringLiteral("guias")).toLong(), d.waybills);
        EXPECT_EQ(preview()->GetItemNumber(row, QStringLiteral("export")).toLong(), d.exports);
        EXPECT_EQ(preview()->GetItemNumber(row, QStringLiteral("import")).toLong(), d.imports);
        // The day's total is 13.5 per waybill, so 10/03 with two shows "27,00". QString::number
        // writes a point, hence the replacement by a comma.
        EXPECT_EQ(shownText(row, QStringLiteral("total")), QString::number(13.5 * d.waybills, 'f', 2).replace('.', ','));
    }
    // nine waybills of 1 piece, 1,500 kg, freight 10, fuel 2, insurance 1, other 0,50, total 13,50
    const struct
    {
        const char *total;
        const char *shown;
    } totals[] = {
        {"total_guias", "9"},        {"total_piezas", "9"},      {"total_peso", "13,500"},
        {"total_flete", "90,00"},    {"total_fuel_total", "18,00"}, {"total_seguro_total", "9,00"},
        {"total_otros", "4,50"},     {"total_total", "121,50"},  {"total_export", "7"},
    };
    // The totals cover the whole result but are read through row 1. They are nine times the unit
    // amounts, for example 9 × 13,50 = 121,50, and exports add up to 7 over the days above.
    for (const auto &t : totals)
        EXPECT_EQ(shownText(1, QString::fromLatin1(t.total)), QString::fromLatin1(t.shown)) << t.total;

    const QString pdf = printThroughTheDialog();
    ASSERT_EQ(intl::test::pdfPages(pdf), 1);
    const QString page = intl::test::pdfPageText(pdf, 1);
    for (const char *expected : {"Totales por Fecha de Recepción", "10/03/2001", "Totales", "121,50"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;

    const QStringList texts = intl::test::workbookTexts(exportThroughTheDialog());
    EXPECT_TRUE(texts.contains(QStringLiteral("Combustible")));
    // A workbook cell holds the number and not the masked text, so a point is expected here
    // instead of the comma on screen.
    EXPECT_TRUE(texts.contains(QStringLiteral("121.5")) || texts.contains(QStringLiteral("13.5")));
}

TEST_F(TotalsByDateTest, UntouchedDatesReportTodayAlone)
{
    // The result depends on the day the test runs, so the database is asked first and the count
    // decides whether rows or the no-data box are expected.
    const int today = database()
                          .scalar(QStringLiteral("select count(*) from guias_internacionales where fec_rec = current_date"))
                          .toInt();
    search(today == 0);
    if (today > 0) {
        // However many waybills came in today, they share one reception day and so make a single
        // row.
        ASSERT_EQ(preview()->RowCount(), 1);
        EXPECT_EQ(preview()->GetItemNumber(1, QStringLiteral("guias")).toLong(), today);
    }
    EXPECT_TRUE(m_driver->window()->isMaximized());
}

TEST_F(TotalsByDateTest, ARangeWithoutWaybillsOrBackwardsShowsTheNoDataBoxAndNoDateIsRefused)
{
    // An empty refusal means the dates are valid but find nothing. The unfinished entry "12/0" is
    // quoted in the message with blanks for the digits still missing, so its spacing counts.
    const struct
    {
        const char *what;
        QString from, to; // typed key by key as they stand
        QString refusal; // the one box refusing a date that is none; else the no-data box
    } cases[] = {
        {"end before start", shown(kMonthEnd), shown(kMonthStart), {}},
        {"no waybills then", QStringLiteral("01/01/1990"), QStringLiteral("01/02/1990"), {}},
        {"impossible start", QStringLiteral("31/02/2001"), shown(kMonthEnd),
         QStringLiteral("El valor '31/02/2001' no es válido para Desde.")},
        {"impossible end", shown(kMonthStart), QStringLiteral("00/03/2001"),
         QStringLiteral("El valor '00/03/2001' no es válido para Hasta.")},
        {"30 days in April", QStringLiteral("31/04/2024"), shown(kMonthEnd),
         QStringLiteral("El valor '31/04/2024' no es válido para Desde.")},
        {"no leap day in 2023", QStringLiteral("29/02/2023"), shown(kMonthEnd),
         QStringLiteral("El valor '29/02/2023' no es válido para Desde.")},
        {"all zeros", QStringLiteral("00/00/0000"), shown(kMonthEnd),
         QStringLiteral("El valor '00/00/0000' no es válido para Desde.")},
        {"unfinished", shown(kMonthStart), QStringLiteral("12/0"),
         QStringLiteral("El valor '12/0 /    ' no es válido para Hasta.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the preview before each case, so a row counted below can only come from that
        // case's search.
        preview()->Reset();
        m_driver->type(QStringLiteral("em_desde"), c.from);
        m_driver->type(QStringLiteral("em_hasta"), c.to);
        if (c.refusal.isEmpty())
            search(true);
        else
            searchRefusingDate(c.refusal);
        EXPECT_EQ(preview()->RowCount(), 0);
        EXPECT_FALSE(m_driver->control(QStringLiteral("cb_3"))->isEnabled());
    }
}

TEST_F(TotalsByDateTest, ALeapDayIsSearchedAndAClearedDateRefused)
{
    // 29/02/2004 is a date: searched, nothing received then
    m_driver->type(QStringLiteral("em_desde"), QStringLiteral("29/02/2004"));
    // The same day at both ends is a valid range of one day, so the empty result comes from the
    // data and not from a refusal.
    m_driver->type(QStringLiteral("em_hasta"), QStringLiteral("29/02/2004"));
    search(true);
    // a date box emptied holds no date: refused as an impossible one is, nothing searched
    m_driver->type(QStringLiteral("em_desde"), QString());
    m_driver->pressKey(Qt::Key_Delete);
    // The separators remain once the digits are gone. The refusal below quotes the same empty box
    // with blanks in the digit places and adds that the date is missing.
    EXPECT_EQ(m_driver->text(QStringLiteral("em_desde")), QStringLiteral("//"));
    searchRefusingDate(QStringLiteral("El valor '  /  /    ' no es válido para Desde: falta la fecha."));
}

} // namespace
