/*
 * Drives the customer contact list through its real controls and checks the outcome in the grid,
 * in the buttons and in the database. Each test starts from the same seeded contacts of customer
 * 900010, opens a browse window for that number, types or clicks as a user would, then reads the
 * result back. Typed filters decide which rows exist, the highlighted row decides which contact a
 * button acts on, and message boxes are scripted before the click that raises them. The last two
 * tests open the destination variant, which hands the picked contact to a waybill window.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "customers/w_ww_contactos.h"
#include "customers_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "waybill_standin.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

// These are control names as the window knows them: the grid, the box that filters on nombres and
// the box that filters on apellidos.
const QString kList = QStringLiteral("dw_1");
const QString kName = QStringLiteral("em_like");
const QString kSurname = QStringLiteral("em_apellido");

class ContactBrowseTest : public customers_test::CustomerSuite
{
protected:
    void SetUp() override
    {
        CustomerSuite::SetUp();
        admin(QStringLiteral("INSERT INTO clientes (clientes, nombres) VALUES (900010, 'Qzx Diez')"));
        // The rows are picked to tell filters apart. Contacts 1 to 3 begin with "an" in different
        // case, 4 holds an apostrophe (doubled only for SQL), and the jump from 4 to 7 leaves free
        // numbers. Customer 900011 reuses contact number 1, so a list that ignored the customer
        // would show an extra 1.
        admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, nombres, apellidos, direccion, telefono) VALUES "
                             "(900010, 1, 'Ana', 'Gomez', 'Calle 1', '021111'), "
                             "(900010, 2, 'ana', 'Perez', 'Calle 2', '021222'), "
                             "(900010, 3, 'Andrés', 'Pérez Gonzalez', 'Calle 3', '021333'), "
                             "(900010, 4, 'D''Angelo', 'Ruiz', 'Calle 4', '021444'), "
                             "(900010, 7, 'Luis', 'Gonzalez', 'Calle 7', '021777'), "
                             "(900011, 1, 'Otro', 'Cliente', 'Calle 9', '021999')"));
    }

    rt::DataGrid *list() { return grid(kList); }
    bool enabled(const QString &button) { return driver().control<QPushButton>(button)->isEnabled(); }
    // Returns the listed contact numbers in ascending order, so the expectations don't depend on
    // how the grid sorts its rows. Grid rows count from 1, and an empty grid gives an empty list.
    QList<long> shown()
    {
        QList<long> contacts;
        for (long row = 1; row <= list()->RowCount(); ++row)
            contacts << list()->GetItemNumber(row, QStringLiteral("contacto")).toDecimal().convert_to<long>();
        std::sort(contacts.begin(), contacts.end());
        return contacts;
    }
    // Clicks the row holding the given contact, wherever the filter and sort order have put it.
    // FAIL() leaves only this helper: the calling test is marked as failed but runs on.
    void selectContact(long contacto)
    {
        for (long row = 1; row <= list()->RowCount(); ++row) {
            if (list()->GetItemNumber(row, QStringLiteral("contacto")).toDecimal() == rt::Decimal(contacto)) {
                driver().clickCell(kList, QStringLiteral("nombres"), row);
                return;
            }
        }
        FAIL() << "contact " << contacto << " not shown";
    }
    // Empties a box as a user does: selects its text and presses Backspace.
    void empty(const QString &box)
    {
        driver().type(box, QString());
        driver().pressIn(box, rt::vk::Back);
    }
};

TEST_F(ContactBrowseTest, NarrowsTheCustomersContactsAsKeysAreReleased)
{
    openWindow(QStringLiteral("w_ww_contactos"), rt::WindowParm::fromNumber(900010));
    EXPECT_EQ(shown(), (QList<long>{1, 2, 3, 4, 7}));
    // GetSelectedRow(0) searches from the top, giving the first highlighted row, or 0 when there
    // is none.
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    // The steps build on one another, because each box keeps its text until a later step changes
    // it. "go" alone matches Gomez (1), while "%go" also matches Pérez Gonzalez (3). Luis Gonzalez
    // (7) appears only once the name box, still holding "an", is emptied.
    const struct
    {
        QString box, typed;
        QList<long> shown;
    } steps[] = {
        {kName, "an", {1, 2, 3}},          // the beginning of the name, case ignored
        {kSurname, "go", {1}},
        {kSurname, "%go", {1, 3}},         // "%" stands for any run of characters
        {kName, "", {1, 3, 7}},            // Backspace widens the list again
        {kSurname, "", {1, 2, 3, 4, 7}},
        {kName, "d'a", {4}},               // an apostrophe is just a character
        {kName, "zz", {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE((step.box + QLatin1Char(' ') + step.typed).toStdString());
        // An empty string has no keys to send, so clearing a box goes through Backspace, which
        // gives the list a key event to react to.
        if (step.typed.isEmpty())
            empty(step.box);
        else
            driver().type(step.box, step.typed);
        EXPECT_EQ(shown(), step.shown);
        EXPECT_EQ(list()->GetSelectedRow(0), step.shown.isEmpty() ? 0 : 1);
        EXPECT_EQ(enabled(QStringLiteral("cb_modificar")), !step.shown.isEmpty());
        EXPECT_EQ(enabled(QStringLiteral("cb_eliminar")), !step.shown.isEmpty());
        EXPECT_FALSE(enabled(QStringLiteral("cb_1")));
    }
    EXPECT_EQ(driver().text(kName), QStringLiteral("zz"));   // the box keeps the case as typed
}

// Five rows are listed and row 1 starts highlighted, so the presses lead to 2, 3 and back to 2. A
// press handled twice, by the box and by the list, would show up as a jump of two.
TEST_F(ContactBrowseTest, EachArrowPressMovesTheHighlightOneRowInEitherBox)
{
    openWindow(QStringLiteral("w_ww_contactos"), rt::WindowParm::fromNumber(900010));
    driver().pressIn(kName, rt::vk::Down);
    WindowDriver::settle();
    EXPECT_EQ(list()->GetSelectedRow(0), 2);
    driver().pressIn(kSurname, rt::vk::Down);
    WindowDriver::settle();
    EXPECT_EQ(list()->GetSelectedRow(0), 3);
    driver().pressIn(kSurname, rt::vk::Up);
    WindowDriver::settle();
    EXPECT_EQ(list()->GetSelectedRow(0), 2);
}

TEST_F(ContactBrowseTest, DeletesTheHighlightedContactOfThisCustomerOnly)
{
    openWindow(QStringLiteral("w_ww_contactos"), rt::WindowParm::fromNumber(900010));
    driver().type(kName, QStringLiteral("a"));
    // The filter "a" leaves contacts 1, 2 and 3. Choosing 2 moves away from the default first
    // highlight, so the deletion has to follow the selection.
    selectContact(2);
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El contacto ha sido borrado"));
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("select count(*) from contactos where clientes = 900010 and contacto = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from contactos where clientes = 900011")), 1);
    EXPECT_EQ(shown(), (QList<long>{1, 3}));   // the filter stays in force
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    // The box is blank after the deletion although the list is still narrowed by "a"; without that
    // filter, 4 and 7 would be back in it.
    EXPECT_TRUE(driver().text(kName).isEmpty());

    // a contact deleted meanwhile elsewhere is not announced as deleted here
    admin(QStringLiteral("DELETE FROM contactos WHERE clientes = 900010 AND contacto = 3"));
    // Contact 3 can still be clicked because its row was removed directly in the database and the
    // grid has not been read again.
    selectContact(3);
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Atencion"), QStringLiteral("El contacto ya no existe."));
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
}

// Contact numbers take ten digits: Borrar deletes the contact selected, never contact 2147483647,
// the largest 32-bit number, which it was once cut to.
TEST_F(ContactBrowseTest, DeletesATenDigitContactItself)
{
    // Both numbers are stored, so a cut number would hit a real row and the two counts below would
    // come out swapped.
    admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, nombres, apellidos) VALUES "
                         "(900010, 2147483647, 'Tope', 'Qzx'), (900010, 9999999999, 'Maximo', 'Qzx')"));
    openWindow(QStringLiteral("w_ww_contactos"), rt::WindowParm::fromNumber(900010));
    selectContact(9999999999);
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El contacto ha sido borrado"));
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("select count(*) from contactos where clientes = 900010 and contacto = 9999999999")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from contactos where clientes = 900010 and contacto = 2147483647")), 1);
}

TEST_F(ContactBrowseTest, AgregarOpensANewContactAndTheListIsReadAgainAfterwards)
{
    rt::Window *browse = openWindow(QStringLiteral("w_ww_contactos"), rt::WindowParm::fromNumber(900010));
    driver().click(QStringLiteral("cb_2"));
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_contactos"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The form needs a driver of its own, since driver() works on the browse window.
    WindowDriver formDriver(form);
    // Fills one column of the form's single row; Tab then leaves the column, so the entry is
    // finished before the next one starts.
    const auto enter = [&formDriver](const QString &column, const QString &typed) {
        formDriver.clickCell(QStringLiteral("dw_datos"), column, 1);
        formDriver.typeInGrid(QStringLiteral("dw_datos"), typed);
        formDriver.pressInGrid(QStringLiteral("dw_datos"), rt::vk::Tab);
    };
    enter(QStringLiteral("nombres"), QStringLiteral("Nueva"));
    enter(QStringLiteral("direccion"), QStringLiteral("Calle 8"));
    enter(QStringLiteral("telefono"), QStringLiteral("021888"));
    formDriver.click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_abm_contactos")), nullptr);
    // The new contact gets 8, one above the highest number in use, and the free 5 and 6 are not
    // filled.
    EXPECT_EQ(scalar(QStringLiteral("select nombres from contactos where clientes = 900010 and contacto = 8")).toString(),
              QStringLiteral("Nueva"));
    // The new row is looked for only after the browse window is active again and its pending
    // events have run.
    browse->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse));
    WindowDriver::settle();
    EXPECT_EQ(shown(), (QList<long>{1, 2, 3, 4, 7, 8}));
}

TEST_F(ContactBrowseTest, ModificarOpensTheHighlightedContact)
{
    openWindow(QStringLiteral("w_ww_contactos"), rt::WindowParm::fromNumber(900010));
    selectContact(7);
    driver().click(QStringLiteral("cb_modificar"));
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_contactos"));
    ASSERT_NE(form, nullptr);
    // The form receives customer and contact as one text, separated by a space.
    EXPECT_EQ(form->parm().text(), QStringLiteral("900010 7"));
    auto *data = form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos"));
    EXPECT_EQ(data->GetItemString(1, QStringLiteral("nombres")).toString(), QStringLiteral("Luis"));
}

TEST_F(ContactBrowseTest, TheDestinationPickWritesTheContactIntoTheOpenWaybill)
{
    customers_test::WaybillStandIn *waybill = customers_test::openWaybillStandIn();
    ASSERT_NE(waybill, nullptr);
    auto *browse = static_cast<w_ww_contactos *>(
        openWindow(QStringLiteral("w_ww_destinos_contactos"), rt::WindowParm::fromNumber(900010)));
    EXPECT_FALSE(enabled(QStringLiteral("cb_1")));
    // Set after opening and before the pick, this names the window kind that is to receive the
    // contact.
    browse->callop = QStringLiteral("GUIASINT");
    driver().type(kName, QStringLiteral("luis"));
    ASSERT_TRUE(enabled(QStringLiteral("cb_1")));
    // QPointer turns null when the window is destroyed, which makes closing observable; browse
    // itself must not be used after that.
    QPointer<rt::Window> alive(browse);
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(alive.isNull());
    // Text still pending in the waybill's edit field is committed first, so that GetItemString
    // reads the final value.
    waybill->dw_datos->AcceptText();
    EXPECT_EQ(waybill->dw_datos->GetItemString(1, QStringLiteral("destino")).toString(), QStringLiteral("7"));
    EXPECT_EQ(waybill->dw_datos->GetColumnName(), QStringLiteral("cons_direccion"));
}

// Same pick as above, but with no waybill opened beforehand: the browse window must survive the
// click.
TEST_F(ContactBrowseTest, TheDestinationPickWithoutAWaybillWritesNothingAndStays)
{
    auto *browse = static_cast<w_ww_contactos *>(
        openWindow(QStringLiteral("w_ww_destinos_contactos"), rt::WindowParm::fromNumber(900010)));
    browse->callop = QStringLiteral("GUIASINT");
    driver().type(kName, QStringLiteral("luis"));
    QPointer<rt::Window> alive(browse);
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_FALSE(alive.isNull());
}

} // namespace
