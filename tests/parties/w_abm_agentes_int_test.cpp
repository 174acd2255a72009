/*
 * Drives the agent form through its fields and buttons and checks both what its grids show and
 * what ends up in the database. A test opens the form with or without a number, enter() types into
 * the one row of dw_datos, accept() clicks cb_1, and the outcome is read from the grid, from
 * formOpen() or with a query. An expected message box is announced to a DialogScript before the
 * action that raises it. The helpers that touch the form share one driver, so openForm() has to
 * come before them.
 */
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "parties_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_agentes_int");
const QString kAgent = QStringLiteral("dw_datos");
const QString kZones = QStringLiteral("dw_detalles");

class AgentFormTest : public parties_test::PartiesSuite
{
protected:
    // Called without an argument it passes an empty parameter, which is how the form is opened for
    // an agent that has no number yet.
    void openForm(const rt::WindowParm &parm = {})
    {
        m_driver = WindowDriver::open(kForm, parm);
        ASSERT_TRUE(m_driver);
        m_form = m_driver ? m_driver->window() : nullptr;
    }
    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *agent() { return m_driver->grid(kAgent); }
    rt::DataGrid *zones() { return m_driver->grid(kZones); }
    rt::Value number() { return agent()->GetItemDecimal(1, 1); }
    rt::Value description() { return agent()->GetItemString(1, 2); }
    // m_form is a QPointer, so it turns null by itself when the window is destroyed. That is how a
    // test sees that a save closed the form.
    bool formOpen() const { return !m_form.isNull(); }
    // Types into row 1 and leaves the field with Tab, so the grid has taken the text before the
    // test reads an item back.
    void enter(const char *column, const QString &text)
    {
        driver().clickCell(kAgent, QString::fromLatin1(column), 1);
        driver().typeInGrid(kAgent, text);
        driver().pressInGrid(kAgent, rt::vk::Tab);
    }
    // settle() comes after the click so that a form closing itself on a successful save is gone by
    // the time formOpen() is read.
    void accept() { driver().click(QStringLiteral("cb_1")); WindowDriver::settle(); }
    static int agents() { return count(QStringLiteral("select count(*) from agentes_int")); }

private:
    std::unique_ptr<WindowDriver> m_driver;
    QPointer<rt::Window> m_form;
};

// A missing number must not be taken for 0, because agent 0 is a real row. If it were, the form
// would open on "Agente Cero", and saving could overwrite that agent.
TEST_F(AgentFormTest, OpenedWithoutANumberStartsANewAgentEvenWhileAgentZeroExists)
{
    openForm();
    EXPECT_TRUE(number().isNull());
    EXPECT_TRUE(description().isNull());
    enter("agente", QStringLiteral("8"));
    enter("descripcion", QStringLiteral("Ocho Cargo"));
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from agentes_int where agente = 8")).toString(),
              QStringLiteral("Ocho Cargo"));
    // Agent 0 still has its own description, so the save went to a new row 8.
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from agentes_int where agente = 0")).toString(),
              QStringLiteral("Agente Cero"));
}

TEST_F(AgentFormTest, OpenedWithANumberLooksItUpAndZeroIsANumberToo)
{
    const struct
    {
        double passed;
        // With 3 the form shows "alba". With 12, which is not on file, it keeps the number and
        // leaves the description null.
        const char *shown;   // null: a new agent carrying the number
    } cases[] = {{0, "Agente Cero"}, {3, "alba"}, {12, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.passed);
        openForm(rt::WindowParm::fromNumber(c.passed));
        EXPECT_EQ(number().toLong(), long(c.passed));
        if (c.shown)
            EXPECT_EQ(description().toString(), QString::fromLatin1(c.shown));
        else
            EXPECT_TRUE(description().isNull());
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

TEST_F(AgentFormTest, TypingANumberLoadsThatAgentOrKeepsTheNumberForANewOne)
{
    openForm();
    // Typed first so that a loaded agent has something to replace: entering 4 must put "O'Neil
    // Cargo" over "Borrador".
    enter("descripcion", QStringLiteral("Borrador"));
    enter("agente", QStringLiteral("4"));
    EXPECT_EQ(description().toString(), QStringLiteral("O'Neil Cargo"));
    // 15 is not on file, so the description of agent 4 must go. Left in place, it would be saved
    // under the new number.
    enter("agente", QStringLiteral("15"));
    EXPECT_EQ(number().toLong(), 15);
    EXPECT_TRUE(description().isNull());
}

TEST_F(AgentFormTest, RefusedSavesSayWhyAndKeepTheFormOpen)
{
    openForm();
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar la descripcion del agente"));
        accept();
    }
    EXPECT_TRUE(formOpen());
    // The refusal also puts the caret in the field that is missing.
    EXPECT_EQ(agent()->GetColumnName(), QStringLiteral("descripcion"));

    // a new agent without a number: the database refuses the row
    enter("descripcion", QStringLiteral("Sin numero"));
    {
        DialogScript script;
        // Two boxes are expected in this order: the database error, matched by its title alone,
        // and then the form's own message.
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                  return box.title == QStringLiteral("SQL");
              })
            .expectMessage(QStringLiteral("Error"), QStringLiteral("Ha ocurrido un error durante la grabación"));
        accept();
    }
    ASSERT_TRUE(formOpen());
    EXPECT_EQ(description().toString(), QStringLiteral("Sin numero"));
    // The table still holds the five agents it started with, 0 to 4.
    EXPECT_EQ(agents(), 5);

    // corrected, the same form saves
    enter("agente", QStringLiteral("20"));
    // The description is typed again after the number, because a number that is not on file
    // empties it, as 15 does in the test above.
    enter("descripcion", QStringLiteral("Con numero"));
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(agents(), 6);
}

// Going backwards from cb_1 with Shift+Tab reaches the zones grid, which must send the clerk back
// to the empty description.
TEST_F(AgentFormTest, TheFocusCannotStayInTheZonesGridWhileTheDescriptionIsEmpty)
{
    openForm();
    enter("agente", QStringLiteral("9"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("La descripcion no puede ser nula"));
        // the zones grid lies outside the window but stays in the Tab chain, before Aceptar
        driver().pressIn(QStringLiteral("cb_1"), rt::vk::Tab, Qt::ShiftModifier);
        // Verified inside the block, so the message is known to come from the key press alone,
        // before the focus is looked at.
        script.verify();
    }
    // The focus may be on the grid itself or on an editor inside it; either counts as being back
    // in the agent's data.
    EXPECT_TRUE(agent()->hasFocus() || agent()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(agent()->GetColumnName(), QStringLiteral("descripcion"));
}

// Rows come and go in dw_detalles, yet after saving zonas_x_agentes holds the one row it is
// expected to hold, agent 2 with zone 1. The zone chosen here, "Sur", has the value 2 and is not
// stored.
TEST_F(AgentFormTest, TheZonesGridAddsAndDeletesRowsThatNeverReachTheDatabase)
{
    openForm(rt::WindowParm::fromNumber(2));
    // Eliminar Item lies outside the window, as the zones grid does: Tab reaches it
    driver().pressByKeyboard(QStringLiteral("cb_3"));   // on no row it leaves one empty row
    ASSERT_EQ(zones()->RowCount(), 1);
    {
        DialogScript script;
        // Enter on a row without a zone is refused and adds nothing, so the count stays at 1.
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe zona para el agente"));
        driver().pressInGrid(kZones, rt::vk::Enter);
        script.verify();
    }
    EXPECT_EQ(zones()->RowCount(), 1);
    driver().chooseInGrid(kZones, QStringLiteral("Sur"));
    // Now that row 1 has a zone, Enter adds row 2 and moves to it.
    driver().pressInGrid(kZones, rt::vk::Enter);
    ASSERT_EQ(zones()->RowCount(), 2);
    EXPECT_EQ(zones()->GetRow(), 2);
    EXPECT_EQ(zones()->GetItemDecimal(1, QStringLiteral("zona")).toLong(), 2);
    // cb_3 deletes the current row, here the empty row 2, leaving the one with "Sur" when the form
    // is saved.
    driver().pressByKeyboard(QStringLiteral("cb_3"));
    EXPECT_EQ(zones()->RowCount(), 1);
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(count(QStringLiteral("select count(*) from zonas_x_agentes")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zonas_x_agentes where agente = 2 and zona = 1")), 1);
}

} // namespace
