// Detail by date: waybills of a range per customer with line totals and the grand total.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "support/pdf_text.h"

using namespace reports_test;

namespace {

class DetailByDateTest : public ReportSuite
{
protected:
    void SetUp() override
    {
        ReportSuite::SetUp();
        m_driver = openReport(QStringLiteral("w_rpt_demo"));
        ASSERT_TRUE(m_driver);
    }
    void typeCustomer(const QString &code) { typeParameter(QStringLiteral("clientes"), code); }
    QString shownText(long row, const QString &object) { return preview()->store().cellText(row, object); }
};

TEST_F(DetailByDateTest, LineTotalsAndTheGrandTotalOfACustomer)
{
    typeRange(kMonthStart, kMonthEnd);
    typeCustomer(QStringLiteral("9001"));
    search();
    // by reception date; the waybill whose city is not on file is left out
    ASSERT_EQ(waybills(), (QStringList{"Q0001", "Q0002", "Q0003"}));
    const char *const lineTotals[] = {"320,00", "55,00", "10,00"};
    for (long row = 1; row <= 3; ++row)
        EXPECT_EQ(shownText(row, QStringLiteral("compute_1")), QString::fromLatin1(lineTotals[row - 1])) << row;
    EXPECT_EQ(shownText(1, QStringLiteral("compute_2")), QStringLiteral("385,00"));
    // the amounts in the general format
    EXPECT_EQ(shownText(1, QStringLiteral("guias_internacionales_totalgravadomd")), QStringLiteral("200"));
    EXPECT_EQ(column(QStringLiteral("clientes_clientes")), (QStringList{"9001", "9001", "9001"}));

    const QString pdf = printThroughTheDialog();
    ASSERT_EQ(intl::test::pdfPages(pdf), 1);
    const QString page = intl::test::pdfPageText(pdf, 1);
    for (const char *expected : {"Suc/Factura", "Gravado", "320,00", "55,00", "10,00", "385,00", "Q0003"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(expected))) << expected;
}

TEST_F(DetailByDateTest, CodeZeroListsEveryWaybillWithOrWithoutACustomer)
{
    typeRange(kMonthStart, kMonthEnd);
    typeCustomer(QStringLiteral("0"));
    search();
    EXPECT_EQ(waybills(), (QStringList{"Q0004", "Q0001", "Q0002", "Q0003", "Q0006", "Q0008", "Q0005"}));
    // the waybill without a customer shows no customer code
    EXPECT_TRUE(preview()->GetItem(6, QStringLiteral("clientes_clientes")).isNull());
    // lines without amounts have no total and add nothing to the grand total
    EXPECT_EQ(shownText(1, QStringLiteral("compute_1")), QString());
    EXPECT_EQ(shownText(1, QStringLiteral("compute_2")), QStringLiteral("385,00"));
}

// A customer number takes ten digits: the report lists that customer's waybills, never those of
// customer 2147483647, the largest 32-bit number, which it was once cut to.
TEST_F(DetailByDateTest, ATenDigitCustomerListsItsOwnWaybills)
{
    addTenDigitCustomers();
    typeRange(kMonthStart, kMonthEnd);
    typeCustomer(QStringLiteral("9999999999"));
    search();
    EXPECT_EQ(waybills(), QStringList{QStringLiteral("QX002")});
    removeTenDigitCustomers();
}

TEST_F(DetailByDateTest, OneDayRangesAndInputThatFindsNothing)
{
    const struct
    {
        const char *what;
        QString from, to, code;
        QStringList listed;   // empty: the no-data box
        const char *refusal = nullptr;   // the box refusing a date that is none, in its place
    } cases[] = {
        {"one day", QStringLiteral("06/03/2001"), QStringLiteral("06/03/2001"), QStringLiteral("9001"), {"Q0002"}},
        {"no customer", shown(kMonthStart), shown(kMonthEnd), QString(), {}},
        {"unknown customer", shown(kMonthStart), shown(kMonthEnd), QStringLiteral("424242"), {}},
        {"end before start", shown(kMonthEnd), shown(kMonthStart), QStringLiteral("0"), {}},
        {"impossible date", QStringLiteral("30/02/2001"), shown(kMonthEnd), QStringLiteral("0"), {},
         "El valor '30/02/2001' no es válido para Desde."},
        {"no waybills then", QStringLiteral("01/01/1990"), QStringLiteral("02/01/1990"), QStringLiteral("0"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_driver->type(QStringLiteral("em_desde"), c.from);
        m_driver->type(QStringLiteral("em_hasta"), c.to);
        typeCustomer(c.code);
        if (c.code.isEmpty())
            m_driver->pressInGrid(QStringLiteral("dw_2"), rt::vk::Delete);
        if (c.refusal)
            searchRefusingDate(QString::fromUtf8(c.refusal));
        else
            search(c.listed.isEmpty());
        EXPECT_EQ(waybills(), c.listed);
        EXPECT_TRUE(m_driver->window()->isMaximized());
    }
}

TEST_F(DetailByDateTest, ALongReportPrintsTheGrandTotalOnEveryPageAndExports)
{
    typeRange(kLongStart, kLongEnd);
    typeCustomer(QStringLiteral("0"));
    search();
    ASSERT_EQ(preview()->RowCount(), kLongRows);
    // each line: n exempt, 1 taxed, 0.10 IVA
    const QString grandTotal = QStringLiteral("11.490,00");
    EXPECT_EQ(shownText(1, QStringLiteral("compute_2")), grandTotal);
    const QString pdf = printThroughTheDialog();
    const int pages = intl::test::pdfPages(pdf);
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(intl::test::pdfPageText(pdf, page).contains(grandTotal)) << page;

    const QStringList texts = intl::test::workbookTexts(exportThroughTheDialog());
    for (const QString &expected : {QStringLiteral("QM0001"), QStringLiteral("QM0150"), QStringLiteral("Remitente largo 7")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
}

} // namespace
