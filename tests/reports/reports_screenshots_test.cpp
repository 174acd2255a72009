// Not a check: with INTL_SCREENSHOT_DIR set, saves a picture of each report window holding the
// report of March 2001, and one of the customer list open; skipped otherwise (see
// support/screenshots.h for the command line).
#include <QAbstractItemView>
#include <QComboBox>

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "support/screenshots.h"

using namespace reports_test;

namespace {

// Fills each report window with data and saves a picture named after it, checking only that the
// preview has rows and that the picture was written. The table in the first test says which
// parameter a window needs and whether it is typed or picked; the dates are the same for all.
class ReportScreenshots : public ReportSuite
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so the base class is not set up and the test body
        // does not run.
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        ReportSuite::SetUp();
    }
};

TEST_F(ReportScreenshots, EachReportWindowWithItsReport)
{
    const struct
    {
        const char *window;
        const char *column;   // the parameter the report asks for, when one
        QString typed, picked;
    } reports[] = {
        {"w_rpt_guias_clientes", "clientes", QStringLiteral("9001"), {}},
        {"w_rpt_demo", "clientes", QStringLiteral("0"), {}},
        {"w_rpt_demo2", "agente", {}, kAgentOne},
        {"w_rpt_totales_x_fecha", nullptr, {}, {}},
    };
    for (const auto &r : reports) {
        SCOPED_TRACE(r.window);
        const QString window = QString::fromLatin1(r.window);
        m_driver = openReport(window);
        ASSERT_TRUE(m_driver);
        typeRange(kMonthStart, kMonthEnd);
        // column is null for the report without a parameter. It is not read there, because typed
        // and picked are both empty.
        if (!r.typed.isEmpty())
            typeParameter(QString::fromLatin1(r.column), r.typed);
        if (!r.picked.isEmpty())
            pickParameter(QString::fromLatin1(r.column), r.picked);
        search();
        EXPECT_GT(preview()->RowCount(), 0);
        EXPECT_TRUE(intl::test::saveScreenshot(m_driver->window(), window + QStringLiteral(".png")));
        m_driver->window()->closeWindow();
        intl::test::WindowDriver::settle();
        // The driver of the closed window is dropped before the next one is opened.
        m_driver.reset();
    }
}

TEST_F(ReportScreenshots, TheCustomerListOpen)
{
    m_driver = openReport(QStringLiteral("w_rpt_guias_clientes"));
    ASSERT_TRUE(m_driver);
    typeParameter(QStringLiteral("clientes"), QStringLiteral("9002"));
    QComboBox *list = m_driver->openListInGrid(QStringLiteral("dw_2"), QStringLiteral("clientes_1"), 1);
    ASSERT_NE(list, nullptr);
    // The open list is a top-level window of its own, so it is handed over beside the report's
    // window.
    EXPECT_TRUE(intl::test::saveScreenshotWithPopup(m_driver->window(), list->view()->window(),
                                                    QStringLiteral("w_rpt_guias_clientes_clientes.png")));
    list->hidePopup();
}

} // namespace
