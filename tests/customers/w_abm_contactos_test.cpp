/*
 * Drives the contact form through its grid and buttons and checks what it shows and what it stores
 * in contactos. The form opens on a text parameter with the customer's number and, after a blank,
 * the contact's; a number left out or not yet stored means a new contact. SetUp() lays down
 * customers and contacts whose numbers and flags the tests build on, so the numbers expected later
 * follow from those rows. Tests of a refused save install the trigger first, let the form run into
 * it, then change the address, which is what the trigger looks at, and accept again.
 */
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "customers_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_contactos");
const QString kGrid = QStringLiteral("dw_datos");

// Fixture for the contact form, with rows of its own at customer numbers from 900010 up. The
// readers ask for row 1, as the form holds one record.
class ContactFormTest : public customers_test::CustomerSuite
{
protected:
    void SetUp() override
    {
        CustomerSuite::SetUp();
        // The three customers differ in desagregado, which is N, null and S, for the test of the
        // facturar field. Customer 900013, used by other tests, is left out on purpose of this
        // list, so it starts with no contacts from here.
        admin(QStringLiteral("INSERT INTO clientes (clientes, nombres, desagregado) VALUES (900010, 'Qzx Diez', 'N'), "
                             "(900011, 'Qzx Once', NULL), (900012, 'Qzx Doce', 'S')"));
        // Customer 900010 has contacts 1, 2 and 5, so the next one is 6 and the gap at 3 is not
        // filled; 713001 lies outside the numbering range and must not count. Its contact 2
        // belongs to department 7 and the others to 11, which gives a different city list. The
        // contact of 900099 has no customer row here.
        admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, nombres, apellidos, descripcion, direccion, "
                             "telefono, departamento, ciudad) VALUES "
                             "(900010, 1, 'Uno', NULL, 'Uno', 'Calle 1', '1', 11, 2), "
                             "(900010, 2, 'Dos', NULL, 'Dos', 'Calle 2', '2', 7, 1), "
                             "(900010, 5, 'Cinco', NULL, 'Cinco', 'Calle 5', '5', 11, 1), "
                             "(900010, 713001, 'Fuera', NULL, 'Fuera', 'Calle', '9', 11, 1), "
                             "(900011, 1, 'Once', NULL, 'Once', 'Calle 11', '11', 11, 1), "
                             "(900012, 1, 'Doce', NULL, 'Doce', 'Calle 12', '12', 11, 1), "
                             "(900099, 1, 'Huerfano', NULL, 'Huerfano', 'Calle 99', '99', 11, 1)"));
    }

    // The parameter keeps its blank even when no contact number follows, as in "900010 ". The
    // QPointer lets a test see whether the window was closed.
    QPointer<rt::Window> openForm(const QString &parameter)
    {
        return QPointer<rt::Window>(openWindow(kForm, rt::WindowParm::fromText(parameter)));
    }
    rt::DataGrid *form() { return grid(kGrid); }
    QString text(const QString &column) { return form()->GetItemString(1, column).toString(); }
    // The server refuses a new contact at "Calle Nueva", as another user's rule might.
    void refuseContactsAtCalleNueva()
    {
        admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_contact_insert() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN IF NEW.direccion = 'Calle Nueva' THEN RAISE EXCEPTION 'contacto rechazado'; END IF; "
                             "RETURN NEW; END $$"));
        // CREATE TRIGGER fails if the trigger already exists, so an earlier one is dropped first.
        admin(QStringLiteral("DROP TRIGGER IF EXISTS refuse_contact_insert ON contactos"));
        admin(QStringLiteral("CREATE TRIGGER refuse_contact_insert BEFORE INSERT ON contactos FOR EACH ROW "
                             "EXECUTE FUNCTION refuse_contact_insert()"));
    }

    // Aceptar on a contact the server refuses: its reason, then the save's failure box.
    void acceptRefusedByTheServer()
    {
        // The script is set up before the click and checked after it, because both boxes come up
        // while the click is handled.
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the SQL box"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("contacto rechazado"));
        });
        script.expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }

    // The names carry blanks on purpose: " Ana " and " Gomez" must give the description "Gomez,
    // Ana". The address is the one refuseContactsAtCalleNueva() rejects, so with that trigger in
    // place the first save fails.
    void fillContact(const QString &telefono = QStringLiteral("0981123456"))
    {
        enter(QStringLiteral("nombres"), QStringLiteral(" Ana "));
        enter(QStringLiteral("apellidos"), QStringLiteral(" Gomez"));
        enter(QStringLiteral("direccion"), QStringLiteral("Calle Nueva"));
        enter(QStringLiteral("telefono"), telefono);
    }
    // The column name becomes part of the SQL text, so pass a plain column name; customer and
    // contact are bound as values and together name one row.
    static QVariant stored(const QString &column, long clientes, long contacto)
    {
        return scalar(QStringLiteral("select %1 from contactos where clientes = ? and contacto = ?").arg(column),
                      {qlonglong(clientes), qlonglong(contacto)});
    }
};

// The first case has 1, 2 and 5 on file and gets 6; the second has no contacts and gets 1; the
// third names contact 9, which is not stored, and keeps that number although 7 would be next by
// then.
TEST_F(ContactFormTest, ANewContactIsNumberedAfterTheCustomersHighestInRange)
{
    const struct
    {
        QString parameter;
        long clientes, contacto;
    } cases[] = {{"900010 ", 900010, 6}, {"900013 ", 900013, 1}, {"900010 9", 900010, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        QPointer<rt::Window> window = openForm(c.parameter);
        EXPECT_EQ(form()->GetItemNumber(1, QStringLiteral("clientes")).toLong(), c.clientes);
        // The customer's number is already filled in, so the cursor starts on the name.
        EXPECT_EQ(form()->GetColumnName(), QStringLiteral("nombres"));
        fillContact();
        EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Gomez, Ana"));
        driver().click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(stored(QStringLiteral("descripcion"), c.clientes, c.contacto).toString(), QStringLiteral("Gomez, Ana"));
    }
}

// The city list must match the stored department on opening, before the user has touched either
// field.
TEST_F(ContactFormTest, OpensAStoredContactWithTheCitiesOfItsDepartment)
{
    openForm(QStringLiteral("900010 2"));
    EXPECT_EQ(text(QStringLiteral("nombres")), QStringLiteral("Dos"));
    EXPECT_EQ(form()->GetChild(QStringLiteral("ciudad"))->RowCount(), 3);   // the cities of Itapúa
    // typing another stored number in contacto switches to that contact
    enter(QStringLiteral("contacto"), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("nombres")), QStringLiteral("Cinco"));
}

// Customer and contact numbers take ten digits: the form opens the contact asked for, never one
// of 2147483647, the largest 32-bit number, which they were once cut to.
TEST_F(ContactFormTest, OpensATenDigitContactOfATenDigitCustomer)
{
    // Rows also exist at 2147483647, so a cut number would open a wrong contact and show its name.
    // The second case pairs the large customer with that contact number, which catches a cut in
    // just one of the two.
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres) VALUES (2147483647, 'Qzx Tope'), (9999999999, 'Qzx Maximo')"));
    admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, nombres, descripcion) VALUES "
                         "(2147483647, 2147483647, 'Tope', 'Tope'), (9999999999, 2147483647, 'Maximo Tope', 'Maximo Tope'), "
                         "(9999999999, 9999999999, 'Maximo', 'Maximo')"));
    const struct
    {
        const char *parameter;
        const char *nombres;
    } cases[] = {
        {"9999999999 9999999999", "Maximo"},
        {"9999999999 2147483647", "Maximo Tope"},
        {"2147483647 2147483647", "Tope"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameter);
        openForm(QString::fromLatin1(c.parameter));
        EXPECT_EQ(text(QStringLiteral("nombres")), QString::fromLatin1(c.nombres));
        // The form of this case is closed before the next opens, so the name read belongs to the
        // contact just asked for.
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

// Only an explicit N refuses. A null flag, an S and a contact whose customer has no row all let
// "Sí" through.
TEST_F(ContactFormTest, InvoicingApartIsRefusedWhenTheCustomerDoesNotAllowIt)
{
    const struct
    {
        QString parameter;
        bool refused;
    } cases[] = {{"900010 1", true}, {"900011 1", false}, {"900012 1", false}, {"900099 1", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        openForm(c.parameter);
        driver().clickListCell(kGrid, QStringLiteral("facturar"), 1);
        // Set up for each case, but a message is announced only for the one that is refused.
        DialogScript script;
        if (c.refused)
            script.expectMessage(QStringLiteral("Error"),
                                 QStringLiteral("El cliente no tiene habilitada la opcion de facturas desagregadas"));
        driver().chooseInGrid(kGrid, QStringLiteral("Sí"));
        script.verify();
        // A refused choice does not reach the row, which stays without a value.
        EXPECT_EQ(text(QStringLiteral("facturar")), c.refused ? QString() : QStringLiteral("S"));
        driver().chooseInGrid(kGrid, QStringLiteral("No"));   // "N" always passes
        driver().pressInGrid(kGrid, rt::vk::Tab);
        EXPECT_EQ(text(QStringLiteral("facturar")), QStringLiteral("N"));
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

// The phone is checked twice, on leaving the field and again on Aceptar, so a text refused in the
// field cannot be saved by going straight to the button.
TEST_F(ContactFormTest, ThePhoneMustReadAsANumber)
{
    QPointer<rt::Window> window = openForm(QStringLiteral("900013 "));
    enter(QStringLiteral("nombres"), QStringLiteral("Ana"));
    enter(QStringLiteral("direccion"), QStringLiteral("Calle Nueva"));
    // the cursor cannot pass the phone
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el telefono del contacto"));
    // enter() also leaves the field, which is what sets off the check. The blank in the middle is
    // what keeps the text from reading as a number.
    enter(QStringLiteral("telefono"), QStringLiteral("0981 123"));
    script.verify();
    EXPECT_EQ(form()->GetColumnName(), QStringLiteral("telefono"));
    // nor can Aceptar
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el telefono del contacto"));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from contactos where clientes = 900013")), 0);
    // the same digits without the blank pass
    enter(QStringLiteral("telefono"), QStringLiteral("0981123"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    // The leading zero survives: the phone is checked as a number but kept as text.
    EXPECT_EQ(stored(QStringLiteral("telefono"), 900013, 1).toString(), QStringLiteral("0981123"));
}

// The cursor starts on the empty name, so clicking another cell is already an attempt to leave it.
TEST_F(ContactFormTest, TheCursorCannotPassAnEmptyName)
{
    openForm(QStringLiteral("900013 "));
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el nombre del contacto"));
    driver().clickCell(kGrid, QStringLiteral("direccion"), 1);
    script.verify();
    EXPECT_EQ(form()->GetColumnName(), QStringLiteral("nombres"));
}

// An erased field holds an empty text: a name typed and erased is no name.
TEST_F(ContactFormTest, ANameTypedAndErasedIsNoName)
{
    QPointer<rt::Window> window = openForm(QStringLiteral("900013 "));
    fillContact();
    EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Gomez, Ana"));
    // Without a surname the description falls back to the first name alone, with no comma and no
    // blanks around it.
    erase(QStringLiteral("apellidos"));
    EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Ana"));

    // an erased first name is missing, as one never typed: neither the caret nor Aceptar passes it
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el nombre del contacto"));
    erase(QStringLiteral("nombres"));
    script.verify();
    // The same script takes a second expectation after its first verify(), here for the button.
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el nombre del contacto"));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    EXPECT_EQ(form()->GetColumnName(), QStringLiteral("nombres"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from contactos where clientes = 900013")), 0);

    // Once the name is back, the save goes through with the surname still erased, and that surname
    // is stored as null.
    enter(QStringLiteral("nombres"), QStringLiteral("Ana"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(stored(QStringLiteral("descripcion"), 900013, 1).toString(), QStringLiteral("Ana"));
    EXPECT_TRUE(stored(QStringLiteral("apellidos"), 900013, 1).isNull());
}

// A refusal by the server must cost the user nothing that was typed, and the same open form must
// be able to save after a correction.
TEST_F(ContactFormTest, AFailedSaveKeepsTheFormOpenWithTheTypedData)
{
    refuseContactsAtCalleNueva();
    QPointer<rt::Window> window = openForm(QStringLiteral("900013 "));
    fillContact();
    acceptRefusedByTheServer();
    WindowDriver::settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(text(QStringLiteral("direccion")), QStringLiteral("Calle Nueva"));
    // The blanks are still there: the names are trimmed for the description, not in their own
    // fields.
    EXPECT_EQ(text(QStringLiteral("nombres")), QStringLiteral(" Ana "));
    // The new address no longer meets the trigger's condition, so the second save passes.
    enter(QStringLiteral("direccion"), QStringLiteral("Calle Otra"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(stored(QStringLiteral("direccion"), 900013, 1).toString(), QStringLiteral("Calle Otra"));
}

// The number a failed save had taken goes back: another user may store a contact under it
// meanwhile, and the next Aceptar numbers afresh instead of clashing with it for ever.
TEST_F(ContactFormTest, AfterAFailedSaveTheContactIsNumberedAfresh)
{
    refuseContactsAtCalleNueva();
    QPointer<rt::Window> window = openForm(QStringLiteral("900010 "));
    fillContact();
    acceptRefusedByTheServer();
    ASSERT_FALSE(window.isNull());
    // The refused save had tried 6; the number is back at 0, so the next accept works out a new
    // one.
    EXPECT_EQ(form()->GetItemNumber(1, QStringLiteral("contacto")).toLong(), 0);
    // another user stores contact 6, the number the refused save had taken
    admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, nombres, descripcion, direccion, telefono) "
                         "VALUES (900010, 6, 'Otro', 'Otro', 'Calle Otro', '6')"));

    enter(QStringLiteral("direccion"), QStringLiteral("Calle Otra"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    // The other user's contact must still be what it was, not overwritten by the second save.
    EXPECT_EQ(stored(QStringLiteral("nombres"), 900010, 6).toString(), QStringLiteral("Otro"));
    // With 6 now taken, the highest number in range is 6 and the contact is stored as 7.
    EXPECT_EQ(stored(QStringLiteral("direccion"), 900010, 7).toString(), QStringLiteral("Calle Otra"));
}

} // namespace
