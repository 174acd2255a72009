/*
 * Exercises the currency list window and the edit form it opens, against four seeded currencies.
 * The list is checked through two readers, names() for the rows shown and selected() for the
 * highlighted one, while the search box em_like narrows the list by name. Adding and editing open
 * a second window, which is looked up in the window registry and driven by its own WindowDriver.
 * Failures are provoked with database triggers, so the tests can check that the screen keeps its
 * state and the table its rows.
 */
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "rate_form_driver.h"
#include "rates/w_ww_monedas.h"
#include "rates_fixture.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kBrowse = QStringLiteral("w_ww_monedas");
const QString kForm = QStringLiteral("w_abm_monedas");

class CurrencyBrowseTest : public rates_test::RatesSuite
{
protected:
    void SetUp() override
    {
        RatesSuite::SetUp();
        // The rows go in before the window is opened, so its first list already has them. The
        // doubled quote is SQL escaping: the stored name is Ducado d'Oro, which the search test
        // needs for its apostrophe cases.
        admin(QStringLiteral("INSERT INTO monedas VALUES (1, 'U$S', 'Dolar'), (2, '$', 'Peso'), "
                             "(3, 'DOR', 'Ducado d''Oro'), (4, 'E', 'Euro')"));
        m_driver = WindowDriver::open(kBrowse);
        ASSERT_TRUE(m_driver);
    }

    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *list() { return m_driver->grid(QStringLiteral("dw_1")); }
    // Grid rows count from 1 to RowCount() inclusive, so an empty list skips the loop and gives an
    // empty result.
    QStringList names()
    {
        QStringList shown;
        for (long row = 1; row <= list()->RowCount(); ++row)
            shown << list()->GetItemString(row, QStringLiteral("descripcion")).toString();
        return shown;
    }
    QString selected()
    {
        // The search for a selected row starts from 0, ahead of the first row. A result below 1
        // means nothing is selected and becomes an empty string, which is how an empty list
        // compares equal in the tests.
        const long row = list()->GetSelectedRow(0);
        return row < 1 ? QString() : list()->GetItemString(row, QStringLiteral("descripcion")).toString();
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(CurrencyBrowseTest, NarrowsToTheNamesBeginningWithWhatIsTypedQuotesIncluded)
{
    // The order is by name: by number it would be Dolar, Peso, Ducado d'Oro, Euro.
    EXPECT_EQ(names(), (QStringList{"Dolar", "Ducado d'Oro", "Euro", "Peso"}));
    // The cases run in sequence in the same window, each typed over the one before. Upper and
    // lower case are mixed on purpose, since "d" has to find Dolar and "DU" has to find Ducado
    // d'Oro.
    const struct
    {
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"d", {"Dolar", "Ducado d'Oro"}},
        {"DU", {"Ducado d'Oro"}},
        {"ducado d'", {"Ducado d'Oro"}},   // the apostrophe is plain text
        {"'", {}},
        {"_uro", {"Euro"}},                // % and _ stay wildcards of the name pattern
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        driver().type(QStringLiteral("em_like"), QString::fromUtf8(c.typed));
        EXPECT_EQ(names(), c.expected);
        // value(0) gives an empty string when no name is expected, the same answer selected()
        // gives without a selection, so the "'" case needs no branch of its own.
        EXPECT_EQ(selected(), c.expected.value(0));
        // With no currency listed there is nothing to edit, so the button must be disabled.
        EXPECT_EQ(driver().control(QStringLiteral("cb_modificar"))->isEnabled(), !c.expected.isEmpty());
    }
    // erasing the text shows every currency again
    for (int n = 0; n < 4; ++n)
        driver().press(rt::vk::Back);
    // The last case typed was "_uro", four characters, which is why four presses of Back empty the
    // box. A longer last case would need more presses.
    EXPECT_EQ(names(), (QStringList{"Dolar", "Ducado d'Oro", "Euro", "Peso"}));
    EXPECT_EQ(selected(), QStringLiteral("Dolar"));
}

TEST_F(CurrencyBrowseTest, UpAndDownMoveTheSelectionFromTheSearchBox)
{
    // The key goes to the search box and not to the list, yet the selection moves from the first
    // row, Dolar, to the second.
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);
    EXPECT_EQ(selected(), QStringLiteral("Ducado d'Oro"));
    driver().press(rt::vk::Down);
    driver().press(rt::vk::Down);
    driver().press(rt::vk::Down);   // stops at the last row
    EXPECT_EQ(selected(), QStringLiteral("Peso"));
    // One Up from the last row has to land on Euro. If the extra Down had been counted beyond the
    // end, the selection would still be on Peso.
    driver().press(rt::vk::Up);
    EXPECT_EQ(selected(), QStringLiteral("Euro"));
}

TEST_F(CurrencyBrowseTest, DeletesTheSelectedCurrencyAndAFailedDeleteKeepsIt)
{
    // The WHEN clause limits the refusal to currency 1, so with the trigger still in place Dolar
    // cannot be deleted and Euro can.
    admin(QStringLiteral("CREATE FUNCTION niega_moneda() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "RAISE EXCEPTION 'moneda en uso'; END $$;"
                         "CREATE TRIGGER niega_moneda BEFORE DELETE ON monedas FOR EACH ROW WHEN (OLD.moneda = 1) "
                         "EXECUTE FUNCTION niega_moneda();"));
    driver().type(QStringLiteral("em_like"), QStringLiteral("dol"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        script.expectMessageWhere(QStringLiteral("the database's text"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("moneda en uso"));
        });
        driver().click(QStringLiteral("cb_eliminar"));
    }
    // After a refused delete both the list and the search text stay as they were, so the user is
    // still on the same currency.
    EXPECT_EQ(names(), (QStringList{"Dolar"}));
    EXPECT_EQ(driver().control<QLineEdit>(QStringLiteral("em_like"))->text(), QStringLiteral("dol"));

    driver().type(QStringLiteral("em_like"), QStringLiteral("eu"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        script.expectMessage(QStringLiteral("Suceso"), QStringLiteral("La moneda ha sido borrada"));
        driver().click(QStringLiteral("cb_eliminar"));
    }
    // Checking number 4 and the total together shows that Euro went and nothing else did: four
    // seeded, three left.
    EXPECT_EQ(count(QStringLiteral("select count(*) from monedas where moneda = 4")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from monedas")), 3);
    // A successful delete clears the search text, unlike the refused one above; "eu" would
    // otherwise leave an empty list.
    EXPECT_TRUE(driver().control<QLineEdit>(QStringLiteral("em_like"))->text().isEmpty());
    EXPECT_FALSE(transactionOpen());
}

TEST_F(CurrencyBrowseTest, AddsACurrencyUnderTheNextNumberAfterCheckingNameAndSymbol)
{
    driver().click(QStringLiteral("cb_2"));
    rt::Window *form = rt::WindowRegistry::find(kForm);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // A QPointer turns null when its window is destroyed, so the later check for a closed form
    // does not touch a dangling pointer.
    QPointer<rt::Window> alive(form);
    WindowDriver formDriver(form);
    {
        // The description is checked before the symbol, and each refusal leaves the form open.
        // That is why the same driver can go on to fill in one field at a time.
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Debe especificar la descripcion de la moneda"));
        formDriver.click(QStringLiteral("cb_1"));
    }
    rates_test::enterCell(formDriver, QStringLiteral("dw_datos"), QStringLiteral("descripcion"), 1, QStringLiteral("Real"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Debe especificar el simbolo de la moneda"));
        formDriver.click(QStringLiteral("cb_1"));
    }
    rates_test::enterCell(formDriver, QStringLiteral("dw_datos"), QStringLiteral("simbolo"), 1, QStringLiteral("R$"));
    formDriver.click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    // A null pointer means that the form was destroyed, not merely hidden, after the save that
    // succeeded.
    EXPECT_TRUE(alive.isNull());
    // The seed ends at number 4, so the new currency has to be stored as 5.
    EXPECT_EQ(scalar(QStringLiteral("select descripcion || simbolo from monedas where moneda = 5")).toString(),
              QStringLiteral("RealR$"));

    // The form had taken the focus, so the browse window is brought back to the front before its
    // list is counted: four seeded currencies and the new one.
    driver().window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(driver().window()));
    WindowDriver::settle();
    EXPECT_EQ(names().size(), 5);
}

TEST_F(CurrencyBrowseTest, AFailedSaveKeepsTheFormOpenWithWhatWasTyped)
{
    // Narrowing to "peso" leaves that currency selected, and the edit button opens the form on the
    // selected one. The "$" checked below confirms that the right currency was loaded.
    driver().type(QStringLiteral("em_like"), QStringLiteral("peso"));
    driver().click(QStringLiteral("cb_modificar"));
    rt::Window *form = rt::WindowRegistry::find(kForm);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    WindowDriver formDriver(form);
    EXPECT_EQ(formDriver.grid(QStringLiteral("dw_datos"))->GetItemString(1, QStringLiteral("simbolo")).toString(),
              QStringLiteral("$"));
    rates_test::enterCell(formDriver, QStringLiteral("dw_datos"), QStringLiteral("descripcion"), 1,
                         QStringLiteral("Peso uruguayo"));
    // The trigger is created only once the form is open and changed, and it refuses every update
    // of a currency, so the failure comes from the save itself.
    admin(QStringLiteral("CREATE FUNCTION niega_cambio() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "RAISE EXCEPTION 'nombre demasiado largo'; END $$;"
                         "CREATE TRIGGER niega_cambio BEFORE UPDATE ON monedas FOR EACH ROW "
                         "EXECUTE FUNCTION niega_cambio();"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the database's text"),
                                  [](const rt::MessageBoxRequest &box) { return box.title == QStringLiteral("SQL"); });
        script.expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        formDriver.click(QStringLiteral("cb_1"));
    }
    // Comparing with the earlier pointer shows that this is the same window, not one closed and
    // opened again.
    ASSERT_EQ(rt::WindowRegistry::find(kForm), form);
    EXPECT_EQ(formDriver.grid(QStringLiteral("dw_datos"))->GetItemString(1, QStringLiteral("descripcion")).toString(),
              QStringLiteral("Peso uruguayo"));
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from monedas where moneda = 2")).toString(),
              QStringLiteral("Peso"));
}

} // namespace
