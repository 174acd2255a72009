// Detail by date and agent: the waybills handed to the agent picked by name.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "support/pdf_text.h"

using namespace reports_test;

namespace {

// Searches one report window by date range and agent and compares the waybills found in the
// preview, in the printed PDF and in the exported workbook. SetUp opens the window once per test,
// so searches within a test share it, and the dates and the agent stay as they were until typed or
// picked again. The expected rows rest on the data prepared by the fixture.
class DetailByAgentTest : public ReportSuite
{
protected:
    void SetUp() override
    {
        ReportSuite::SetUp();
        m_driver = openReport(QStringLiteral("w_rpt_demo2"));
        ASSERT_TRUE(m_driver);
    }
    void pickAgent(const QString &name) { pickParameter(QStringLiteral("agente"), name); }
    QStringList sortedWaybills()
    {
        QStringList rows = waybills();
        // Sorted so that the tests compare which waybills are listed, not their order.
        rows.sort();
        return rows;
    }
};

TEST_F(DetailByAgentTest, ListsTheAgentsWaybillsWhoseCountryIsOnFile)
{
    typeRange(kMonthStart, kMonthEnd);
    pickAgent(kAgentOne);
    // The agent is picked by name, but the grid stores the number, and that is what the search
    // goes by.
    EXPECT_EQ(m_driver->grid(QStringLiteral("dw_2"))->GetItemNumber(1, 1).toLong(), 9001);
    search();
    // Q0010's country is not on file; Q0009 was received in April
    EXPECT_EQ(sortedWaybills(), (QStringList{"Q0001", "Q0002", "Q0004", "Q0007"}));
    EXPECT_EQ(column(QStringLiteral("agentes_int_descripcion")).first(), kAgentOne);
    EXPECT_EQ(column(QStringLiteral("paises_descripcion")).first(), QStringLiteral("Quimeria"));

    // Only the agent changes and the range stays as typed. The second result must replace the
    // first, not add to it.
    pickAgent(kAgentTwo);
    search();
    EXPECT_EQ(sortedWaybills(), (QStringList{"Q0005"}));
}

TEST_F(DetailByAgentTest, NoAgentOrNoWaybillShowsTheNoDataBoxAndNoDateIsRefused)
{
    const struct
    {
        const char *what;
        QString from, to;   // typed as they stand
        bool pick;
        const char *refusal;   // the box refusing a date that is none; else the no-data box
    } cases[] = {
        {"no agent picked", shown(kMonthStart), shown(kMonthEnd), false, nullptr},
        {"end before start", shown(kMonthEnd), shown(kMonthStart), true, nullptr},
        {"impossible start", QStringLiteral("31/02/2001"), shown(kMonthEnd), true,
         "El valor '31/02/2001' no es válido para Desde."},
        {"impossible end", shown(kMonthStart), QStringLiteral("32/13/2001"), true,
         "El valor '32/13/2001' no es válido para Hasta."},
        {"no waybills then", QStringLiteral("01/01/1990"), QStringLiteral("31/01/1990"), true, nullptr},
    };
    // The cases run in one window, so the one without an agent has to come first: once picked, the
    // agent stays for those that follow.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_driver->type(QStringLiteral("em_desde"), c.from);
        m_driver->type(QStringLiteral("em_hasta"), c.to);
        if (c.pick)
            pickAgent(kAgentOne);
        if (c.refusal)
            searchRefusingDate(QString::fromUtf8(c.refusal));
        else
            search(true);
        EXPECT_EQ(preview()->RowCount(), 0);
        EXPECT_TRUE(m_driver->window()->isMaximized());
    }
}

TEST_F(DetailByAgentTest, EveryPrintedPageNamesTheAgentAndTheRange)
{
    typeRange(kLongStart, kLongEnd);
    pickAgent(kAgentOne);
    search();
    // The long report's waybills are shared between two agents, so one agent gets half of them:
    // QM0001 is listed here and QM0002 is not.
    ASSERT_EQ(preview()->RowCount(), kLongRows / 2);
    const QString pdf = printThroughTheDialog();
    const int pages = intl::test::pdfPages(pdf);
    ASSERT_GE(pages, 2);
    int listed = 0;
    // Matches QM and exactly four digits, so a number such as Q0001 is not counted.
    static const QRegularExpression waybill(QStringLiteral("\\bQM\\d{4}\\b"));
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = intl::test::pdfPageText(pdf, page);
        const qsizetype labels = text.indexOf(QStringLiteral("PesoReal"));
        // indexOf gives -1 when the label is missing. It must also be above 0, as the text before
        // it is taken as the page heading in the checks below.
        ASSERT_GT(labels, 0);
        EXPECT_TRUE(text.left(labels).contains(kAgentOne));
        EXPECT_TRUE(text.left(labels).contains(shown(kLongStart)));
        EXPECT_TRUE(text.left(labels).contains(shown(kLongEnd)));
        // Counted over all pages, so a waybill lost or printed twice at a page break changes the
        // total.
        for (auto it = waybill.globalMatch(text); it.hasNext(); it.next())
            ++listed;
    }
    EXPECT_EQ(listed, kLongRows / 2);

    const QStringList texts = intl::test::workbookTexts(exportThroughTheDialog());
    EXPECT_TRUE(texts.contains(QStringLiteral("QM0001")));
    EXPECT_FALSE(texts.contains(QStringLiteral("QM0002")));
}

} // namespace
