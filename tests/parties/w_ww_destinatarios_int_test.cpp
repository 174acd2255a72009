#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "parties/w_ww_destinatarios_int.h"
#include "parties_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kBrowse = QStringLiteral("w_ww_destinatarios_int");
const QString kForm = QStringLiteral("w_abm_destinatarios_int");
const QString kWaybillForm = QStringLiteral("w_abm_guias_int");

// Stands in for the waybill form: one grid dw_datos whose current field takes what the
// recipient browse picks.
class WaybillStandIn : public rt::Window
{
public:
    WaybillStandIn()
    {
        // The definition is registered under a name first, because setDataObject below refers to
        // it by that name alone.
        rt::DataObjectBuilder b(QStringLiteral("stand_in_guia"), rt::Presentation::Freeform);
        b.band(QStringLiteral("detail"), 200);
        b.column(QStringLiteral("cons_desc"), QStringLiteral("char(150)")).edit(150).tab(10).at(20, 20, 1000, 76);
        rt::registerDataObject(b.build());
        m_grid = new rt::DataGrid(this);
        m_grid->setObjectName(QStringLiteral("dw_datos"));
        m_grid->setDataObject(QStringLiteral("stand_in_guia"));
        m_grid->InsertRow(0);
        // Row and column together make cons_desc of row 1 the current field; the browse writes its
        // pick into whatever field is current.
        m_grid->SetRow(1);
        m_grid->SetColumn(1);
    }
    rt::DataGrid *grid() const { return m_grid; }

private:
    rt::DataGrid *m_grid = nullptr;
};

// The expected lists and counts rest on a table that starts with five recipients, numbered 1, 2,
// 3, 5 and 41; changing that data changes nearly every test here.
class RecipientBrowseTest : public parties_test::PartiesSuite
{
protected:
    // Without an argument the browse gets an empty text, so no call mode. The function returns
    // void because ASSERT_TRUE can only be used in such a function. Opening again replaces the
    // driver held before.
    void openBrowse(const rt::WindowParm &parm = rt::WindowParm::fromText(QString()))
    {
        m_driver = WindowDriver::open(kBrowse, parm);
        ASSERT_TRUE(m_driver);
    }
    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *list() { return m_driver->grid(QStringLiteral("dw_1")); }
    // Looks the window up afresh on each call, so it gives null once the browse has closed instead
    // of a stale pointer.
    w_ww_destinatarios_int *browse() { return qobject_cast<w_ww_destinatarios_int *>(rt::WindowRegistry::find(kBrowse)); }
    // The recipients listed, by number, in the order shown.
    QList<int> rows()
    {
        QList<int> shown;
        // Grid rows count from 1, so RowCount() itself is the last valid row and an empty list
        // gives an empty result.
        for (long row = 1; row <= list()->RowCount(); ++row)
            shown << list()->GetItemDecimal(row, QStringLiteral("destinatario")).toLong();
        return shown;
    }
    // The search starts after row 0, so this is the first selected row, or 0 when none is
    // selected.
    int selected() { return list()->GetSelectedRow(0); }
    bool enabled(const char *button) { return driver().control(QString::fromLatin1(button))->isEnabled(); }
    void select(long row)
    {
        list()->SelectRow(0, false);
        list()->SelectRow(row, true);
    }
    // Types into a box as a user would, one key after the other.
    void typeIn(const char *box, const QString &text) { driver().type(QString::fromLatin1(box), text); }
    // Backspace until the box is empty.
    void erase(const char *box)
    {
        // The text is read again after each key, so an already empty box gets no key at all and
        // therefore triggers no filtering.
        const QString name = QString::fromLatin1(box);
        while (!driver().text(name).isEmpty())
            driver().pressIn(name, rt::vk::Back);
    }
    // Counts in the table, not in the grid, so a test can tell a row that was deleted from one
    // that is merely filtered out.
    static int recipients() { return count(QStringLiteral("select count(*) from destinatarios_int")); }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(RecipientBrowseTest, NarrowsByFirstNamesAndSurnamesAsKeysAreReleased)
{
    openBrowse();
    EXPECT_EQ(rows().size(), 5);
    const struct
    {
        const char *nombres;
        const char *apellidos;
        QList<int> expected;   // sorted by first names, then surnames
    } cases[] = {
        {"ju", "", {1, 41}},
        {"VA", "", {2}},                       // capitals and small letters alike
        {"JU", "pa", {41}},                    // both boxes must match
        {"", "o'b", {3}},                      // an apostrophe is plain text
        {"", "O", {3, 2}},
        {"j_a", "", {1, 41}},                  // _ stands for any one character
        {"%a", "", {3, 1, 41, 2}},             // % for any run of characters
        {"x", "", {}},
        {"", "", {3, 1, 41, 5, 2}},            // empty boxes: everyone, sorted
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nombres) + " / " + c.apellidos);
        // One window serves all the cases, so what the previous case typed must go first. The last
        // case types nothing: its full list comes from the Backspace that removes the "x" before
        // it, which shows that erasing filters too.
        erase("em_like");
        erase("em_apellido");
        if (*c.nombres)
            typeIn("em_like", QString::fromUtf8(c.nombres));
        if (*c.apellidos)
            typeIn("em_apellido", QString::fromUtf8(c.apellidos));
        WindowDriver::settle();
        EXPECT_EQ(rows(), c.expected);
        // Every filtering leaves the first row selected, or 0 when nothing matches, and the two
        // row buttons are enabled only while there is a row to act on.
        EXPECT_EQ(selected(), c.expected.isEmpty() ? 0 : 1);
        EXPECT_EQ(enabled("cb_modificar"), !c.expected.isEmpty());
        EXPECT_EQ(enabled("cb_eliminar"), !c.expected.isEmpty());
    }
}

TEST_F(RecipientBrowseTest, ArrowKeysInEitherBoxMoveTheSelectionWithinTheRows)
{
    openBrowse();
    // Recipient 5, Pedro, has no "a" in his first name and drops out, which leaves four rows with
    // the first one selected.
    typeIn("em_like", QStringLiteral("%a"));   // 3, 1, 41, 2
    // The steps build on one another: each starts from the row the step before left, so the
    // selection runs 1, 2, 3, 4, 4, 3 and the order matters.
    const struct
    {
        const char *box;
        int key;
        int selectedAfter;
    } steps[] = {
        {"em_like", rt::vk::Up, 1},   // already on the first row
        {"em_like", rt::vk::Down, 2},
        {"em_apellido", rt::vk::Down, 3},
        {"em_apellido", rt::vk::Down, 4},
        {"em_apellido", rt::vk::Down, 4},   // already on the last row
        {"em_like", rt::vk::Up, 3},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.selectedAfter);
        driver().pressIn(QString::fromLatin1(s.box), s.key);
        EXPECT_EQ(selected(), s.selectedAfter);
        EXPECT_EQ(rows(), (QList<int>{3, 1, 41, 2}));   // the arrows never filter
    }
    // Row 0 stands for all rows here, so this clears the selection. From none, Up has nowhere to
    // go and stays at 0, while Down goes to row 1.
    list()->SelectRow(0, false);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Up);
    EXPECT_EQ(selected(), 0);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);
    EXPECT_EQ(selected(), 1);
    // any other key released filters again and selects the first row
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);
    // The Down just before moved the selection from 1 to 2, so finding 1 again proves that this
    // key filtered anew.
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Right);
    EXPECT_EQ(selected(), 1);
}

TEST_F(RecipientBrowseTest, SeleccionarFollowsTheCallModeAndTheRows)
{
    const struct
    {
        const char *mode;
        bool emptyTable;
        bool seleccionar;
        bool rowButtons;
    } cases[] = {
        {"", false, false, true},
        {"GINT", false, true, true},
        {"GINT", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.emptyTable ? " empty" : ""));
        // The rows stay deleted for the rest of the loop, so the case with the empty table has to
        // be the last. They go before the window opens, so that it finds none from the start.
        if (c.emptyTable)
            admin(QStringLiteral("DELETE FROM destinatarios_int"));
        openBrowse(rt::WindowParm::fromText(QString::fromLatin1(c.mode)));
        EXPECT_EQ(enabled("cb_1"), c.seleccionar);
        EXPECT_EQ(enabled("cb_modificar"), c.rowButtons);
        EXPECT_EQ(enabled("cb_eliminar"), c.rowButtons);
        EXPECT_TRUE(enabled("cb_2"));
        EXPECT_TRUE(enabled("cb_5"));
        // The call mode is handed over on opening, so the window must be closed before the next
        // case can open it with another one.
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

TEST_F(RecipientBrowseTest, EnterPicksTheSelectedRecipientIntoTheOpenWaybillForm)
{
    rt::WindowRegistry::registerClass<WaybillStandIn>(kWaybillForm);
    const rt::OpenResult waybill = rt::WindowRegistry::open(kWaybillForm);
    ASSERT_TRUE(waybill.ok());
    auto *standIn = static_cast<WaybillStandIn *>(waybill.window.data());
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    typeIn("em_apellido", QStringLiteral("paez"));
    // Only 41, Juana Paez, is left and selected. Enter goes to the other box than the one typed
    // in, as both take it.
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Enter);
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::find(kBrowse), nullptr);
    // written into the form's current field as if typed, left for the form to accept
    EXPECT_EQ(standIn->grid()->GetText(), QStringLiteral("41"));
    // GetText reads the text being edited and GetItemString the stored value, which is still null
    // because nothing has accepted the edit.
    EXPECT_TRUE(standIn->grid()->GetItemString(1, 1).isNull());
}

TEST_F(RecipientBrowseTest, PickingWithTheWaybillFormClosedDoesNothing)
{
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    // A successful pick closes the browse, so its still being open shows that the pick was not
    // carried out.
    EXPECT_NE(rt::WindowRegistry::find(kBrowse), nullptr);
}

TEST_F(RecipientBrowseTest, DeleteAsksFirstAndShowsEveryRemainingRecipientAfterwards)
{
    openBrowse();
    typeIn("em_like", QStringLiteral("ju"));
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);   // 41 Juana Paez
    {
        DialogScript script;
        // The answer 2 declines: the table keeps its five rows, and the filter stays as typed.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 2);
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(recipients(), 5);
    EXPECT_EQ(rows(), (QList<int>{1, 41}));
    {
        DialogScript script;
        // The answer 1 confirms, and only then does the second box report the deletion. The block
        // ends this script's life before the checks that follow.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El destinatario ha sido borrado"));
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from destinatarios_int where destinatario = 41")), 0);
    EXPECT_EQ(recipients(), 4);
    // With "ju" still in force only recipient 1 would be listed; four rows mean that the boxes
    // were emptied and the list was read without a filter.
    EXPECT_EQ(rows().size(), 4);
    EXPECT_FALSE(rows().contains(41));
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(driver().text(QStringLiteral("em_like")).isEmpty());
    EXPECT_TRUE(driver().text(QStringLiteral("em_apellido")).isEmpty());
}

TEST_F(RecipientBrowseTest, AFailedDeleteKeepsTheRecipientAndOtherPendingWorkAndTheNextDeleteWorks)
{
    // Makes the database turn down the deletion of recipient 3, with the message the "SQL" box is
    // expected to carry further down.
    refuseDelete(QStringLiteral("destinatarios_int"), QStringLiteral("destinatario"), 3);
    openBrowse();
    // work another window has pending on the shared transaction
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into agentes_int (agente, descripcion) values (9, 'Pendiente')")), 0);
    typeIn("em_apellido", QStringLiteral("o'"));
    ASSERT_EQ(rows(), (QList<int>{3}));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("registro protegido"));
            });
        driver().click(QStringLiteral("cb_eliminar"));
    }
    // Unlike a successful delete, a refused one leaves both the list and the typed filter as they
    // were.
    EXPECT_EQ(rows(), (QList<int>{3}));
    EXPECT_EQ(driver().text(QStringLiteral("em_apellido")), QStringLiteral("o'"));
    EXPECT_EQ(recipients(), 5);

    // Both boxes must match, so "pedro" would find nobody while "o'" still stood in the surname
    // box.
    erase("em_apellido");
    typeIn("em_like", QStringLiteral("pedro"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El destinatario ha sido borrado"));
        driver().click(QStringLiteral("cb_eliminar"));
    }
    // Recipient 3 was protected and stays, 5 is deleted, so one of the two is left.
    EXPECT_EQ(count(QStringLiteral("select count(*) from destinatarios_int where destinatario in (3, 5)")), 1);
    // the pending insert survived the failed delete and was committed with the working one
    EXPECT_EQ(count(QStringLiteral("select count(*) from agentes_int where agente = 9")), 1);
}

TEST_F(RecipientBrowseTest, ARecipientAlreadyGoneLeavesTheListWithoutASuccessMessage)
{
    openBrowse();
    typeIn("em_like", QStringLiteral("ped"));
    // The list was read before this, so it still shows 5 and the delete below finds no row to
    // remove.
    admin(QStringLiteral("DELETE FROM destinatarios_int WHERE destinatario = 5"));   // another user
    {
        DialogScript script;
        // Only the question is scripted: a success box would come up unexpected. The list is still
        // read again and the boxes emptied, as after a real deletion.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(rows().size(), 4);
    EXPECT_FALSE(rows().contains(5));
    EXPECT_TRUE(driver().text(QStringLiteral("em_like")).isEmpty());
}

TEST_F(RecipientBrowseTest, WithNoSelectedRowTheRowActionsDoNothing)
{
    // With a waybill form open, a pick would have somewhere to go, so nothing happening can only
    // be due to the missing selection.
    rt::WindowRegistry::registerClass<WaybillStandIn>(kWaybillForm);
    ASSERT_TRUE(rt::WindowRegistry::open(kWaybillForm).ok());
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    list()->SelectRow(0, false);
    // an unscripted question would fail the test
    for (const char *button : {"cb_eliminar", "cb_modificar", "cb_1"})
        driver().click(QString::fromLatin1(button));
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::find(kForm), nullptr);
    EXPECT_NE(rt::WindowRegistry::find(kBrowse), nullptr);
    EXPECT_EQ(recipients(), 5);

    typeIn("em_like", QStringLiteral("nadie"));
    // Row 0 with nombres_t is the heading, double-clicked here over a list that "nadie" has
    // emptied; no form may open from it.
    driver().doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("nombres_t"), 0);
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::find(kForm), nullptr);
}

TEST_F(RecipientBrowseTest, DoubleClickOpensTheRecipientAndAgregarReadsTheListAgainOnReturn)
{
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    typeIn("em_like", QStringLiteral("ped"));
    // Even in the mode that allows picking, a double click opens the recipient's form and does not
    // pick.
    driver().doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("nombres"), 1);
    rt::Window *form = rt::WindowRegistry::find(kForm);
    ASSERT_NE(form, nullptr);
    WindowDriver formDriver(form);
    EXPECT_EQ(formDriver.grid(QStringLiteral("dw_datos"))->GetItemString(1, QStringLiteral("nombres")).toString(),
              QStringLiteral("Pedro"));
    form->closeWindow();
    WindowDriver::settle();
    // Editing leaves max1 at 0, whereas cb_2 below sets it to 1, which makes the next activate
    // read the list again.
    EXPECT_EQ(browse()->max1, 0);

    driver().click(QStringLiteral("cb_2"));
    EXPECT_EQ(browse()->max1, 1);
    // Takes the place of saving in the form: the row appears in the table while the form is open,
    // and the browse can learn of it only by reading again.
    admin(QStringLiteral("INSERT INTO destinatarios_int (destinatario, nombres, apellidos) VALUES (60, 'Zoe', 'Zapata')"));
    rt::WindowRegistry::find(kForm)->closeWindow();
    WindowDriver::settle();
    // The event is triggered directly, so the test does not depend on the window system activating
    // the browse. Its handler sets max1 back to 0 and empties the "ped" filter, which would have
    // hidden Zoe: 5 + 1 = 6 rows.
    browse()->triggerEvent(QStringLiteral("activate"));
    EXPECT_EQ(browse()->max1, 0);
    EXPECT_EQ(rows().size(), 6);
    EXPECT_TRUE(rows().contains(60));
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(driver().text(QStringLiteral("em_like")).isEmpty());
}

} // namespace
