/*
 * Drives the list of agents: searching, moving the selection, and adding, changing or deleting an
 * agent from its buttons. SetUp() opens the list, so a test starts with it on screen, and rows(),
 * selected() and rowButtons() read its state after each step. Adding and changing go through the
 * separate agent form, which agentForm() finds and a second WindowDriver operates. What was saved
 * is read from the database with description(), and the list is read again after the form has
 * closed.
 */
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "parties/w_ww_agentes_int.h"
#include "parties_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kBrowse = QStringLiteral("w_ww_agentes_int");
const QString kForm = QStringLiteral("w_abm_agentes_int");

class AgentBrowseTest : public parties_test::PartiesSuite
{
protected:
    // The base fixture goes first, then the window. A failed ASSERT here makes gtest skip the test
    // body, so the tests can use the driver without checking it.
    void SetUp() override
    {
        PartiesSuite::SetUp();
        m_driver = WindowDriver::open(kBrowse);
        ASSERT_TRUE(m_driver);
    }
    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *list() { return m_driver->grid(QStringLiteral("dw_1")); }
    // Gives access to members of the list window itself, such as max1. The cast yields null when
    // no window of that type is registered.
    w_ww_agentes_int *browse() { return qobject_cast<w_ww_agentes_int *>(rt::WindowRegistry::find(kBrowse)); }
    // Agent numbers in the order shown, so a comparison checks the order as well as the filter.
    // Rows are counted from 1.
    QList<int> rows()
    {
        QList<int> shown;
        for (long row = 1; row <= list()->RowCount(); ++row)
            shown << list()->GetItemDecimal(row, QStringLiteral("agentes_int_agente")).toLong();
        return shown;
    }
    // The first selected row after row 0, or 0 when none is selected.
    int selected() { return list()->GetSelectedRow(0); }
    // Empties the box one Backspace at a time and then types, as a clerk would, so the list
    // follows the keys. With an empty text the last Backspace is what brings the full list back.
    void search(const QString &text)
    {
        while (!driver().text(QStringLiteral("em_like")).isEmpty())
            driver().pressIn(QStringLiteral("em_like"), rt::vk::Back);
        if (!text.isEmpty())
            driver().type(QStringLiteral("em_like"), text);
    }
    // True when both buttons are enabled. False means that at least one is not.
    bool rowButtons()
    {
        return driver().control(QStringLiteral("cb_modificar"))->isEnabled()
            && driver().control(QStringLiteral("cb_eliminar"))->isEnabled();
    }
    // The agent form once it has become the active window, or null when none is open.
    rt::Window *agentForm()
    {
        rt::Window *form = rt::WindowRegistry::find(kForm);
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }
    // Types into a field of the agent form's grid.
    static void enterInForm(WindowDriver &form, const char *column, const QString &text)
    {
        form.clickCell(QStringLiteral("dw_datos"), QString::fromLatin1(column), 1);
        form.typeInGrid(QStringLiteral("dw_datos"), text);
    }
    static QString description(int agente)
    {
        return scalar(QStringLiteral("select descripcion from agentes_int where agente = ?"), {agente}).toString();
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(AgentBrowseTest, ListsEveryAgentByNumberAndNarrowsByTheBeginningOfTheDescription)
{
    EXPECT_EQ(rows(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(selected(), 1);
    const struct
    {
        const char *typed;
        // "a" finds "Agente Cero", "Alfa" and "alba", which are 0, 1 and 3. "_l" needs an l in
        // second place, so agent 0 drops out.
        QList<int> expected;
    } cases[] = {
        {"a", {0, 1, 3}},    // capitals and small letters alike, by number
        {"AL", {1, 3}},
        {"b", {2}},
        {"o'n", {4}},        // an apostrophe is plain text
        {"_l", {1, 3}},      // _ stands for any one character
        {"zz", {}},
        {"", {0, 1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        search(QString::fromUtf8(c.typed));
        EXPECT_EQ(rows(), c.expected);
        // A search that finds something selects its first row. One that finds nothing leaves no
        // selection, and the row buttons go off with it.
        EXPECT_EQ(selected(), c.expected.isEmpty() ? 0 : 1);
        EXPECT_EQ(rowButtons(), !c.expected.isEmpty());
    }
}

TEST_F(AgentBrowseTest, ArrowsMoveTheSelectionAndAKeyReleasedPutsTheNumberOrderBack)
{
    list()->SetSort(QStringLiteral("agentes_int_descripcion D"));   // as a header click would
    list()->Sort();
    // Clears the selection and puts it on row 1, so the arrow steps below have a known start: 1,
    // 2, 3 and back to 2.
    list()->SelectRow(0, false);
    list()->SelectRow(1, true);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);
    EXPECT_EQ(selected(), 3);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Up);
    EXPECT_EQ(selected(), 2);
    // The up and down arrows leave the descending order alone. Right, a key that does not move the
    // selection, sorts by number again and selects row 1.
    EXPECT_NE(rows(), (QList<int>{0, 1, 2, 3, 4}));
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Right);
    EXPECT_EQ(rows(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(selected(), 1);
}

TEST_F(AgentBrowseTest, AgregarAddsAnAgentThroughTheFormAndTheListShowsItOnReturn)
{
    driver().click(QStringLiteral("cb_2"));
    QPointer<rt::Window> form = agentForm();
    ASSERT_FALSE(form.isNull());
    // max1 is 1 while a form opened by Agregar is up and goes back to 0 once the list has been
    // activated again. Modificar, in the next test, ends with it at 0.
    EXPECT_EQ(browse()->max1, 1);
    {
        WindowDriver formDriver(form);
        enterInForm(formDriver, "agente", QStringLiteral("7"));
        enterInForm(formDriver, "descripcion", QStringLiteral("Nuevo Agente"));
        formDriver.click(QStringLiteral("cb_1"));
    }
    WindowDriver::settle();
    // The QPointer is null because the form closed itself after saving.
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(description(7), QStringLiteral("Nuevo Agente"));
    // The event is sent by hand, so the refresh does not depend on when the window system
    // activates the list.
    browse()->triggerEvent(QStringLiteral("activate"));
    EXPECT_EQ(rows(), (QList<int>{0, 1, 2, 3, 4, 7}));
    EXPECT_EQ(browse()->max1, 0);
}

TEST_F(AgentBrowseTest, ModificarAndADoubleClickOpenTheSelectedAgentToChangeIt)
{
    // "bet" leaves Beta alone in the list, already selected, so Enter opens agent 2.
    search(QStringLiteral("bet"));
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Enter);   // Modificar is the default button
    QPointer<rt::Window> form = agentForm();
    ASSERT_FALSE(form.isNull());
    {
        WindowDriver formDriver(form);
        EXPECT_EQ(formDriver.grid(QStringLiteral("dw_datos"))->GetItemString(1, 2).toString(), QStringLiteral("Beta"));
        enterInForm(formDriver, "descripcion", QStringLiteral("Beta Cargo"));
        formDriver.click(QStringLiteral("cb_1"));
    }
    WindowDriver::settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(description(2), QStringLiteral("Beta Cargo"));
    EXPECT_EQ(browse()->max1, 0);

    search(QString());
    // With the filter gone the list is 0, 1, 2, 3, 4, so row 4 holds agent 3.
    driver().doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("agentes_int_descripcion"), 4);
    form = agentForm();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(WindowDriver(form).grid(QStringLiteral("dw_datos"))->GetItemDecimal(1, 1).toLong(), 3);
}

TEST_F(AgentBrowseTest, DeleteAsksCommitsThenTellsAndLeavesTheAgentsZones)
{
    search(QStringLiteral("b"));
    {
        DialogScript script;
        // The last argument is the answer given to the question: 2 declines, and Beta stays; 1 in
        // the second block confirms.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 2);
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(description(2), QStringLiteral("Beta"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the question"), [](const rt::MessageBoxRequest &box) {
                  return box.text == QStringLiteral("Esta seguro?");
              }, 1)
            .expectMessageWhere(QStringLiteral("\"Suceso\" after the commit"), [](const rt::MessageBoxRequest &box) {
                // the deletion is already visible to others when the user is told
                return box.title == QStringLiteral("Suceso") && box.text == QStringLiteral("El agente ha sido borrado")
                    && count(QStringLiteral("select count(*) from agentes_int where agente = 2")) == 0;
            });
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_TRUE(rows().isEmpty());   // the box's filter stays until the next key
    EXPECT_TRUE(driver().text(QStringLiteral("em_like")).isEmpty());
    // The agent's zone row outlives the agent: deleting touches agentes_int and leaves
    // zonas_x_agentes alone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zonas_x_agentes where agente = 2")), 1);
}

TEST_F(AgentBrowseTest, AFailedDeleteKeepsTheAgentAndTheNextDeleteWorks)
{
    // Sets the database up to refuse deleting agent 1, while other agents can still be deleted.
    refuseDelete(QStringLiteral("agentes_int"), QStringLiteral("agente"), 1);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);   // agent 1
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("registro protegido"));
            });
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(rows(), (QList<int>{0, 1, 2, 3, 4}));
    // The selection is still on row 2 after the refusal, so one Down reaches agent 2 on row 3.
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(description(1), QStringLiteral("Alfa"));

    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);   // agent 2
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El agente ha sido borrado"));
        // The same session deletes again. This works only if the failed delete was rolled back,
        // since PostgreSQL refuses further statements in a failed transaction.
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(rows(), (QList<int>{0, 1, 3, 4}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from agentes_int")), 4);
}

TEST_F(AgentBrowseTest, WithNoSelectedRowModificarAndBorrarDoNothing)
{
    // Row 0 stands for the whole list here, so nothing remains selected.
    list()->SelectRow(0, false);
    driver().click(QStringLiteral("cb_eliminar"));   // an unscripted question would fail the test
    driver().click(QStringLiteral("cb_modificar"));
    WindowDriver::settle();
    // Modificar must not open the form without an agent, because the form would then start a new
    // one.
    EXPECT_EQ(agentForm(), nullptr);
    EXPECT_EQ(count(QStringLiteral("select count(*) from agentes_int")), 5);
}

} // namespace
