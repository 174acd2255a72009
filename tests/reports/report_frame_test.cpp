// The frame every report window shares: opening, the resize rule, the customer list, Imprimir,
// paging and zoom.
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/layout_units.h"
#include "runtime/print/print_preview.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "support/cut_texts.h"
#include "support/dialog_script.h"
#include "support/open_list.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;
using namespace reports_test;

namespace {

// Opens four report windows, works their controls as a user would and checks what they have in
// common. Each row of kFrames holds the title, size and offsets of one window, and expectLaidOut
// turns those offsets into expected positions for whatever size the window has at that moment. The
// helpers units, enabled and window read the window held in m_driver, so openReport must have
// filled it before they are called. Tests that loop over several windows close each one and let it
// settle before the next is opened, so that every pass starts from a fresh window.
struct Frame
{
    const char *className;
    const char *title;
    QPoint openedAt;    // the window's size less the preview's designed size
    QSize size;
    // dw_1 is this much lower than the window is high: in w_rpt_demo 2192 - 820 = 1372 units.
    int previewHeightMargin;
    // Distance of cb_2 from the window's width: 3214 - 1020 = 2194 in w_rpt_demo. cb_1 and cb_3
    // are 600 from it in all four windows and need no field.
    int buscarOffset;
    // Distance of the bottom row of buttons from the window's height: 2192 - 420 = 1772 in
    // w_rpt_demo.
    int rowOffset;
    // Kept apart from rowOffset because three of the windows set these texts 20 units lower than
    // the buttons: 2192 - 400 = 1792 against 1772.
    int textOffset;
    // False for the window without a dw_2. Check it before asking the driver for that grid.
    bool parameterGrid;
};

// A row added here goes through every test that loops over the table; the other tests name their
// windows themselves.
const Frame kFrames[] = {
    {"w_rpt_guias_clientes", "Detalle por Fecha", {69, 848}, {3653, 2192}, 820, 600, 300, 300, true},
    {"w_rpt_demo", "Detalle por Fecha", {169, 776}, {3214, 2192}, 820, 1020, 420, 400, true},
    {"w_rpt_demo2", "Detalle por Fecha y Agentes", {169, 632}, {3214, 2152}, 720, 1020, 420, 400, true},
    {"w_rpt_totales_x_fecha", "Detalle por Fecha y Agentes", {169, 632}, {3214, 2152}, 720, 1020, 420, 400, false},
};

class ReportFrameTest : public ReportSuite
{
protected:
    QRect units(const QString &control) { return rt::unitGeometry(m_driver->control(control)); }
    bool enabled(const QString &control) { return m_driver->control(control)->isEnabled(); }
    rt::Window *window() { return m_driver->window(); }
    // The first preview() is the grid, the second the paged view inside it. Pages count from 1.
    int page() { return preview()->preview()->currentPage(); }

    // Where the resize rule puts the controls for the window's outer size now. A size the system
    // gives the window is a size in pixels, whose units are known to within a pixel (5 units).
    void expectLaidOut(const Frame &f)
    {
        constexpr int kPixel = 5;
        // The size is read at each call instead of taken from the Frame, so the same check serves
        // a window as opened, maximised or restored.
        const int w = window()->unitWidth();
        const int h = window()->unitHeight();
        const QRect dw1 = units(QStringLiteral("dw_1"));
        EXPECT_NEAR(dw1.width(), w - 210, kPixel);
        EXPECT_NEAR(dw1.height(), h - f.previewHeightMargin, kPixel);
        EXPECT_NEAR(units(QStringLiteral("cb_1")).x(), w - 600, kPixel);
        EXPECT_NEAR(units(QStringLiteral("cb_2")).x(), w - f.buscarOffset, kPixel);
        // Only the x of cb_3 is compared: the rule moves it sideways and leaves its height in the
        // window alone, which is why it is missing from the row of buttons below.
        EXPECT_NEAR(units(QStringLiteral("cb_3")).x(), w - 600, kPixel);
        for (const char *name : {"cb_1", "cb_mas", "cb_menos", "cb_primero", "cb_anterior", "cb_siguiente", "cb_ultimo"})
            EXPECT_NEAR(units(QString::fromLatin1(name)).y(), h - f.rowOffset, kPixel) << name;
        for (const char *name : {"st_2", "st_navegar"})
            EXPECT_NEAR(units(QString::fromLatin1(name)).y(), h - f.textOffset, kPixel) << name;
    }

    // Opens the window and shows the long January report in it.
    void openLongReport(const QString &className)
    {
        m_driver = openReport(className);
        ASSERT_TRUE(m_driver);
        typeRange(kLongStart, kLongEnd);
        // Each window asks for its parameter in its own way: a check box for all customers, the
        // code 0 for all customers, or an agent picked by name. A window without a parameter falls
        // through and is searched by dates alone.
        if (className == QLatin1String("w_rpt_guias_clientes"))
            m_driver->click(QStringLiteral("cbx_todos_clientes"));
        else if (className == QLatin1String("w_rpt_demo"))
            typeParameter(QStringLiteral("clientes"), QStringLiteral("0"));
        else if (className == QLatin1String("w_rpt_demo2"))
            pickParameter(QStringLiteral("agente"), kAgentOne);
        search();
    }
};

TEST_F(ReportFrameTest, OpensWithTodayAnEmptyPreviewAndTheControlsWhereTheRulePutsThem)
{
    const QString today = shown(QDate::currentDate());
    for (const Frame &f : kFrames) {
        SCOPED_TRACE(f.className);
        m_driver = openReport(QString::fromLatin1(f.className));
        ASSERT_TRUE(m_driver);
        EXPECT_EQ(window()->windowTitle(), QString::fromUtf8(f.title));
        EXPECT_EQ(window()->unitWidth(), f.size.width());
        EXPECT_EQ(window()->unitHeight(), f.size.height());
        // The position is allowed a pixel of rounding, while the size above must match to the
        // unit.
        EXPECT_NEAR(window()->unitX(), f.openedAt.x(), 5);
        EXPECT_NEAR(window()->unitY(), f.openedAt.y(), 5);
        EXPECT_FALSE(window()->isMaximized());
        EXPECT_EQ(m_driver->text(QStringLiteral("em_desde")), today);
        EXPECT_EQ(m_driver->text(QStringLiteral("em_hasta")), today);
        EXPECT_EQ(preview()->RowCount(), 0);
        ASSERT_NE(preview()->preview(), nullptr);
        EXPECT_TRUE(preview()->preview()->rulersShown());
        // Imprimir starts disabled because the preview has no rows yet.
        EXPECT_FALSE(enabled(QStringLiteral("cb_3")));
        // Looked up with findChild because a missing dw_2 is a valid answer here; its presence has
        // to agree with the flag.
        EXPECT_EQ(window()->findChild<rt::DataGrid *>(QStringLiteral("dw_2")) != nullptr, f.parameterGrid);
        if (f.parameterGrid) {
            rt::DataGrid *parameter = m_driver->grid(QStringLiteral("dw_2"));
            // The parameter grid opens with its one row already there but no value in it, so a
            // choice fills row 1 and no row has to be inserted.
            EXPECT_EQ(parameter->RowCount(), 1);
            EXPECT_TRUE(parameter->GetItem(1, 1).isNull());
        }
        expectLaidOut(f);
        m_driver->click(QStringLiteral("cb_1"));
        // The close has to be worked off before the registry is asked, or the window could still
        // be found there.
        WindowDriver::settle();
        EXPECT_EQ(rt::WindowRegistry::find(QString::fromLatin1(f.className)), nullptr);
    }
}

TEST_F(ReportFrameTest, EveryCaptionAndBothDatesAreSeenWhole)
{
    for (const Frame &f : kFrames) {
        SCOPED_TRACE(f.className);
        m_driver = openReport(QString::fromLatin1(f.className));
        ASSERT_TRUE(m_driver);
        // Fills both date boxes with known dates, so that what is measured does not change with
        // the day the test runs.
        typeRange(kMonthStart, kMonthEnd);
        // Everything cut is collected first and joined into the failure message, so one run names
        // all of it.
        const QStringList cut = intl::test::cutTexts(window());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
        window()->closeWindow();
        WindowDriver::settle();
    }
}

TEST_F(ReportFrameTest, TheCustomerListOpensWithNameAndNumberWholeAndTheRowsThatFit)
{
    for (const char *className : {"w_rpt_guias_clientes", "w_rpt_demo"}) {
        SCOPED_TRACE(className);
        m_driver = openReport(QString::fromLatin1(className));
        ASSERT_TRUE(m_driver);
        // The number is typed into the column clientes, while the list belongs to clientes_1 in
        // the same row. The row expected further down is this customer's: the name, a tab, then
        // the number.
        typeParameter(QStringLiteral("clientes"), QStringLiteral("9002"));
        QComboBox *list = m_driver->openListInGrid(QStringLiteral("dw_2"), QStringLiteral("clientes_1"), 1);
        ASSERT_NE(list, nullptr);
        // the list was drawn without headings
        intl::test::expectOpenListFillsTheScreen(*list, {}, kCounter + QStringLiteral("\t9002"));
        list->hidePopup();
        window()->closeWindow();
        WindowDriver::settle();
    }
}

TEST_F(ReportFrameTest, TheCustomerListOpenedOnNoCustomerChoosesOnlyWhatTheClerkHighlightsAndTakesATypedNumberWhole)
{
    for (const char *className : {"w_rpt_guias_clientes", "w_rpt_demo"}) {
        SCOPED_TRACE(className);
        m_driver = openReport(QString::fromLatin1(className));
        ASSERT_TRUE(m_driver);
        rt::DataGrid *parameter = m_driver->grid(QStringLiteral("dw_2"));
        ASSERT_NE(parameter, nullptr);
        // nothing highlighted: Return, then Tab, close the list and leave the customer unchosen
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            // Opened again on each pass, since the key sent in the pass before has closed it.
            QComboBox *list = m_driver->openListInGrid(QStringLiteral("dw_2"), QStringLiteral("clientes_1"), 1);
            ASSERT_NE(list, nullptr);
            // -1 means that no row is highlighted. If the list opened on its first row, Return
            // would choose a customer nobody asked for.
            EXPECT_EQ(intl::test::openListOf(*list).highlightedRow, -1);
            WindowDriver::sendKey(list->view(), key, Qt::NoModifier, key == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
            EXPECT_FALSE(list->view()->isVisible());
            // An empty and a null string compare equal here, so either counts as no customer.
            EXPECT_EQ(parameter->GetItemString(1, QStringLiteral("clientes")).toString(), QString());
        }
        // a number typed as one repeated digit is that customer's
        QComboBox *list = m_driver->openListInGrid(QStringLiteral("dw_2"), QStringLiteral("clientes_1"), 1);
        ASSERT_NE(list, nullptr);
        {
            // Lives only while the two digits are typed: the braces end it before the highlight is
            // read and Return is sent.
            const intl::test::TypingAtLeisure typing;
            // Qt's own item search takes a repeated key as a step to the next match, so 11 is a
            // number that tells a search for the whole text from one that steps.
            WindowDriver::sendText(list->view(), QStringLiteral("11"));
        }
        // The tab is part of the comparison, so that a longer number ending in 11, such as 9011,
        // does not pass.
        EXPECT_TRUE(intl::test::openListOf(*list).highlighted.endsWith(QStringLiteral("\t11")))
            << intl::test::openListOf(*list).highlighted.toStdString();
        WindowDriver::sendKey(list->view(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(parameter->GetItemString(1, QStringLiteral("clientes")).toString(), QStringLiteral("11"));
        window()->closeWindow();
        WindowDriver::settle();
    }
}

TEST_F(ReportFrameTest, TheReferenceWindowLaysOutAsDesigned)
{
    m_driver = openReport(QStringLiteral("w_rpt_guias_clientes"));
    ASSERT_TRUE(m_driver);
    // Plain numbers in place of the Frame's fields, so a wrong offset in the table cannot hide a
    // wrong layout. The width is 3653 - 210 = 3443.
    EXPECT_EQ(units(QStringLiteral("dw_1")).size(), QSize(3443, 1372));
    // All three stand in one column because this window's buscarOffset is also 600: 3653 - 600 =
    // 3053.
    for (const char *name : {"cb_1", "cb_2", "cb_3"})
        EXPECT_EQ(units(QString::fromLatin1(name)).x(), 3053) << name;
    // 2192 - 300 = 1892; buttons and texts share that offset in this window.
    EXPECT_EQ(units(QStringLiteral("cb_1")).y(), 1892);
    EXPECT_EQ(units(QStringLiteral("st_navegar")).y(), 1892);
    // untouched by the rule
    EXPECT_EQ(units(QStringLiteral("cb_3")).y(), 280);
    EXPECT_EQ(units(QStringLiteral("em_desde")), QRect(293, 124, 416, 96));
    EXPECT_EQ(units(QStringLiteral("cbx_todos_clientes")), QRect(1280, 128, 549, 96));
}

TEST_F(ReportFrameTest, BuscarMaximisesAndRestoringLaysTheWindowOutForItsSizeAgain)
{
    for (const Frame &f : kFrames) {
        SCOPED_TRACE(f.className);
        m_driver = openReport(QString::fromLatin1(f.className));
        ASSERT_TRUE(m_driver);
        // A range without waybills: the window has to maximise even when the search finds nothing.
        typeRange(QDate(1990, 1, 1), QDate(1990, 1, 2));
        search(true);
        EXPECT_TRUE(window()->isMaximized());
        WindowDriver::settle();
        // Makes sure the size really changed. Otherwise the layout check would pass on the
        // positions the window opened with.
        EXPECT_GT(window()->unitWidth(), f.size.width());
        expectLaidOut(f);

        window()->showNormal();
        // The system may restore the window some time after showNormal returns, so the state is
        // awaited first and the geometry is measured only after settling.
        ASSERT_TRUE(WindowDriver::waitFor([this] { return !window()->isMaximized(); }));
        WindowDriver::settle();
        EXPECT_EQ(window()->unitWidth(), f.size.width());
        EXPECT_EQ(window()->unitHeight(), f.size.height());
        expectLaidOut(f);
        m_driver->click(QStringLiteral("cb_1"));
        WindowDriver::settle();
    }
}

TEST_F(ReportFrameTest, AWindowSmallerThanItsMarginsGivesEmptyControlsNotNegativeOnes)
{
    m_driver = openReport(QStringLiteral("w_rpt_demo2"));
    ASSERT_TRUE(m_driver);
    // Smaller than both margins of w_rpt_demo2: 180 - 210 = -30 and 600 - 720 = -120, each of
    // which must come out as 0.
    window()->setUnitGeometry(0, 0, 180, 600);
    WindowDriver::settle();
    const QRect dw1 = units(QStringLiteral("dw_1"));
    EXPECT_EQ(dw1.width(), 0);
    EXPECT_EQ(dw1.height(), 0);
    EXPECT_EQ(preview()->width(), 0);
}

TEST_F(ReportFrameTest, ZoomGoesFrom60To190InStepsOf10AndBeepsTwiceAtTheEnds)
{
    for (const Frame &f : kFrames) {
        SCOPED_TRACE(f.className);
        m_driver = openReport(QString::fromLatin1(f.className));
        ASSERT_TRUE(m_driver);
        // Made anew for each window, so the beeps are counted from zero.
        DialogScript script;
        // The zoom starts at 100, so four presses reach 60. The fifth is refused, leaves 60 in
        // place and accounts for both beeps.
        for (const int expected : {90, 80, 70, 60, 60}) {
            m_driver->click(QStringLiteral("cb_menos"));
            EXPECT_EQ(preview()->preview()->zoom(), expected);
        }
        EXPECT_EQ(script.beeps(), 2);
        // Thirteen presses lead from 60 to 190 and the fourteenth is refused, which adds two beeps
        // to the two already counted.
        for (int press = 0; press < 14; ++press)
            m_driver->click(QStringLiteral("cb_mas"));
        EXPECT_EQ(preview()->preview()->zoom(), 190);
        EXPECT_EQ(script.beeps(), 2 + 2);
        // the step is added to whatever the grid holds
        preview()->Modify(QStringLiteral("DataGrid.Print.Preview.Zoom=75"));
        // 75 + 10 = 85: the result is not rounded to a multiple of ten.
        m_driver->click(QStringLiteral("cb_mas"));
        EXPECT_EQ(preview()->preview()->zoom(), 85);
        m_driver->click(QStringLiteral("cb_menos"));
        m_driver->click(QStringLiteral("cb_menos"));
        EXPECT_EQ(preview()->preview()->zoom(), 65);
        m_driver->click(QStringLiteral("cb_1"));
        WindowDriver::settle();
    }
}

TEST_F(ReportFrameTest, ASearchKeepsTheZoomChosen)
{
    openLongReport(QStringLiteral("w_rpt_demo"));
    m_driver->click(QStringLiteral("cb_menos"));
    m_driver->click(QStringLiteral("cb_menos"));
    // The dates and the customer are still in place from openLongReport, so this repeats the same
    // search after the zoom was changed.
    search();
    EXPECT_GT(preview()->RowCount(), 0);
    // Two presses from 100 give 80; a search that reset the preview would bring back 100.
    EXPECT_EQ(preview()->preview()->zoom(), 80);
    EXPECT_EQ(preview()->Describe(QStringLiteral("DataGrid.Print.Preview.Zoom")), QStringLiteral("80"));
}

TEST_F(ReportFrameTest, PagingButtonsMoveByPageAndStopAtTheEnds)
{
    for (const char *className : {"w_rpt_guias_clientes", "w_rpt_demo", "w_rpt_demo2"}) {
        SCOPED_TRACE(className);
        openLongReport(QString::fromLatin1(className));
        const int pages = preview()->preview()->pageCount();
        // With a single page every button would stay on page 1 and the checks below would prove
        // nothing.
        ASSERT_GE(pages, 2);
        EXPECT_EQ(page(), 1);
        m_driver->click(QStringLiteral("cb_anterior"));
        // On the first page cb_anterior has nowhere to go and must not reach page 0.
        EXPECT_EQ(page(), 1);
        m_driver->click(QStringLiteral("cb_siguiente"));
        EXPECT_EQ(page(), 2);
        m_driver->click(QStringLiteral("cb_ultimo"));
        EXPECT_EQ(page(), pages);
        m_driver->click(QStringLiteral("cb_siguiente"));
        EXPECT_EQ(page(), pages);
        m_driver->click(QStringLiteral("cb_anterior"));
        EXPECT_EQ(page(), pages - 1);
        m_driver->click(QStringLiteral("cb_primero"));
        EXPECT_EQ(page(), 1);
        m_driver->click(QStringLiteral("cb_1"));
        WindowDriver::settle();
    }
}

TEST_F(ReportFrameTest, PagingAnEmptyPreviewChangesNothing)
{
    m_driver = openReport(QStringLiteral("w_rpt_totales_x_fecha"));
    ASSERT_TRUE(m_driver);
    for (const char *name : {"cb_primero", "cb_anterior", "cb_siguiente", "cb_ultimo"})
        m_driver->click(QString::fromLatin1(name));
    EXPECT_EQ(preview()->RowCount(), 0);
    // A preview without rows still reports page 1, not 0.
    EXPECT_EQ(page(), 1);
}

TEST_F(ReportFrameTest, ImprimirIsEnabledExactlyWhileThePreviewHoldsRows)
{
    m_driver = openReport(QStringLiteral("w_rpt_totales_x_fecha"));
    ASSERT_TRUE(m_driver);
    EXPECT_FALSE(enabled(QStringLiteral("cb_3")));
    typeRange(kMonthStart, kMonthEnd);
    search();
    EXPECT_GT(preview()->RowCount(), 0);
    EXPECT_TRUE(enabled(QStringLiteral("cb_3")));
    // A search that finds nothing follows one that found rows, so the button has to be switched
    // off again and not merely be off from the start.
    typeRange(QDate(1990, 1, 1), QDate(1990, 1, 1));
    search(true);
    EXPECT_FALSE(enabled(QStringLiteral("cb_3")));
}

TEST_F(ReportFrameTest, EnterInADateFieldPressesBuscar)
{
    m_driver = openReport(QStringLiteral("w_rpt_totales_x_fecha"));
    ASSERT_TRUE(m_driver);
    typeRange(kMonthStart, kMonthEnd);
    // No button is clicked: the rows and the maximised window below can come only from the key.
    m_driver->pressIn(QStringLiteral("em_hasta"), rt::vk::Enter);
    EXPECT_GT(preview()->RowCount(), 0);
    EXPECT_TRUE(window()->isMaximized());
}

// A date box emptied by the user holds no date: Buscar refuses it as it refuses an impossible
// one, instead of searching a range that has no end.
TEST_F(ReportFrameTest, AClearedDateIsRefusedAndNothingIsSearched)
{
    for (const Frame &f : kFrames) {
        for (const char *cleared : {"em_desde", "em_hasta"}) {
            SCOPED_TRACE(std::string(f.className) + " " + cleared);
            m_driver = openReport(QString::fromLatin1(f.className));
            ASSERT_TRUE(m_driver);
            typeRange(kMonthStart, kMonthEnd);
            m_driver->type(QString::fromLatin1(cleared), QString());
            // The refusal expected below shows what the box holds after this key: just the mask,
            // with blanks in place of digits.
            m_driver->pressKey(Qt::Key_Delete);
            // The message names the box by its caption, not by its control name. The other date
            // stays valid, so only the cleared one can be refused.
            const QString caption = qstrcmp(cleared, "em_desde") == 0 ? QStringLiteral("Desde") : QStringLiteral("Hasta");
            searchRefusingDate(QStringLiteral("El valor '  /  /    ' no es válido para %1: falta la fecha.").arg(caption));
            EXPECT_EQ(preview()->RowCount(), 0);
            // The focus has to be in the refused box, so the user can type the date at once.
            EXPECT_TRUE(m_driver->control(QString::fromLatin1(cleared))->hasFocus());
            m_driver->click(QStringLiteral("cb_1"));
            WindowDriver::settle();
        }
    }
}

TEST_F(ReportFrameTest, CerrarClosesAWindowHoldingRows)
{
    m_driver = openReport(QStringLiteral("w_rpt_totales_x_fecha"));
    ASSERT_TRUE(m_driver);
    typeRange(kMonthStart, kMonthEnd);
    search();
    ASSERT_GT(preview()->RowCount(), 0);
    m_driver->click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_rpt_totales_x_fecha")), nullptr);
}

TEST_F(ReportFrameTest, TheMenuButtonsOpenTheirReportsAndNoneOpensTheAgentReport)
{
    // The menu is opened by name through the registry, so the shell's windows have to be
    // registered first.
    registerShell();
    rt::Window opener;
    opener.show();
    const rt::OpenResult menu = rt::WindowRegistry::open(QStringLiteral("w_mnu_zevadizoduvov"), &opener);
    ASSERT_TRUE(menu.ok()) << menu.message.toStdString();
    // The menu gets a driver of its own; it stays in use while the reports open one after another.
    WindowDriver driver(menu.window);
    const struct
    {
        const char *button;
        const char *opens;
    } buttons[] = {
        {"cb_rpt_clientes", "w_rpt_guias_clientes"},
        {"cb_5", "w_rpt_demo"},
        {"cb_13", "w_rpt_totales_x_fecha"},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.button);
        driver.click(QString::fromLatin1(b.button));
        rt::Window *report = rt::WindowRegistry::find(QString::fromLatin1(b.opens));
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(report->isVisible());
        EXPECT_EQ(report->kind(), rt::Window::Kind::Main);
    }
    // Asked before closeAll, while the reports opened by the three presses are still registered.
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_rpt_demo2")), nullptr);
    rt::WindowRegistry::closeAll();
    WindowDriver::settle();
}

} // namespace
