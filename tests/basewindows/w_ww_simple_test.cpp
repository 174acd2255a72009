/*
 * Drives the customer browse window through its own controls and checks the grid, the buttons, the
 * dialogs and the rows left in clientes. SetUp adds customer 40000 and opens the window; a test
 * then types into em_like, clicks a button or presses a key in dw_1, and compares the result with
 * values queried straight from the database. A probe is registered under the customer form's name,
 * so opening that form records the number passed to it. A test that raises a box sets up its
 * DialogScript before the click that brings it. The last test needs no window: it checks the
 * search pattern function directly.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "basewindows/w_ww_simple.h"
#include "maintenance_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kBrowse = QStringLiteral("w_ww_simple");
const QString kCustomerForm = QStringLiteral("w_abm_clientes");

// Stands in for the customer form: remembers the number each opening passed.
class CustomerFormProbe : public rt::Window
{
public:
    // Static because the registry creates the window and the tests hold no instance of it. The
    // list outlives each window, so it has to be cleared before a test counts openings.
    static inline QList<double> openedWith;

protected:
    void open() override { openedWith << parm().number(); }
};

// Every test starts with the browse open and customer 40000 in the table. The tests share a
// database, so numbers from 40000 up are reserved for rows they add themselves.
class CustomerBrowseTest : public basewindows_test::MaintenanceSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }

    void SetUp() override
    {
        MaintenanceSuite::SetUp();
        // The probe must be registered before a test clicks a button that opens the form, since
        // the form is looked up by this name.
        rt::WindowRegistry::registerClass<CustomerFormProbe>(kCustomerForm);
        CustomerFormProbe::openedWith.clear();
        // Also clears 40001 to 40005, which some tests insert. Without it the insert below would
        // run into the row left by the test before.
        admin(QStringLiteral("DELETE FROM clientes WHERE clientes >= 40000"));
        // a number beyond 16 bits, without waybills
        admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, telefono, direccion) "
                             "VALUES (40000, 'Zeta Grande S.A.', '021 555 000', 'Mcal. López 1')"));
        // Opened only after the insert, so the window's first fetch already includes customer
        // 40000.
        m_driver = WindowDriver::open(kBrowse);
        ASSERT_TRUE(m_driver);
    }

    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *list() { return m_driver->grid(QStringLiteral("dw_1")); }
    QLineEdit *searchBox() { return m_driver->control<QLineEdit>(QStringLiteral("em_like")); }

    // The pattern is bound as it stands, so the caller supplies the wildcards: "%C%" counts
    // descriptions with a capital C. A null description matches no pattern, not even "%".
    static int customersLike(const QString &pattern)
    {
        return scalar(QStringLiteral("select count(*) from clientes where descripcion like ?"), {pattern}).toInt();
    }
    // The customer number the list shows in a row.
    long long customerIn(long row) { return list()->GetItemDecimal(row, QStringLiteral("clientes")).toDecimal().convert_to<long long>(); }
    // Types into the search box so that the list holds that customer in row 1.
    void search(const QString &text) { driver().type(QStringLiteral("em_like"), text); }
    // Does no more than settle when the form is not open, so it can be called either way.
    void closeCustomerForm()
    {
        if (rt::Window *form = rt::WindowRegistry::find(kCustomerForm))
            form->closeWindow();
        WindowDriver::settle();
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

// The expected count leaves out customers with a null description, because LIKE '%' does not match
// them.
TEST_F(CustomerBrowseTest, ListsEveryDescribedCustomerByDescription)
{
    EXPECT_EQ(list()->RowCount(), customersLike(QStringLiteral("%")));
    // GetSelectedRow(n) looks for a highlighted row after row n and gives 0 when there is none, so
    // passing 0 searches the whole list.
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    const QString first = scalar(QStringLiteral("select descripcion from clientes order by descripcion limit 1")).toString();
    EXPECT_EQ(list()->GetItemString(1, QStringLiteral("descripcion")).toString(), first);
    EXPECT_TRUE(driver().control(QStringLiteral("cb_modificar"))->isEnabled());
}

// Clicks the header twice: a first ascending sort could leave the list looking the same, while a
// second click would reverse it. Row 0 addresses the header.
TEST_F(CustomerBrowseTest, ThePlainListSortsByNoHeader)
{
    const QString sortBefore = list()->Describe(QStringLiteral("datagrid.table.sort"));
    const QString firstBefore = list()->GetItemString(1, QStringLiteral("descripcion")).toString();
    for (int click = 0; click < 2; ++click)
        driver().clickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion_t"), 0);
    EXPECT_EQ(list()->Describe(QStringLiteral("datagrid.table.sort")), sortBefore);
    EXPECT_EQ(list()->GetItemString(1, QStringLiteral("descripcion")).toString(), firstBefore);
}

TEST_F(CustomerBrowseTest, WithNothingHighlightedDownGoesToRowOneAndUpDoesNothing)
{
    ASSERT_GT(list()->RowCount(), 1);
    // Row 0 stands for all rows here, so this removes the highlight that opening the window put on
    // row 1.
    list()->SelectRow(0, false);
    // Up has to be tried before Down, because Down highlights row 1 and the case without a
    // highlight would be gone.
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Up);
    EXPECT_EQ(list()->GetSelectedRow(0), 0);
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Down);
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    EXPECT_EQ(list()->GetSelectedRow(1), 0);
}

// No button is clicked: each change of the text is enough to fetch the list again. A search
// without a match also switches off the two buttons that act on a row.
TEST_F(CustomerBrowseTest, SearchesAsTheUserTypes)
{
    search(QStringLiteral("C"));
    EXPECT_EQ(list()->RowCount(), customersLike(QStringLiteral("%C%")));
    search(QStringLiteral("Chaco"));
    ASSERT_EQ(list()->RowCount(), 1);
    EXPECT_EQ(customerIn(1), 14);
    // LIKE is case-sensitive here, as on the server
    search(QStringLiteral("chaco"));
    EXPECT_EQ(list()->RowCount(), 0);
    EXPECT_FALSE(driver().control(QStringLiteral("cb_modificar"))->isEnabled());
    EXPECT_FALSE(driver().control(QStringLiteral("cb_eliminar"))->isEnabled());
}

TEST_F(CustomerBrowseTest, TheSearchBoxTakesLettersAndDigitsOnly)
{
    // The space, the percent sign, the underscore and the apostrophe are dropped one by one, and
    // the characters around them stay: "ab1".
    search(QStringLiteral("a b%_'1"));
    EXPECT_EQ(searchBox()->text(), QStringLiteral("ab1"));
    // Typing 45 characters leaves 39, so the rest are dropped without disturbing those already
    // entered.
    search(QString(45, QLatin1Char('x')));
    EXPECT_EQ(searchBox()->text().size(), 39);
}

TEST_F(CustomerBrowseTest, TheSearchTextIsMatchedLiterally)
{
    // The extra rows are decoys. Were "_" still a wildcard, "Uno_" would find both 'Uno_Dos' and
    // 'UnoxDos'; were "%" one, it would list every described customer. The doubled apostrophe is
    // SQL for a single one.
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion) VALUES (40001, 'Cien % Seguro'), "
                         "(40002, 'Cien Seguro'), (40003, 'O''Brien Ltda.'), (40004, 'Uno_Dos'), (40005, 'UnoxDos')"));
    const struct
    {
        const char *text;
        long long customer;
    } cases[] = {{"%", 40001}, {"O'Brien", 40003}, {"Uno_", 40004}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        searchBox()->setText(QString::fromUtf8(c.text));   // past the mask, as pasted text could be
        driver().click(QStringLiteral("cb_1"));
        ASSERT_EQ(list()->RowCount(), 1);
        EXPECT_EQ(customerIn(1), c.customer);
    }
}

TEST_F(CustomerBrowseTest, AgregarProposesTheNextFreeNumber)
{
    driver().click(QStringLiteral("cb_2"));
    ASSERT_EQ(CustomerFormProbe::openedWith.size(), 1);
    // SetUp leaves 40000 as the highest number, so the proposal is 40000 + 1. That is above 32767,
    // which a signed 16-bit number could not hold.
    EXPECT_EQ(CustomerFormProbe::openedWith[0], 40001.0);
}

TEST_F(CustomerBrowseTest, ModificarAndDoubleClickOpenTheSelectedCustomer)
{
    search(QStringLiteral("Grande"));
    driver().click(QStringLiteral("cb_modificar"));
    // Closes the first form so that the double click below has to open it anew and adds a second
    // entry.
    closeCustomerForm();
    search(QStringLiteral("Chaco"));
    driver().doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion"), 1);
    // Comparing the whole list checks the order as well as the numbers, and that each action
    // opened the form just once.
    EXPECT_EQ(CustomerFormProbe::openedWith, (QList<double>{40000.0, 14.0}));
}

TEST_F(CustomerBrowseTest, WithoutASelectedRowModificarAndBorrarDoNothing)
{
    list()->SelectRow(0, false);
    driver().click(QStringLiteral("cb_modificar"));
    driver().click(QStringLiteral("cb_eliminar"));   // an unscripted confirmation would fail the test
    EXPECT_TRUE(CustomerFormProbe::openedWith.isEmpty());
}

// Goes through the confirmation twice, first declining and then accepting, so the first half shows
// that the question alone deletes nothing.
TEST_F(CustomerBrowseTest, DeletesACustomerWithoutWaybills)
{
    const int before = scalar(QStringLiteral("select count(*) from clientes")).toInt();
    search(QStringLiteral("Grande"));
    // Has to stop the test on a mismatch: the delete below acts on the highlighted row and would
    // otherwise remove another customer.
    ASSERT_EQ(customerIn(1), 40000);
    {
        DialogScript script;
        // The last argument is the button the script presses: 2 declines here, and 1 accepts in
        // the next block.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 2);
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from clientes")).toInt(), before);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El cliente ha sido borrado"));
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from clientes where clientes = 40000")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from clientes")).toInt(), before - 1);   // committed
    EXPECT_EQ(list()->RowCount(), 0);   // the list is fetched again with the same search
}

TEST_F(CustomerBrowseTest, RefusesToDeleteACustomerWithWaybills)
{
    const int waybills = scalar(QStringLiteral("select count(*) from guias_internacionales where clientes = 3")).toInt();
    // Without waybills for customer 3 the delete would be allowed and the test would prove
    // nothing.
    ASSERT_GT(waybills, 0);
    search(QStringLiteral("Agroganadera"));
    ASSERT_EQ(customerIn(1), 3);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessage(QStringLiteral("Error"), QStringLiteral("El cliente estaba referenciado en una transaccion"));
        driver().click(QStringLiteral("cb_eliminar"));
        // Asserted rather than expected because the next line reads the second entry. Entry 0 is
        // the question and entry 1 the refusal.
        ASSERT_EQ(script.messages().size(), 2u);
        EXPECT_EQ(script.messages()[1].icon, rt::MessageIcon::StopSign);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from clientes where clientes = 3")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from guias_internacionales where clientes = 3")).toInt(), waybills);
    EXPECT_EQ(list()->RowCount(), 1);
}

TEST_F(CustomerBrowseTest, ADeleteTheDatabaseRefusesShowsItsReasonAndKeepsOtherWork)
{
    // The WHEN clause limits the refusal to customer 40000, so other deletes from the table still
    // go through while the trigger exists.
    admin(QStringLiteral("CREATE FUNCTION refuse_customer() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'cliente protegido'; END $$;"
                         "CREATE TRIGGER refuse_customer BEFORE DELETE ON clientes FOR EACH ROW "
                         "WHEN (OLD.clientes = 40000) EXECUTE FUNCTION refuse_customer()"));
    // work another window left pending on the shared connection
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into clientes (clientes, descripcion) values (40001, 'Pendiente')")), 0);
    search(QStringLiteral("Grande"));
    ASSERT_EQ(customerIn(1), 40000);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessageWhere(QStringLiteral("\"SQL\" box with the reason"), [](const rt::MessageBoxRequest &box) {
                return box.title == QLatin1String("SQL") && box.text.contains(QLatin1String("cliente protegido"));
            });
        driver().click(QStringLiteral("cb_eliminar"));
    }
    // the shared connection's work ends first: dropping the trigger waits for it
    ASSERT_EQ(m_sqlca->commit(), 0);
    // The trigger must go before the test ends, or the delete in the next SetUp would be refused
    // on customer 40000.
    admin(QStringLiteral("DROP TRIGGER refuse_customer ON clientes; DROP FUNCTION refuse_customer()"));
    // Both rows must be there: 40000 because its delete was refused, 40001 because the pending
    // insert survived that failure. Had the error undone the whole transaction, the count would be
    // 1.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from clientes where clientes in (40000, 40001)")).toInt(), 2);
}

TEST_F(CustomerBrowseTest, ArrowKeysMoveTheHighlight)
{
    driver().clickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion"), 1);
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Up);
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Down);
    EXPECT_EQ(list()->GetSelectedRow(0), 2);
    EXPECT_EQ(list()->GetSelectedRow(2), 0);   // one highlighted row
    // Moves to the last row and makes it the only highlighted one, so that Down has nowhere left
    // to go and must leave the highlight in place.
    const long last = list()->RowCount();
    list()->ScrollToRow(last);
    list()->SelectRow(0, false);
    list()->SelectRow(last, true);
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Down);
    EXPECT_EQ(list()->GetSelectedRow(0), last);
}

TEST_F(CustomerBrowseTest, AfterADatabaseErrorOnlyTypingStillSearches)
{
    m_sqlca->rollback();   // the list's read keeps the table until its transaction ends
    // With the table gone under its usual name, the next fetch fails in the database itself.
    admin(QStringLiteral("ALTER TABLE clientes RENAME TO clientes_fuera"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL error\" box"),
                                  [](const rt::MessageBoxRequest &box) { return box.title == QLatin1String("SQL error"); });
        driver().click(QStringLiteral("cb_1"));
    }
    auto *browse = static_cast<w_ww_simple *>(driver().window());
    // The failed fetch sets this flag, and the checks below show what it blocks even after the
    // table is back: cb_1 and cb_2 do nothing, while typing still fetches.
    EXPECT_EQ(browse->errordb, 1);
    // PostgreSQL refuses further statements in a transaction where one has failed, so it is ended
    // before the window is used again.
    m_sqlca->rollback();
    admin(QStringLiteral("ALTER TABLE clientes_fuera RENAME TO clientes"));
    driver().click(QStringLiteral("cb_1"));   // Renovar no longer searches
    EXPECT_EQ(list()->RowCount(), 0);
    driver().click(QStringLiteral("cb_2"));   // nor does Agregar open the form
    EXPECT_TRUE(CustomerFormProbe::openedWith.isEmpty());
    search(QStringLiteral("Chaco"));
    EXPECT_EQ(list()->RowCount(), 1);
}

// Agregar on an empty customer table proposes number 1.
class CustomerBrowseOnEmptyTableTest : public basewindows_test::MaintenanceSuite
{
};

// This fixture does not derive from CustomerBrowseTest, so customer 40000 is not inserted, and the
// test registers and clears the probe itself.
TEST_F(CustomerBrowseOnEmptyTableTest, AgregarProposesNumberOne)
{
    rt::WindowRegistry::registerClass<CustomerFormProbe>(kCustomerForm);
    CustomerFormProbe::openedWith.clear();
    const rt::OpenResult result = rt::WindowRegistry::open(kBrowse);
    ASSERT_TRUE(result.ok());
    WindowDriver driver(result.window);
    EXPECT_EQ(driver.grid(QStringLiteral("dw_1"))->RowCount(), 0);
    EXPECT_FALSE(driver.control(QStringLiteral("cb_eliminar"))->isEnabled());
    driver.click(QStringLiteral("cb_2"));
    EXPECT_EQ(CustomerFormProbe::openedWith, QList<double>{1.0});
}

// A backslash goes before each "%", "_" and backslash of the text, then a bare "%" is put at both
// ends: 50% becomes %50\%%, where only the first and last signs are wildcards. Empty text gives
// %%, which matches any description that is not null.
TEST(CustomerSearchPattern, TakesLikeCharactersLiterally)
{
    const struct
    {
        const char *text;
        const char *pattern;
    } cases[] = {
        {"", "%%"}, {"abc", "%abc%"}, {"50%", "%50\\%%"}, {"a_b", "%a\\_b%"}, {"c:\\x", "%c:\\\\x%"}, {"O'Brien", "%O'Brien%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(containsPattern(QString::fromUtf8(c.text)), QString::fromUtf8(c.pattern));
    }
}

} // namespace
