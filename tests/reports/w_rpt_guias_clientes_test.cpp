// Waybills per customer: the boxes' filter, the customer grid and the printed report.
#include <QCheckBox>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

#include "report_fixture.h"
#include "reports/w_rpt_guias_clientes.h"
#include "runtime/datagrid/datagrid.h"
#include "support/dialog_script.h"
#include "support/pdf_text.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;
using namespace reports_test;

namespace {

const QString kWindow = QStringLiteral("w_rpt_guias_clientes");

// The March waybills this report can list at all (customer and city on file), with their
// billing mark and their customer's type.
struct Listed
{
    const char *guia;
    const char *facturado;   // null: no mark
    const char *tipo;        // null: no type
};
// The rows stay in ascending waybill order, because the combination test appends its matches in
// this order and compares them with a sorted list. The two nulls matter as much as the letters:
// Q0003 has no billing mark and Q0006 no customer type.
const Listed kListed[] = {
    {"Q0001", "S", "C"}, {"Q0002", "N", "C"}, {"Q0003", nullptr, "C"},
    {"Q0004", "S", "V"}, {"Q0005", "N", "V"}, {"Q0006", "S", nullptr},
};

// A null value equals nothing here, as a null column in SQL satisfies no comparison. Callers that
// need "not equal" must therefore test for null themselves first.
bool is(const char *value, const char *expected)
{
    return value && qstrcmp(value, expected) == 0;
}

class GuiasClientesTest : public ReportSuite
{
protected:
    // The base set-up runs before the window opens. A fatal assertion in SetUp keeps the test body
    // from running, so the tests can use m_driver without checking it again.
    void SetUp() override
    {
        ReportSuite::SetUp();
        m_driver = openReport(kWindow);
        ASSERT_TRUE(m_driver);
    }

    QCheckBox *box(const char *name) { return m_driver->control<QCheckBox>(QString::fromLatin1(name)); }
    // Clicks the box when it is not as wanted.
    void tick(const char *name, bool ticked)
    {
        // A click flips the box, so it is sent only when the present state differs; clicking a box
        // that is already right would undo it.
        if (box(name)->isChecked() != ticked)
            m_driver->click(QString::fromLatin1(name));
        // A fatal failure here leaves this helper but not the calling test, which carries on with
        // its next statement.
        ASSERT_EQ(box(name)->isChecked(), ticked);
    }
    rt::DataGrid *customer() { return m_driver->grid(QStringLiteral("dw_2")); }
    void typeCustomer(const QString &code) { typeParameter(QStringLiteral("clientes"), code); }
    // Sorts a copy of the listed waybills, so the comparisons hold whatever order the report puts
    // its rows in.
    QStringList sortedWaybills()
    {
        QStringList rows = waybills();
        rows.sort();
        return rows;
    }
};

TEST_F(GuiasClientesTest, FilterBuiltFromTheBoxesKeepsItsExactForm)
{
    // Each pair of boxes yields one condition: none when both are ticked, the matching one when a
    // single box is, and a comparison with 'J' when neither is. The spaces are compared too, so
    // all four ticked gives three blanks and not an empty text.
    const struct
    {
        bool facturadas, noFacturadas, ventanilla, corporativo;
        const char *filter;
    } cases[] = {
        {true, true, true, true, "   "},
        {true, true, true, false, " clientes_tipo = 'V' "},
        {true, false, false, true, " guias_internacionales_facturadomd = 'S'  and  clientes_tipo = 'C' "},
        {false, true, true, true, " guias_internacionales_facturadomd <> 'S'   "},
        {false, false, false, false, " guias_internacionales_facturadomd = 'J'  and  clientes_tipo = 'J' "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(w_rpt_guias_clientes::searchFilter(c.facturadas, c.noFacturadas, c.ventanilla, c.corporativo),
                  QString::fromLatin1(c.filter));
    }
}

TEST_F(GuiasClientesTest, EachCombinationOfTheFourBoxesListsTheWaybillsItNames)
{
    typeRange(kMonthStart, kMonthEnd);
    m_driver->click(QStringLiteral("cbx_todos_clientes"));
    // The four low bits of the counter are the four boxes, so 0 to 15 covers every combination.
    // Combination 5, for example, is facturadas plus ventanilla and expects just Q0004, the one
    // waybill with mark S and type V.
    for (int combination = 0; combination < 16; ++combination) {
        const bool facturadas = combination & 1;
        const bool noFacturadas = combination & 2;
        const bool ventanilla = combination & 4;
        const bool corporativo = combination & 8;
        SCOPED_TRACE(w_rpt_guias_clientes::searchFilter(facturadas, noFacturadas, ventanilla, corporativo).toStdString());
        // The window is kept from one pass to the next, with its range and customer, so the boxes
        // still hold the previous combination and may or may not need a click.
        tick("cbx_facturadas", facturadas);
        tick("cbx_no_facturadas", noFacturadas);
        tick("cbx_ventanilla", ventanilla);
        tick("cbx_corporativo", corporativo);

        QStringList expected;
        for (const Listed &l : kListed) {
            // Follows SQL's treatment of null: a missing mark is neither 'S' nor different from
            // 'S'. Q0003 is therefore expected only when both billing boxes are ticked and the
            // condition drops out.
            const bool billing = (facturadas && noFacturadas) ? true
                                 : facturadas                 ? is(l.facturado, "S")
                                 : noFacturadas               ? (l.facturado && !is(l.facturado, "S"))
                                                              : is(l.facturado, "J");
            // The same rule for the type: Q0006, without one, appears only with both type boxes
            // ticked. With neither ticked the test is for 'J', which no row of kListed has, so
            // nothing is expected.
            const bool type = (ventanilla && corporativo) ? true
                              : ventanilla                ? is(l.tipo, "V")
                              : corporativo               ? is(l.tipo, "C")
                                                          : is(l.tipo, "J");
            if (billing && type)
                expected.append(QString::fromLatin1(l.guia));
        }
        // The argument tells the helper whether to expect the no-data box, which depends on the
        // combination.
        search(expected.isEmpty());
        EXPECT_EQ(sortedWaybills(), expected);
        EXPECT_EQ(m_driver->control(QStringLiteral("cb_3"))->isEnabled(), !expected.isEmpty());
    }
}

TEST_F(GuiasClientesTest, SearchedAtOnceWithNoCustomerFindsNothing)
{
    // Neither dates nor customer are entered, so this searches with what the window holds on
    // opening. It must still end maximized although nothing was found.
    search(true);
    EXPECT_EQ(preview()->RowCount(), 0);
    EXPECT_TRUE(m_driver->window()->isMaximized());
}

TEST_F(GuiasClientesTest, TodosLosClientesLocksTheCustomerAtZeroWhichStaysWhenCleared)
{
    typeRange(kMonthStart, kMonthEnd);
    m_driver->click(QStringLiteral("cbx_todos_clientes"));
    // Ticking the box does two things to the customer grid: it disables it and puts 0 in its first
    // row and column, the code that stands for every customer.
    EXPECT_FALSE(customer()->isEnabled());
    EXPECT_EQ(customer()->GetItemNumber(1, 1).toLong(), 0);
    search();
    EXPECT_EQ(sortedWaybills(), (QStringList{"Q0001", "Q0002", "Q0003", "Q0004", "Q0005", "Q0006"}));

    // Unticking enables the grid again but does not bring back a code. The 0 stays, so the second
    // search still lists the same six waybills.
    m_driver->click(QStringLiteral("cbx_todos_clientes"));
    EXPECT_TRUE(customer()->isEnabled());
    EXPECT_EQ(customer()->GetItemNumber(1, 1).toLong(), 0);
    search();
    EXPECT_EQ(preview()->RowCount(), 6);
}

TEST_F(GuiasClientesTest, ACustomerCodeStillBeingTypedIsTheOneSearched)
{
    typeRange(kMonthStart, kMonthEnd);
    typeCustomer(QStringLiteral("9002"));
    search();
    // both ends of the range are included
    EXPECT_EQ(sortedWaybills(), (QStringList{"Q0004", "Q0005"}));
    // the name shows beside the code
    EXPECT_EQ(customer()->store().cellText(1, QStringLiteral("clientes_1")), kCounter);

    // A second code goes into the same grid after a finished search, so the new result must
    // replace the earlier rows and not add to them.
    typeCustomer(QStringLiteral("9001"));
    search();
    EXPECT_EQ(sortedWaybills(), (QStringList{"Q0001", "Q0002", "Q0003"}));
}

// A customer number takes ten digits: the report lists that customer's waybills, never those of
// customer 2147483647, the largest 32-bit number, which it was once cut to.
TEST_F(GuiasClientesTest, ATenDigitCustomerListsItsOwnWaybills)
{
    addTenDigitCustomers();
    typeRange(kMonthStart, kMonthEnd);
    typeCustomer(QStringLiteral("9999999999"));
    search();
    // A non-fatal check, so that the customers added above are removed even when the list is wrong
    // and later tests do not meet them.
    EXPECT_EQ(sortedWaybills(), QStringList{QStringLiteral("QX002")});
    removeTenDigitCustomers();
}

TEST_F(GuiasClientesTest, ACustomerPickedByNameIsSearched)
{
    typeRange(kMonthStart, kMonthEnd);
    // Picking a name has to set the code as well: the first column must read 9001 afterwards, and
    // the rows must be those that typing 9001 gives.
    pickParameter(QStringLiteral("clientes_1"), kCorporate);
    search();
    EXPECT_EQ(customer()->GetItemNumber(1, 1).toLong(), 9001);
    EXPECT_EQ(sortedWaybills(), (QStringList{"Q0001", "Q0002", "Q0003"}));
}

TEST_F(GuiasClientesTest, BadInputEndsInTheNoDataBoxAndNoDateIsRefused)
{
    const struct
    {
        const char *what;
        QString from, to, code;
        const char *refusal = nullptr;   // the box refusing a date that is none; else the no-data box
    } cases[] = {
        {"end before start", shown(kMonthEnd), shown(kMonthStart), QStringLiteral("9001")},
        {"impossible start", QStringLiteral("31/02/2001"), shown(kMonthEnd), QStringLiteral("9001"),
         "El valor '31/02/2001' no es válido para Desde."},
        {"impossible end", shown(kMonthStart), QStringLiteral("45/03/2001"), QStringLiteral("9001"),
         "El valor '45/03/2001' no es válido para Hasta."},
        {"unknown customer", shown(kMonthStart), shown(kMonthEnd), QStringLiteral("424242")},
        {"no waybills then", QStringLiteral("01/01/1990"), QStringLiteral("31/12/1990"), QStringLiteral("9001")},
    };
    // The cases share one window, so both dates and the code are typed again every time; otherwise
    // an impossible date from one case would carry over into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_driver->type(QStringLiteral("em_desde"), c.from);
        m_driver->type(QStringLiteral("em_hasta"), c.to);
        typeCustomer(c.code);
        if (c.refusal)
            searchRefusingDate(QString::fromUtf8(c.refusal));
        else
            search(true);
        EXPECT_EQ(preview()->RowCount(), 0);
        EXPECT_FALSE(m_driver->control(QStringLiteral("cb_3"))->isEnabled());
    }
}

TEST_F(GuiasClientesTest, PrintsLandscapePagesHeadedByTheirFirstCustomerAndCountingTheirWaybills)
{
    typeRange(kLongStart, kLongEnd);
    m_driver->click(QStringLiteral("cbx_todos_clientes"));
    search();
    // Fatal, because the map below and the final sum both rest on the preview holding the full
    // long range.
    ASSERT_EQ(preview()->RowCount(), kLongRows);
    // Maps each waybill to its customer's name as the preview has them. Both are trimmed so that
    // padding cannot spoil the match with text read from the PDF.
    std::map<QString, QString> customerOf;
    for (long row = 1; row <= preview()->RowCount(); ++row)
        customerOf[preview()->GetItemString(row, QStringLiteral("guias_internacionales_guia")).toString().trimmed()] =
            preview()->GetItemString(row, QStringLiteral("clientes_descripcion")).toString().trimmed();

    const QString pdf = printThroughTheDialog();
    EXPECT_TRUE(intl::test::pdfIsLandscape(pdf));
    const int pages = intl::test::pdfPages(pdf);
    // With a single page, a heading taken from the page's first row could not be told from one
    // taken from the report's first row.
    ASSERT_GE(pages, 2);
    static const QRegularExpression waybill(QStringLiteral("\\bQM\\d{4}\\b"));
    static const QRegularExpression footer(QStringLiteral("Total Guías:\\s*(\\d+)"));
    int counted = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = intl::test::pdfPageText(pdf, page);
        QStringList onPage;
        for (auto it = waybill.globalMatch(text); it.hasNext();)
            onPage.append(it.next().captured());
        // Guards the call to first() below, which needs a non-empty list.
        ASSERT_FALSE(onPage.isEmpty());
        const QString firstCustomer = customerOf[onPage.first()];
        // The column title "Guía" marks where the page heading ends, so the name and the period
        // are sought only in the text before it and not among the rows.
        const qsizetype header = text.indexOf(QStringLiteral("Guía"));
        EXPECT_TRUE(text.left(header).contains(firstCustomer)) << text.toStdString();
        EXPECT_TRUE(text.left(header).contains(QStringLiteral("Periodo Comprendido desde el ")));
        const QRegularExpressionMatch total = footer.match(text);
        ASSERT_TRUE(total.hasMatch()) << text.toStdString();
        // The footer counts its own page. Repeated numbers stay in onPage, so a row printed twice
        // on a page shows up as a difference.
        EXPECT_EQ(total.captured(1).toInt(), onPage.size());
        counted += int(onPage.size());
    }
    // Adding up the pages catches a row lost or repeated at a page break, which the per-page
    // counts alone would accept.
    EXPECT_EQ(counted, kLongRows);
}

TEST_F(GuiasClientesTest, ExportsTheListedWaybillsToAWorkbook)
{
    typeRange(kMonthStart, kMonthEnd);
    typeCustomer(QStringLiteral("9001"));
    search();
    const QStringList texts = intl::test::workbookTexts(exportThroughTheDialog());
    for (const QString &expected : {QStringLiteral("Guía"), QStringLiteral("Q0001"), QStringLiteral("Q0003"),
                                    QStringLiteral("Puerto Quimera")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    // Q0004 lies in the same month but belongs to customer 9002, so its absence shows that the
    // workbook follows the search and not just the dates.
    EXPECT_FALSE(texts.contains(QStringLiteral("Q0004")));
}

} // namespace
