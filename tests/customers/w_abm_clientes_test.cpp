/*
 * Drives the customer form the way a user does, typing into its grid and pressing its buttons, and
 * checks both what the grid then shows and what reached the clientes table. A test puts its own
 * rows or triggers in place through admin(), opens the form, fills it, clicks cb_1 to accept,
 * settles the pending events and reads the row back by its nombres. Boxes are announced to a
 * DialogScript before the action that raises them, and verify() follows that action. A QPointer to
 * the window tells whether an accept closed the form or left it open. The last test puts the
 * script aside and lets the real message box appear.
 */
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "customers_fixture.h"
#include "runtime/datagrid/compiled_layout.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/interaction_seam.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/cut_texts.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_clientes");
const QString kGrid = QStringLiteral("dw_datos");

// Fixture for a form whose grid holds a single record, which is why the readers below always ask
// for row 1. Typing, choosing, clicking and SQL come from the base suite.
class CustomerFormTest : public customers_test::CustomerSuite
{
protected:
    // Without a parameter the form starts on a new customer; with a number it opens that customer,
    // or a new one carrying the number when none is stored.
    rt::Window *openForm(const rt::WindowParm &parm = {}) { return openWindow(kForm, parm); }
    // Asks for the grid on each call instead of keeping a pointer, as several tests close one
    // window and open another.
    rt::DataGrid *form() { return grid(kGrid); }
    // Use this one to test for null: text() ends in a QString, where null and empty compare equal.
    rt::Value item(const QString &column) { return form()->GetItem(1, column); }
    QString text(const QString &column) { return form()->GetItemString(1, column).toString(); }

    // Fills every required field of a counter customer named `nombres`.
    void fillCustomer(const QString &nombres, const QString &cedula = QStringLiteral("QZX123"))
    {
        // Leaving cedula with an empty RUC copies the card number into ruc, so the required RUC is
        // met without being typed. A card number already on file is refused, so a test that saves
        // two customers must pass a different one for each.
        enter(QStringLiteral("cedula"), cedula);
        enter(QStringLiteral("nombres"), nombres);
        enter(QStringLiteral("direccion"), QStringLiteral("Palma 123"));
        enter(QStringLiteral("mail"), QStringLiteral("qzx@example.com"));
        enter(QStringLiteral("telefono"), QStringLiteral("021555"));
        // The department has to come before the city: changing it empties ciudad and decides which
        // cities are offered.
        choose(QStringLiteral("departamento"), QStringLiteral("Central"));
        choose(QStringLiteral("ciudad"), QStringLiteral("Luque"));
        choose(QStringLiteral("zona"), QStringLiteral("Gran Asunción"));
    }
    // The column name is pasted into the SQL text, so it must be a plain column name written in
    // the test, while nombres is bound as a value. The name is the lookup key, so each test saves
    // under one that no other row carries.
    static QVariant stored(const QString &column, const QString &nombres)
    {
        return scalar(QStringLiteral("select %1 from clientes where nombres = ?").arg(column), {nombres});
    }
    // The base that the tests count new customer numbers from. Numbers outside 1 to 713000 are
    // ignored, and an empty range gives 0, so the first number would be 1. With rows 5, 713000 and
    // 800000 the result is 713000.
    static qlonglong highestNumbered()
    {
        return scalar(QStringLiteral("select coalesce(max(clientes), 0) from clientes where clientes between 1 and 713000"))
            .toLongLong();
    }
};

// Positions are compared through rt::unitGeometry, in the form's layout units and not in screen
// pixels, so the expected numbers are those of the layout.
TEST_F(CustomerFormTest, StandsAtItsOwnSizeWithItsControlsAtTheirPlaces)
{
    rt::Window *window = openForm();
    EXPECT_EQ(rt::unitGeometry(window).size(), QSize(2857, 2056));
    const struct
    {
        const char *control;
        QRect place;
    } places[] = {
        {"dw_datos", {105, 36, 2587, 1688}},
        {"cb_1", {1861, 1788, 402, 112}},
        {"cb_4", {2295, 1788, 402, 112}},
        {"ole_skin", {105, 1572, 146, 128}},
    };
    // The control's name is streamed into the check, since a failing rectangle alone would not say
    // which of the four moved.
    for (const auto &p : places)
        EXPECT_EQ(rt::unitGeometry(driver().control(QString::fromLatin1(p.control))), p.place) << p.control;
}

// The fields and labels a form lays out past the end of its band, where no one sees them.
QStringList outsideTheBand(const rt::DataGrid *grid)
{
    QStringList outside;
    // Works from the compiled declaration and not from what is painted, so an object that the band
    // cuts off is still found.
    const rt::CompiledLayout layout = rt::CompiledLayout::compile(grid->store().declaration());
    for (const rt::LaidOutBand &band : layout.bands()) {
        for (const rt::LaidOutObject &object : band.objects) {
            // Objects fixed as hidden are skipped. One whose visibility is computed may show at
            // some time, so it is held to the band as well.
            if (!object.visible.isDynamic() && !rt::isShownValue(object.visible.fixed))
                continue;
            // In a band 100 units high an object whose bottom is 99 passes, and one whose bottom
            // is 100 is reported.
            if (object.rect.bottom() >= band.height)
                outside << object.name;
        }
    }
    return outside;
}

// Each label of the customer's and the contact's forms is seen whole, and the whole record shows
// in the form's grid without scrolling.
TEST_F(CustomerFormTest, EveryLabelAndFieldOfTheFormsIsSeenWhole)
{
    // Takes the customer with the most contacts, and the lowest number on a tie, so the same data
    // gives the same customer on each run. It relies on contactos already holding rows.
    const qlonglong customer
        = scalar(QStringLiteral(
                     "select clientes from contactos group by clientes order by count(*) desc, clientes limit 1"))
              .toLongLong();
    const qlonglong contact
        = scalar(QStringLiteral("select min(contacto) from contactos where clientes = ?"), {customer}).toLongLong();
    // The two forms take their parameter differently: the customer form a number, the contact form
    // a text with customer and contact parted by a blank.
    const struct
    {
        QString window;
        rt::WindowParm parm;
    } forms[] = {
        {kForm, rt::WindowParm::fromNumber(customer)},
        {QStringLiteral("w_abm_contactos"),
         rt::WindowParm::fromText(QStringLiteral("%1 %2").arg(customer).arg(contact))},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.window.toStdString());
        QPointer<rt::Window> window(openWindow(f.window, f.parm));
        ASSERT_TRUE(window);
        rt::DataGrid *record = grid(kGrid);
        // Stops the test when the record is not there, as the layout checks below are meant for a
        // form showing a stored record.
        ASSERT_EQ(record->RowCount(), 1);
        EXPECT_EQ(intl::test::cutLayoutTexts(record), QStringList());
        EXPECT_EQ(outsideTheBand(record), QStringList());
        EXPECT_FALSE(record->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(record->verticalScrollBar()->isVisible());
        // Both forms name their grid dw_datos, so the first window is closed and its events
        // settled before the next one opens.
        window->closeWindow();
        WindowDriver::settle();
    }
}

// Walks through the required fields one refusal at a time, then saves and checks the stored row,
// including values that were never typed.
TEST_F(CustomerFormTest, ANewCorporateCustomerPassesEveryCheckAndIsSavedWithItsBillingType)
{
    // Read before the form saves anything; afterwards the new customer itself would be the
    // highest.
    const qlonglong next = highestNumbered() + 1;
    QPointer<rt::Window> window(openForm());
    // Nothing has been typed yet: the entry date and the state are already set when a new customer
    // opens.
    EXPECT_FALSE(item(QStringLiteral("ingreso")).isNull());
    EXPECT_EQ(text(QStringLiteral("estado")), QStringLiteral("A"));

    // each Aceptar names the first field still missing, in this order
    const struct
    {
        QString message, column, typed;
        bool chosen;
    } steps[] = {
        {"Debe especificar el campo RUC o Cédula", "ruc", "80.012-3", false},
        {"Debe especificar el nombre del cliente", "nombres", "Qzx Comercial", false},
        {"Debe especificar la direccion del cliente", "direccion", "Av. Qzx 1", false},
        {"Debe especificar la direccion de email del cliente", "mail", "ventas@qzx.example", false},
        {"Debe especificar el telefono del cliente", "telefono", "021600600", false},
        {"Debe especificar el departamento del cliente", "departamento", "Central", true},
        {"Debe especificar la ciudad del cliente", "ciudad", "Luque", true},
        {"Debe especificar la zona para el cliente", "zona", "Gran Asunción", true},
    };
    // Each turn accepts with the fields of the earlier turns filled and the rest empty, so the
    // order of the table is the order of the form's checks. On the third turn ruc and nombres are
    // there, and the message must ask for direccion. The card number is never typed: a RUC alone
    // satisfies the first check.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.column.toStdString());
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), step.message);
        driver().click(QStringLiteral("cb_1"));
        script.verify();
        ASSERT_FALSE(window.isNull());
        // The refusal also moves the cursor to the missing field.
        EXPECT_EQ(form()->GetColumnName(), step.column);
        // Department, city and zone are picked from a list; the other fields are typed.
        if (step.chosen)
            choose(step.column, step.typed);
        else
            enter(step.column, step.typed);
    }
    // This choice is what makes the billing type K below; a customer for whom no type is chosen
    // gets C.
    choose(QStringLiteral("tipo"), QStringLiteral("Corporativo"));
    EXPECT_EQ(text(QStringLiteral("ruc")), QStringLiteral("80012-3"));   // cleaned on leaving the field
    // With no surname the description is the name alone, without a comma.
    EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Qzx Comercial"));

    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    // The QPointer turns null once the window is destroyed, which is how a successful accept shows
    // here.
    EXPECT_TRUE(window.isNull());
    const QString nombres = QStringLiteral("Qzx Comercial");
    EXPECT_EQ(stored(QStringLiteral("clientes"), nombres).toLongLong(), next);
    EXPECT_EQ(stored(QStringLiteral("tipo_facturacion"), nombres).toString(), QStringLiteral("K"));
    EXPECT_EQ(stored(QStringLiteral("ruc"), nombres).toString(), QStringLiteral("80012-3"));
    EXPECT_EQ(stored(QStringLiteral("descripcion"), nombres).toString(), QStringLiteral("Qzx Comercial"));
    // Luque was chosen by name, and what is stored is its number, 2.
    EXPECT_EQ(stored(QStringLiteral("ciudad"), nombres).toInt(), 2);
    // Neither the 15 here nor the 1 in clientes_old below was entered by the test.
    EXPECT_EQ(stored(QStringLiteral("ven_facturas_cred"), nombres).toInt(), 15);
    EXPECT_EQ(stored(QStringLiteral("estado"), nombres).toString(), QStringLiteral("A"));
    EXPECT_EQ(stored(QStringLiteral("clientes_old"), nombres).toInt(), 1);
    EXPECT_FALSE(stored(QStringLiteral("ingreso"), nombres).isNull());
}

// Blanks around the names are dropped in the description but kept in the name itself: " Qzx Ana"
// and "Perez " give "Perez, Qzx Ana".
TEST_F(CustomerFormTest, ACounterCustomerGetsBillingTypeCAndTheDescriptionFromItsNames)
{
    openForm();
    fillCustomer(QStringLiteral(" Qzx Ana"));
    enter(QStringLiteral("apellidos"), QStringLiteral("Perez "));
    EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Perez, Qzx Ana"));
    EXPECT_EQ(text(QStringLiteral("ruc")), QStringLiteral("QZX123"));   // the identity card fills an empty RUC
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    // The leading blank is part of the stored name, so the lookup needs it too.
    const QString nombres = QStringLiteral(" Qzx Ana");
    EXPECT_EQ(stored(QStringLiteral("tipo_facturacion"), nombres).toString(), QStringLiteral("C"));
    EXPECT_EQ(stored(QStringLiteral("descripcion"), nombres).toString(), QStringLiteral("Perez, Qzx Ana"));
}

// An erased field holds an empty text: a surname typed and erased is no surname, in the name
// shown and listed and in the row stored.
TEST_F(CustomerFormTest, ASurnameTypedAndErasedLeavesTheNameAsIfNeverTyped)
{
    QPointer<rt::Window> window(openForm());
    fillCustomer(QStringLiteral("Qzx Ñandutí Logística S.A."));
    enter(QStringLiteral("apellidos"), QStringLiteral("Benítez"));
    EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Benítez, Qzx Ñandutí Logística S.A."));
    // Erasing has to rebuild the description; the surname and its comma both go.
    erase(QStringLiteral("apellidos"));
    EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Qzx Ñandutí Logística S.A."));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    const QString nombres = QStringLiteral("Qzx Ñandutí Logística S.A.");
    EXPECT_EQ(stored(QStringLiteral("descripcion"), nombres).toString(), nombres);
    // The empty text is stored as null, not as an empty string. On failure the stored text is
    // printed.
    EXPECT_TRUE(stored(QStringLiteral("apellidos"), nombres).isNull()) << stored(QStringLiteral("apellidos"), nombres).toString().toStdString();
}

// A RUC already on file raises a question and not a refusal: Cancel rejects the text and keeps the
// cursor in the field, while going on accepts the duplicate.
TEST_F(CustomerFormTest, ATaxNumberOnFileIsWarnedWhetherOneOrTwoCustomersHoldIt)
{
    // One number has a single holder and the other has two, so the lookup is tried with one
    // matching row and with several.
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres, ruc) VALUES (900001, 'Qzx Uno', '4444444-4'), "
                         "(900002, 'Qzx Dos', '5555555-5'), (900003, 'Qzx Tres', '5555555-5')"));
    const QString warning = QStringLiteral("El campo RUC ya existe. Desea continuar?");
    for (const QString &ruc : {QStringLiteral("4444444-4"), QStringLiteral("5555555-5")}) {
        SCOPED_TRACE(ruc.toStdString());
        openForm();
        DialogScript script;
        // The last argument is the button the script presses: 2 is Cancel here, and 1 further down
        // goes on.
        script.expectMessage(QStringLiteral("Advertencia"), warning, 2);
        enter(QStringLiteral("ruc"), ruc);
        script.verify();
        EXPECT_TRUE(item(QStringLiteral("ruc")).isNull());   // Cancel refuses the text
        EXPECT_EQ(form()->GetColumnName(), QStringLiteral("ruc"));

        script.expectMessage(QStringLiteral("Advertencia"), warning, 1);
        // Typed straight into the grid without clicking the cell first, because the refusal left
        // the cursor in ruc. Tab then leaves the field and raises the question again.
        driver().typeInGrid(kGrid, ruc);
        driver().pressInGrid(kGrid, rt::vk::Tab);
        script.verify();
        EXPECT_EQ(text(QStringLiteral("ruc")), ruc);
        // Closes this turn's form so that the next number starts from an empty one.
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
    // the typed text is compared, not its cleaned form
    openForm();
    enter(QStringLiteral("ruc"), QStringLiteral("4.444.444-4"));
    EXPECT_EQ(text(QStringLiteral("ruc")), QStringLiteral("4444444-4"));
}

// The cases agree with one rule: keep the digits before the last hyphen, that hyphen and the one
// character after it. "12-3-4" gives 123, then -4; "a1b;2'-xy" gives 12, then -x; "123-" has
// nothing after the hyphen and stays. Without a hyphen the digits remain, so "1.2.3" gives 123.
TEST_F(CustomerFormTest, TheTaxNumberIsCleanedWhenTheFieldIsLeft)
{
    const struct
    {
        QString typed, kept;
    } cases[] = {{"12.3-4", "123-4"}, {"1.2.3", "123"}, {"12-3-4", "123-4"}, {"123-", "123-"},
                 {"a1b;2'-xy", "12-x"}, {"RUC ABC", "RUC ABC"}};   // nothing left to keep: stays as typed
    openForm();
    // All cases run in one form, each typed over the result of the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        enter(QStringLiteral("ruc"), c.typed);
        EXPECT_EQ(text(QStringLiteral("ruc")), c.kept);
    }
}

// Unlike a duplicate RUC, a duplicate identity card leaves the user no choice. Two customers hold
// the number, so the check must also cope with more than one match.
TEST_F(CustomerFormTest, AnIdentityCardOnFileIsRefused)
{
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres, cedula) VALUES (900001, 'Qzx Uno', 'QZX777'), "
                         "(900002, 'Qzx Dos', 'QZX777')"));
    openForm();
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("El campo Cédula ya existe"));
    enter(QStringLiteral("cedula"), QStringLiteral("QZX777"));
    script.verify();
    EXPECT_TRUE(item(QStringLiteral("cedula")).isNull());
    // A refused card number must not be copied into the empty RUC either.
    EXPECT_TRUE(item(QStringLiteral("ruc")).isNull());
}

// Clearing a required field is refused as soon as the cursor tries to leave it, well before
// Aceptar.
TEST_F(CustomerFormTest, ARequiredFieldClearedInTheGridIsRefused)
{
    openForm();
    // The field needs an accepted value first, so that the end of the test can tell whether the
    // refusal kept it.
    enter(QStringLiteral("nombres"), QStringLiteral("Qzx Borrar"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el nombre del cliente"));
    driver().clickCell(kGrid, QStringLiteral("nombres"), 1);
    driver().typeInGrid(kGrid, QString());   // selects what the field holds
    driver().pressInGrid(kGrid, rt::vk::Delete);
    // Delete empties only the text being edited; leaving the field with Tab is what submits it to
    // the check.
    driver().pressInGrid(kGrid, rt::vk::Tab);
    script.verify();
    // The refused empty text never reached the row, so the earlier name is still its value.
    EXPECT_EQ(text(QStringLiteral("nombres")), QStringLiteral("Qzx Borrar"));
    EXPECT_EQ(form()->GetColumnName(), QStringLiteral("nombres"));
}

// A city belongs to its department, so a city kept across the change would no longer fit the
// record.
TEST_F(CustomerFormTest, ChangingTheDepartmentEmptiesTheCityAndOffersOnlyItsCities)
{
    openForm();
    choose(QStringLiteral("departamento"), QStringLiteral("Central"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Luque"));
    EXPECT_EQ(item(QStringLiteral("ciudad")).toLong(), 2);
    choose(QStringLiteral("departamento"), QStringLiteral("Itapúa"));
    EXPECT_TRUE(item(QStringLiteral("ciudad")).isNull());
    // The cursor enters the city field before its list is read, so the list is the one the user
    // would be offered.
    driver().clickCell(kGrid, QStringLiteral("ciudad"), 1);
    rt::DataStore *cities = form()->GetChild(QStringLiteral("ciudad"));
    // Must stop here on null, as the next line uses the pointer.
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->RowCount(), 3);   // Encarnación, Hohenau, Obligado
}

// The insert is refused by a trigger, so the failure comes from the server after all the form's
// own checks have passed.
TEST_F(CustomerFormTest, AFailedSaveKeepsTheFormOpenWithTheTypedData)
{
    // Refuses the address that fillCustomer() types and lets other rows through.
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_customer_insert() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN IF NEW.direccion = 'Palma 123' THEN RAISE EXCEPTION 'alta rechazada'; END IF; RETURN NEW; END $$"));
    admin(QStringLiteral("CREATE TRIGGER refuse_customer_insert BEFORE INSERT ON clientes FOR EACH ROW "
                         "EXECUTE FUNCTION refuse_customer_insert()"));
    QPointer<rt::Window> window(openForm());
    fillCustomer(QStringLiteral("Qzx Falla"));
    DialogScript script;
    // Two boxes are expected from one click: the runtime's, carrying the server's text, then the
    // form's own. The first is matched by a part of its text, since the rest of the wording is the
    // server's.
    script.expectMessageWhere(QStringLiteral("the runtime's database box"), [](const rt::MessageBoxRequest &box) {
        return box.text.contains(QStringLiteral("alta rechazada"));
    });
    script.expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    WindowDriver::settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(text(QStringLiteral("nombres")), QStringLiteral("Qzx Falla"));
    EXPECT_EQ(text(QStringLiteral("direccion")), QStringLiteral("Palma 123"));
    EXPECT_EQ(text(QStringLiteral("cedula")), QStringLiteral("QZX123"));
    // The form still shows the customer, yet nothing of it may be in the table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from clientes where nombres = 'Qzx Falla'")), 0);
}

// The customer is saved first and its billing type is written by a later update, so the second
// step can fail alone. The form must then say so, and close, because the customer is stored.
TEST_F(CustomerFormTest, AFailedBillingTypeIsReportedAndTheCustomerStaysSaved)
{
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_billing_type() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'tipo rechazado'; END $$"));
    // UPDATE OF fires for updates that name this column, so the insert of the customer passes and
    // the billing type is what fails.
    admin(QStringLiteral("CREATE TRIGGER refuse_billing_type BEFORE UPDATE OF tipo_facturacion ON clientes "
                         "FOR EACH ROW EXECUTE FUNCTION refuse_billing_type()"));
    QPointer<rt::Window> window(openForm());
    fillCustomer(QStringLiteral("Qzx Tipo"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Error de grabacion"),
                         QStringLiteral("La aplicación ha encontrado un error al actualizar el tipo de facturación, "
                                        "pero se ha guardado el cliente. Favor contacte con el administrador del sistema."));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    // One row with a null type shows that the failed update did not take the saved customer with
    // it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from clientes where nombres = 'Qzx Tipo' and tipo_facturacion is null")), 1);
}

// New numbers follow the highest one within 1 to 713000, whatever lies above that range.
TEST_F(CustomerFormTest, NumberingStaysWithinTheRangeAndAClashFailsClearly)
{
    // 713000 is the last number of the range and 800000 lies beyond it, so the next number must be
    // 713001 and not 800001.
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres) VALUES (713000, 'Qzx Tope'), (800000, 'Qzx Fuera')"));
    openForm();
    fillCustomer(QStringLiteral("Qzx Primero"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(stored(QStringLiteral("clientes"), QStringLiteral("Qzx Primero")).toLongLong(), 713001);

    // 713001 lies outside the range: the next new customer computes it again and the key refuses it
    QPointer<rt::Window> window(openForm());
    // The first customer already holds card QZX123; using it again would be refused before the
    // save is reached.
    fillCustomer(QStringLiteral("Qzx Segundo"), QStringLiteral("QZX124"));
    DialogScript script;
    // The primary key's name in the server's text shows that it was the number that clashed.
    script.expectMessageWhere(QStringLiteral("the runtime's database box"),
                              [](const rt::MessageBoxRequest &box) { return box.text.contains(QStringLiteral("clientes_pkey")); });
    script.expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from clientes where nombres = 'Qzx Segundo'")), 0);
}

// Deleting a customer leaves its contacts (and, from before the guard, waybills) behind: a new
// customer is numbered above the numbers they refer to, so none of those rows changes owner.
TEST_F(CustomerFormTest, ANewCustomerIsNumberedAboveTheNumbersRowsStillReferTo)
{
    // Each statement takes the customer number as its one parameter, and no customer with that
    // number is created.
    const char *leftBehind[] = {
        "INSERT INTO contactos (clientes, contacto, nombres) VALUES (?, 1, 'Qzx Huerfano')",
        "INSERT INTO guias_internacionales (guia, clientes) VALUES ('QZX900', ?)",
    };
    int n = 0;
    for (const char *row : leftBehind) {
        SCOPED_TRACE(row);
        // Leaves a gap, so that numbering from clientes alone would give a different answer. With
        // 10 as the highest, the left-behind row refers to 13 and the new customer must be 14, not
        // 11. On the second turn 14 is the highest, so the row refers to 17 and the customer gets
        // 18.
        const qlonglong orphaned = highestNumbered() + 3;
        admin(QString::fromLatin1(row), {orphaned});
        const QString nombres = QStringLiteral("Qzx Nuevo %1").arg(++n);
        QPointer<rt::Window> window(openForm());
        // Name and card both change with n, as the customer of the first turn stays stored during
        // the second.
        fillCustomer(nombres, QStringLiteral("QZX%1").arg(n));
        driver().click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(stored(QStringLiteral("clientes"), nombres).toLongLong(), orphaned + 1);
    }
}

// The parameter decides between editing and adding: a stored number opens that customer, an
// unknown one starts a new customer that keeps the number.
TEST_F(CustomerFormTest, OpensOnTheGivenCustomerOrANewOneCarryingTheNumber)
{
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres, apellidos, descripcion, departamento, ciudad) "
                         "VALUES (900001, 'Qzx Luis', 'Gómez', 'Gómez, Qzx Luis', 11, 2)"));
    openForm(rt::WindowParm::fromNumber(900001));
    EXPECT_EQ(text(QStringLiteral("descripcion")), QStringLiteral("Gómez, Qzx Luis"));
    // The department was never touched here, so the city list must have been filled for it on
    // opening.
    rt::DataStore *cities = form()->GetChild(QStringLiteral("ciudad"));
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->RowCount(), 8);   // the cities of Central
    rt::WindowRegistry::closeAll();
    WindowDriver::settle();

    // No customer has this number, so the defaults of a new one are expected, with the number
    // already in place.
    openForm(rt::WindowParm::fromNumber(900555));
    EXPECT_EQ(item(QStringLiteral("clientes")).toLong(), 900555);
    EXPECT_EQ(text(QStringLiteral("estado")), QStringLiteral("A"));
    EXPECT_EQ(item(QStringLiteral("clientes_old")).toLong(), 1);
    fillCustomer(QStringLiteral("Qzx Nuevo"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    // A number given on opening is used as it is; the save does not replace it with the next free
    // one.
    EXPECT_EQ(stored(QStringLiteral("clientes"), QStringLiteral("Qzx Nuevo")).toLongLong(), 900555);
}

// A customer number takes ten digits: the billing type written after the save goes to the
// customer saved, never to customer 2147483647, the largest 32-bit number, which it was once cut to.
TEST_F(CustomerFormTest, ATenDigitCustomerGetsItsOwnBillingType)
{
    // This customer stands at the number a cut value would hit, so a billing type gone astray
    // would show on it.
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres, descripcion) VALUES (2147483647, 'Qzx Tope', 'Qzx Tope')"));
    // A double holds this ten-digit number exactly, so nothing is lost in passing it.
    openForm(rt::WindowParm::fromNumber(9999999999.0));
    fillCustomer(QStringLiteral("Qzx Maximo"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(stored(QStringLiteral("clientes"), QStringLiteral("Qzx Maximo")).toLongLong(), 9999999999LL);
    EXPECT_EQ(stored(QStringLiteral("tipo_facturacion"), QStringLiteral("Qzx Maximo")).toString(), QStringLiteral("C"));
    // The bystander was inserted without a billing type and must still have none.
    EXPECT_TRUE(stored(QStringLiteral("tipo_facturacion"), QStringLiteral("Qzx Tope")).isNull());
}

// The Part gives no message for these: each field keeps the column's own limit, and the
// customer is saved whole.
TEST_F(CustomerFormTest, BadInputIsHeldToTheColumnsOwnLimits)
{
    const QString longDigits(200, QLatin1Char('7'));
    const struct
    {
        // What is typed and what the row must hold afterwards. Text that is too long is cut, not
        // refused: "QZX" and 197 x keep 15 characters, and so do "tel " and its digits, which
        // leaves room for 11 of them. Quotes, semicolons and dashes in cedula are stored as typed.
        QString column, typed, stored;
    } cases[] = {
        {"cedula", "QZX;'--1.x/", "QZX;'--1.x/"},
        {"cedula", "QZX" + QString(197, QLatin1Char('x')), "QZX" + QString(12, QLatin1Char('x'))},
        {"ruc", "AB.12-c;'", "12-c"},   // cleaned on leaving the field
        {"ruc", longDigits, QString(15, QLatin1Char('7'))},
        {"nombres", QString(200, QLatin1Char('Q')), QString(74, QLatin1Char('Q'))},
        {"mail", "sin-arroba", "sin-arroba"},
        {"mail", QString(200, QLatin1Char('m')), QString(75, QLatin1Char('m'))},
        {"telefono", "abc-def", "abc-def"},
        {"telefono", "tel " + longDigits, "tel 77777777777"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE((c.column + QLatin1Char(' ') + c.typed.left(20)).toStdString());
        const QString nombres = QStringLiteral("Qzx Malo %1").arg(++n);
        QPointer<rt::Window> window(openForm());
        // A sound customer is filled in first and a single field is then overwritten, so any
        // difference in the stored row comes from that field.
        fillCustomer(nombres, QStringLiteral("QZX%1").arg(n));
        enter(c.column, c.typed);
        // When the name itself is the bad input, the row is stored under its cut form and has to
        // be looked up by that.
        const QString key = c.column == QLatin1String("nombres") ? c.stored : nombres;
        driver().click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(count(QStringLiteral("select count(*) from clientes where nombres = ?"), {key}), 1);
        EXPECT_EQ(stored(c.column, key).toString(), c.stored);
        // saved whole: the fields typed before the bad one are there too
        EXPECT_EQ(stored(QStringLiteral("direccion"), key).toString(), QStringLiteral("Palma 123"));
        EXPECT_EQ(stored(QStringLiteral("ciudad"), key).toInt(), 2);
        // The billing type is written after the insert, so it also shows that the save went
        // through to its last step.
        EXPECT_FALSE(stored(QStringLiteral("tipo_facturacion"), key).isNull());
    }
}

// A save the database refuses keeps the form open; the corrected customer then saves whole,
// numbered afresh when another user took the number meanwhile.
TEST_F(CustomerFormTest, AfterARefusedSaveTheCorrectedCustomerSavesWhole)
{
    // The refusal depends on the address, so correcting that one field is enough to let the second
    // save through.
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_customer_insert() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN IF NEW.direccion = 'Palma 123' THEN RAISE EXCEPTION 'alta rechazada'; END IF; RETURN NEW; END $$"));
    admin(QStringLiteral("CREATE TRIGGER refuse_customer_insert BEFORE INSERT ON clientes FOR EACH ROW "
                         "EXECUTE FUNCTION refuse_customer_insert()"));
    // The number the refused save will try, and the one the other user takes afterwards.
    const qlonglong next = highestNumbered() + 1;
    QPointer<rt::Window> window(openForm());
    fillCustomer(QStringLiteral("Qzx Reintento"));
    // Chosen before the refused save, to see that the choice still counts in the one that
    // succeeds.
    choose(QStringLiteral("tipo"), QStringLiteral("Corporativo"));
    {
        // The block ends this script before the second save, which is expected to raise no box.
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the runtime's database box"), [](const rt::MessageBoxRequest &box) {
            return box.text.contains(QStringLiteral("alta rechazada"));
        });
        script.expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    ASSERT_FALSE(window.isNull());
    // another user saves a customer under the number the refused save had taken
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres) VALUES (?, 'Qzx Otro Usuario')"), {next});

    enter(QStringLiteral("direccion"), QStringLiteral("Palma 124"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    const QString nombres = QStringLiteral("Qzx Reintento");
    EXPECT_EQ(count(QStringLiteral("select count(*) from clientes where nombres = ?"), {nombres}), 1);
    // With 10 as the highest number at the start, the refused save tried 11, the other user stored
    // 11, and this customer must get 12.
    EXPECT_EQ(stored(QStringLiteral("clientes"), nombres).toLongLong(), next + 1);
    EXPECT_EQ(stored(QStringLiteral("direccion"), nombres).toString(), QStringLiteral("Palma 124"));
    EXPECT_EQ(stored(QStringLiteral("tipo_facturacion"), nombres).toString(), QStringLiteral("K"));
    EXPECT_EQ(stored(QStringLiteral("cedula"), nombres).toString(), QStringLiteral("QZX123"));
    // The RUC was filled from the card and not typed, so it keeps its letters, which cleaning
    // would have dropped.
    EXPECT_EQ(stored(QStringLiteral("ruc"), nombres).toString(), QStringLiteral("QZX123"));
    EXPECT_EQ(stored(QStringLiteral("ciudad"), nombres).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("ven_facturas_cred"), nombres).toInt(), 15);
    EXPECT_EQ(stored(QStringLiteral("estado"), nombres).toString(), QStringLiteral("A"));
}

} // namespace

namespace {

// The duplicate tax-number warning shows as the real box while the user types on, key by key:
// the keys meant for the next fields reach the box, which beeps for each rather than dropping them
// in silence; Esc answers Cancelar (the text is refused, the focus stays in the field) and what
// was typed before stays in the form.
TEST_F(CustomerFormTest, KeysTypedOnUnderTheDuplicateTaxNumberWarningAreNotDroppedInSilence)
{
    // Two customers share the number, so leaving the field with it raises the question.
    admin(QStringLiteral("INSERT INTO clientes (clientes, nombres, ruc) VALUES (900002, 'Qzx Dos', '5555555-5'), "
                         "(900003, 'Qzx Tres', '5555555-5')"));
    QPointer<rt::Window> window(openForm());
    enter(QStringLiteral("nombres"), QStringLiteral("Qzx Perdido"));
    driver().clickCell(kGrid, QStringLiteral("ruc"), 1);
    // The number is only typed here; the check waits until Tab leaves the field further down.
    driver().typeInGrid(kGrid, QStringLiteral("5555555-5"));

    QString shown;
    // Starts at -1 so that a box that never appeared can be told from one that stayed silent,
    // which would give 0.
    int beeps = -1;
    QTimer underTheBox;
    underTheBox.setInterval(20);
    // The Tab below does not return while the box is open, so the box has to be handled from a
    // timer that fires in the box's own event loop.
    QObject::connect(&underTheBox, &QTimer::timeout, [&] {
        // Null until a message box is the active modal widget; the timer then simply tries again
        // 20 ms later.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before any key is sent, so that this handler cannot start a second time while it
        // is still at work.
        underTheBox.stop();
        shown = box->text();
        {
            DialogScript typedOn;   // nothing scripted: it only hears the beeps
            WindowDriver::sendText(box, QStringLiteral("QZX321"));
            // Read while the script still lives, as the block ends it before Esc is sent.
            beeps = typedOn.beeps();
        }
        // Closes the box, which lets the Tab call return; without it the test would hang there.
        WindowDriver::sendKey(box, Qt::Key_Escape, Qt::NoModifier, QString());
    });
    underTheBox.start();
    // Installing null takes the scripted answers away and returns the seam that was in place. It
    // must be put back afterwards for the tests that follow.
    rt::InteractionSeam *strict = rt::installInteractionSeam(nullptr);   // the real box
    driver().pressInGrid(kGrid, rt::vk::Tab);
    rt::installInteractionSeam(strict);
    // Needed when no box came up: the timer would still be running, and its handler refers to
    // local variables of this test.
    underTheBox.stop();

    EXPECT_EQ(shown, QStringLiteral("El campo RUC ya existe. Desea continuar?"));
    // One beep for each of the six characters of QZX321.
    EXPECT_EQ(beeps, 6);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(item(QStringLiteral("ruc")).isNull());
    EXPECT_EQ(form()->GetColumnName(), QStringLiteral("ruc"));
    EXPECT_EQ(text(QStringLiteral("nombres")), QStringLiteral("Qzx Perdido"));
}

} // namespace
