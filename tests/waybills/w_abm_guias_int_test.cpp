/*
 * Drives the waybill form as a clerk would, by typing, picking from lists and clicking, and checks
 * the row on screen, the price, the message boxes and the stored record. A test usually opens the
 * form, fills fields with enter, choose and tick, reads them back with item, text or expectAmount,
 * clicks cb_1 to save and queries the table with scalar or count. Boxes and response windows are
 * announced to a DialogScript before the action that raises them. Statements run through admin
 * play another user or prepare data; customers, contacts, zones and triggers changed for a test
 * are put back at its end.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "basewindows/edit_conflict.h"
#include "support/grid_typing.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"
#include "support/cut_texts.h"
#include "support/dialog_script.h"
#include "support/screenshots.h"
#include "support/window_driver.h"
#include "waybill_form_fixture.h"
#include "waybills/w_abm_guias_int.h"
#include "customers/register.h"
#include "globals/globals.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;
using waybills_test::dec;
using waybills_test::kGrid;
using waybills_test::WaybillFormTest;

namespace {

// The same text answers an inactive account and a customer number that does not exist, so tests of
// both cases expect it.
const QString kInactive = QStringLiteral("La cuenta que desea utilizar se encuentra Inactiva");

// Form, grid and buttons are all measured through rt::unitGeometry, so their positions can be
// compared on one scale whatever the size on screen.
TEST_F(WaybillFormTest, ShowsTheGridAtItsPlaceAndTheButtonsBelowIt)
{
    w_abm_guias_int *form = openForm();
    // The form's rectangle is moved to the origin because the controls' positions count from the
    // form's own corner; contains() below would otherwise depend on where the window stands.
    const QRect window(QPoint(0, 0), rt::unitGeometry(form).size());
    EXPECT_EQ(window.size(), QSize(3186, 2440));
    const auto place = [this](const char *control) {
        return rt::unitGeometry(driver().control(QString::fromLatin1(control)));
    };
    EXPECT_EQ(place("dw_datos"), QRect(69, 68, 2994, 1936));
    const QRect aceptar = place("cb_1");
    const QRect cerrar = place("cb_4");
    const QRect migrar = rt::unitGeometry(form->findChild<QWidget *>(QStringLiteral("cb_2")));   // hidden
    for (const QRect &button : {aceptar, cerrar, migrar}) {
        EXPECT_EQ(button.size(), QSize(402, 112));
        // QRect::bottom() is top + height - 1, here 68 + 1936 - 1 = 2003, so a button starting at
        // 2004 already counts as below the grid.
        EXPECT_GT(button.top(), place("dw_datos").bottom());
        EXPECT_TRUE(window.contains(button));
    }
    // Migrar at the bottom left, Aceptar and Cerrar beside each other at the bottom right
    EXPECT_EQ(migrar.left(), 69);
    EXPECT_EQ(aceptar.top(), cerrar.top());
    EXPECT_LT(aceptar.right(), cerrar.left());
    // Half of 3186 is 1593: Aceptar has to start to the right of that, and Cerrar follows because
    // it lies right of Aceptar.
    EXPECT_GT(aceptar.left(), window.width() / 2);
}

// The expected 5 and 2 are the percentages for the current date, which the form puts into fec_rec
// by itself. AChangedReceptionDateBringsItsPercentages covers the values other dates bring.
TEST_F(WaybillFormTest, OpensOnANewWaybillWithTodaysPercentagesAndLockedCharges)
{
    openForm();
    // A number not yet given is null, not an empty text.
    EXPECT_TRUE(item(QStringLiteral("guias_internacionales_guia")).isNull());
    expectAmount(QStringLiteral("fuel_porc"), "5");
    expectAmount(QStringLiteral("seguroporc"), "2");
    expectAmount(QStringLiteral("piezas"), "1");
    expectAmount(QStringLiteral("vdeclarado"), "0");
    expectAmount(QStringLiteral("tipo"), "1");
    EXPECT_EQ(text(QStringLiteral("otros_op")), QStringLiteral("N"));
    EXPECT_EQ(item(QStringLiteral("fec_rec")).toDate(), QDate::currentDate());
    // The amounts start locked, because a service and its switches have to be chosen before a
    // charge can be typed. Attributes are read back as texts, hence "1" and not a number.
    for (const char *column : {"otros", "otrosdsc", "seguroporc", "vdeclarado", "seguro_total", "fuel_total", "total",
                               "flete", "gastos_administrativos", "gastos_exterior"})
        EXPECT_EQ(attribute(QString::fromLatin1(column), QStringLiteral("Protect")), QStringLiteral("1")) << column;
    // The field for another city's name and t_21 belong together: both appear when "Otra ciudad"
    // is chosen and both are hidden for a listed city.
    EXPECT_EQ(attribute(QStringLiteral("ciudad_desc"), QStringLiteral("Visible")), QStringLiteral("0"));
    EXPECT_EQ(attribute(QStringLiteral("t_21"), QStringLiteral("Visible")), QStringLiteral("0"));
}

// The order of the steps matters: the city list depends on the country, and an amount can be typed
// after its switch has unlocked it. The total is checked along the way because the form prices the
// waybill whenever a field it depends on is left, not just at the save.
TEST_F(WaybillFormTest, ANewWaybillTypedFieldByFieldIsPricedAtEachStepAndSaved)
{
    openForm();
    enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("3000001"));
    // The tax number belongs to one customer, so the sender block is filled without the chooser.
    // Customer 1 has credit, which sets the payment to 2; a sender without credit gets 1.
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000001-1"));
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Acme SA"));
    expectAmount(QStringLiteral("clientes"), "1");
    expectAmount(QStringLiteral("pago"), "2");
    // A registered customer gets remi_contacto_1, the column with the list of contacts, while an
    // occasional sender gets the plain remi_contacto (see SenderTaxNumbersFillTheSenderBlock).
    EXPECT_EQ(attribute(QStringLiteral("remi_contacto_1"), QStringLiteral("Visible")), QStringLiteral("1"));

    choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
    // The list shows EXPORT but the row holds the code E, so choose takes the shown text and text
    // returns the stored one.
    EXPECT_EQ(text(QStringLiteral("tipo_servicio")), QStringLiteral("E"));
    // A null expectation means the total itself is null. As long as the place or the weight is
    // lacking the form leaves the total empty, which is not the same as a price of 0.
    expectAmount(QStringLiteral("total"), nullptr);   // no place yet

    choose(QStringLiteral("pais"), QStringLiteral("Arcadia"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Alfa"));
    expectAmount(QStringLiteral("total"), nullptr);   // no weight yet
    choose(QStringLiteral("tipo"), QStringLiteral("PAQ"));

    // 12,5 kg are 25 half kilos of 2.50, which makes 62.50. Fuel is 3.125 and becomes 3.13; the
    // total of 65.625 becomes 65.63, so the rounded parts still add up to the rounded total.
    enter(QStringLiteral("peso"), QStringLiteral("12,5"));
    // 62.50 + 5 % fuel (3.125): shown as stored, to the cent
    expectAmount(QStringLiteral("fuel_total"), "3.13");
    expectAmount(QStringLiteral("total"), "65.63");

    // The volumetric weight needs all three dimensions, so it is checked after the last one. The
    // form divides cubic centimetres by 5000, unlike the w_peso_vol dialog, whose test expects
    // 6000; the two results are not interchangeable.
    enter(QStringLiteral("m_ancho"), QStringLiteral("60"));
    enter(QStringLiteral("m_alto"), QStringLiteral("50"));
    enter(QStringLiteral("m_largo"), QStringLiteral("30"));
    // 90000 cm³ / 5000 = 18 kg beats the real weight: 36 half kilos of 2.50 = 90.00, + 4.50 fuel
    expectAmount(QStringLiteral("m_peso_volumetrico"), "18");
    // The heavier of the two weights sets the price: 18 kg of volume against 12.5 kg on the
    // scales. Fuel is 5 % of 90.00, which is 4.50, and the total is 94.50.
    expectAmount(QStringLiteral("total"), "94.5");

    // The switch has to come before the declared value, because vdeclarado is protected until
    // insurance is asked for.
    tick(QStringLiteral("seguro_op"));
    EXPECT_EQ(text(QStringLiteral("seguro_op")), QStringLiteral("S"));
    EXPECT_EQ(attribute(QStringLiteral("vdeclarado"), QStringLiteral("Protect")), QStringLiteral("0"));
    enter(QStringLiteral("vdeclarado"), QStringLiteral("200"));
    // 2 % of 200
    expectAmount(QStringLiteral("seguro_total"), "4");
    // Insurance is added after fuel and bears none itself: 90.00 + 4.50 + 4.00 = 98.50. Fuel on
    // the insurance too would give 98.70.
    expectAmount(QStringLiteral("total"), "98.5");

    driver().click(QStringLiteral("cb_1"));
    EXPECT_TRUE(item(QStringLiteral("guias_internacionales_guia")).isNull()) << "a new waybill follows the save";
    // The cast to text shows the scale the column keeps, so this also proves that two decimals
    // were stored; the comparison on screen is made by value, where 98.5 and 98.50 are equal.
    EXPECT_EQ(scalar(QStringLiteral("select total::text from guias_internacionales where guia = '3000001'")).toString(),
              QStringLiteral("98.50"));
    EXPECT_EQ(scalar(QStringLiteral("select seguro_total::text from guias_internacionales where guia = '3000001'")).toString(),
              QStringLiteral("4.00"));
    EXPECT_EQ(scalar(QStringLiteral("select clientes from guias_internacionales where guia = '3000001'")).toInt(), 1);
}

// Three outcomes of a tax number no usable customer has: it is found on an earlier waybill, found
// nowhere, or refused because the account is inactive. The steps share one form, so each also
// shows that what the step before had filled in is replaced.
TEST_F(WaybillFormTest, SenderTaxNumbersFillTheSenderBlock)
{
    openForm();
    // a tax number no customer has: the sender of an earlier waybill with exactly that number
    enter(QStringLiteral("remi_ruc"), QStringLiteral("3333333-3"));
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Viajero Ocasional"));
    EXPECT_EQ(text(QStringLiteral("remi_contacto")), QStringLiteral("Recepcion"));
    // The sender comes from an earlier waybill and not from the customer table, so there is no
    // customer number and the payment falls to 1, the counter.
    EXPECT_TRUE(item(QStringLiteral("clientes")).isNull());
    expectAmount(QStringLiteral("pago"), "1");
    EXPECT_EQ(attribute(QStringLiteral("remi_contacto"), QStringLiteral("Visible")), QStringLiteral("1"));

    // nobody has it: empty texts
    enter(QStringLiteral("remi_ruc"), QStringLiteral("1234"));
    // Empty text and null are told apart here: a number nobody has writes empty texts into the
    // block, while a refused number below leaves it null. A check of text() alone could not see
    // the difference.
    EXPECT_EQ(item(QStringLiteral("remi_desc")), rt::Value(QString()));
    EXPECT_FALSE(item(QStringLiteral("remi_desc")).isNull());

    {
        // an inactive account refuses the number
        DialogScript script;
        script.expectMessage(QStringLiteral("Atención"), kInactive);
        enter(QStringLiteral("remi_ruc"), QStringLiteral("80000004-4"));
        script.verify();
        // The refusal comes after the sender block was emptied, so the name is null, but the row
        // keeps the last accepted tax number, 1234. The refused text lives in the editor alone.
        EXPECT_TRUE(item(QStringLiteral("remi_desc")).isNull());
        EXPECT_EQ(text(QStringLiteral("remi_ruc")), QStringLiteral("1234"));
        driver().pressInGrid(kGrid, rt::vk::Escape);
    }
}

// A tax number shared by several customers opens a response window in the middle of enter. What to
// do in that window is therefore handed to the script beforehand, as no statement after enter runs
// until the chooser is closed.
TEST_F(WaybillFormTest, SeveralCustomersWithOneTaxNumberAreChosenInTheChooser)
{
    w_abm_guias_int *form = openForm();
    DialogScript script;
    script.driveResponse(QStringLiteral("w_ww_clientes_guias_ruc"), [](rt::Window *chooser) {
        WindowDriver d(chooser);
        rt::DataGrid *list = d.grid(QStringLiteral("dw_1"));
        // A failed ASSERT inside the lambda leaves the lambda, not the test; the checks after
        // enter still run.
        ASSERT_EQ(list->RowCount(), 2);
        // the header does nothing
        d.doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion_t"), 0);
        EXPECT_TRUE(chooser->isOpen());
        // The row is looked up by name, so the test does not depend on how the chooser sorts its
        // two rows. Rows count from 1, and row 0 in the double click above is the header.
        const long row = list->Find(QStringLiteral("descripcion = 'Bodega Dos'"), 1, 2);
        d.doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion"), row);
    });
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000002-2"));
    script.verify();
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Bodega Dos"));
    expectAmount(QStringLiteral("clientes"), "3");
    expectAmount(QStringLiteral("pago"), "1");
    // Type V means no credit here, which is why the payment is 1 although the sender is a
    // registered customer. Customer 1 has type C and gets 2.
    EXPECT_EQ(form->tipo_cliente.toString(), QStringLiteral("V"));
}

// Customer numbers take ten digits: the customer chosen is the sender, never customer 2147483647,
// the largest 32-bit number, which it was once cut to on its way to the form.
TEST_F(WaybillFormTest, ATenDigitCustomerChosenInTheChooserIsTheSender)
{
    // Both customers share one tax number, so the chooser opens. The lower one sits exactly on
    // 2147483647 on purpose: a number cut to 32 bits would then find a real row, Tope SA, and show
    // up as a wrong name instead of as no customer.
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, ruc, tipo, estado) VALUES"
                         " (2147483647, 'Tope SA', '80000099-9', 'V', 'A'), (9999999999, 'Maximo SA', '80000099-9', 'V', 'A')"));
    openForm();
    DialogScript script;
    script.driveResponse(QStringLiteral("w_ww_clientes_guias_ruc"), [](rt::Window *chooser) {
        WindowDriver d(chooser);
        rt::DataGrid *list = d.grid(QStringLiteral("dw_1"));
        ASSERT_EQ(list->RowCount(), 2);
        // Maximo SA is the one whose number does not fit in 32 bits. Choosing Tope SA would pass
        // even with a cut number.
        const long row = list->Find(QStringLiteral("descripcion = 'Maximo SA'"), 1, 2);
        d.doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion"), row);
    });
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000099-9"));
    script.verify();
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Maximo SA"));
    expectAmount(QStringLiteral("clientes"), "9999999999");
    // The bound lies one below 2147483647, so both added customers go and the ordinary low numbers
    // stay.
    admin(QStringLiteral("DELETE FROM clientes WHERE clientes > 2147483646"));
}

// Every label of the waybill form is seen whole, also those shown on the way (the other city's),
// and so are the headings of the customer chooser; neither scrolls sideways.
TEST_F(WaybillFormTest, EveryLabelOfTheFormAndTheChooserIsSeenWhole)
{
    // The list of cut texts is compared with an empty list rather than by its length, so a failure
    // prints the labels that are cut. The helper takes the grid as a parameter because it also
    // serves the chooser, which is another window.
    const auto expectWhole = [](const char *what, rt::DataGrid *grid) {
        SCOPED_TRACE(what);
        EXPECT_EQ(intl::test::cutLayoutTexts(grid), QStringList());
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    };
    openForm();
    expectWhole("a new waybill", grid());

    // The other city is chosen to bring t_21 on screen; hidden, it would not be judged with the
    // rest. The ASSERT makes sure that it is visible before the labels are looked at.
    choose(QStringLiteral("pais"), QStringLiteral("Carpania"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Otra ciudad"));
    ASSERT_EQ(attribute(QStringLiteral("t_21"), QStringLiteral("Visible")), QStringLiteral("1"));
    expectWhole("the other city's name", grid());

    DialogScript script;
    // expectWhole is captured by reference, which holds because the script runs the lambda during
    // enter below, while this test's locals are still alive.
    script.driveResponse(QStringLiteral("w_ww_clientes_guias_ruc"), [&expectWhole](rt::Window *chooser) {
        WindowDriver d(chooser);
        rt::DataGrid *list = d.grid(QStringLiteral("dw_1"));
        ASSERT_EQ(list->RowCount(), 2);
        expectWhole("the customer chooser", list);
        // Any row would do, as the double click just closes the chooser so that enter can return.
        d.doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion"), 1);
    });
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000002-2"));
    script.verify();
}

// The contact list has to belong to the sender now in the row. Customer 1 has two contacts and
// customer 2 has one, so a list left over from the first sender shows in the row count alone.
TEST_F(WaybillFormTest, TheContactListFollowsTheSender)
{
    w_abm_guias_int *form = openForm();
    form->datosclientes(1);
    driver().clickCell(kGrid, QStringLiteral("remi_contacto_1"), 1);
    // The pointer is checked after the click into the column, since that is the moment the test
    // relies on the list being there.
    ASSERT_NE(form->dwcontacto, nullptr);
    EXPECT_EQ(form->dwcontacto->RowCount(), 2);
    form->datosclientes(2);
    // Another column is clicked first so that remi_contacto_1 is really entered again. Clicking
    // the column that is already current would not be a new entry, and the check is about the list
    // met on entering it.
    driver().clickCell(kGrid, QStringLiteral("remi_desc"), 1);
    driver().clickCell(kGrid, QStringLiteral("remi_contacto_1"), 1);
    ASSERT_EQ(form->dwcontacto->RowCount(), 1);
    EXPECT_EQ(form->dwcontacto->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Carla Bodega"));
}

// Calls the form's function directly, without a tax number or the chooser. A usable customer is
// loaded first, so that the refusals below have something on screen they might damage.
TEST_F(WaybillFormTest, DatosclientesRefusesInactiveAndUnknownCustomers)
{
    w_abm_guias_int *form = openForm();
    form->datosclientes(5);   // null state and type: active, counter payment
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Sin Estado"));
    EXPECT_EQ(text(QStringLiteral("remi_ruc")), QStringLiteral("80000005-5"));
    // The contact is set to empty text, not null: the customer was found and simply has no contact
    // filled in yet.
    EXPECT_EQ(item(QStringLiteral("remi_contacto")), rt::Value(QString()));
    expectAmount(QStringLiteral("pago"), "1");
    // The missing type is passed on as null and not turned into a letter. Code that compares
    // tipo_cliente has to cope with null, which here leads to the counter payment checked above.
    EXPECT_TRUE(form->tipo_cliente.isNull());
    // Customer 4 is inactive and 999 does not exist. Both are refused with the same box, and the
    // row keeps customer 5; a refused tax number typed into the field, by contrast, empties the
    // sender block.
    for (int unusable : {4, 999}) {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atención"), kInactive);
        form->datosclientes(unusable);
        script.verify();
        EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Sin Estado"));
    }
}

// The number is checked in two places: when the field is left and again at the save. The loop
// covers the first with a typed and an emptied number, and the last part covers the second with a
// number that never passed through the field.
TEST_F(WaybillFormTest, ARefusedNumberNeverStaysInTheRowNorIsSaved)
{
    const QString kRefused = QStringLiteral("La guía ya fue ingresada");
    // a domestic waybill's number, and the number emptied
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "domestic number");
        openForm();
        enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("3000009"));
        // The service is chosen so that Aceptar cannot stop at a missing service; the number is
        // then the one thing left to refuse.
        choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Atención"), kRefused);
            driver().clickCell(kGrid, QStringLiteral("guias_internacionales_guia"), 1);
            if (emptied) {
                // Seven presses, one for each digit of 3000009.
                for (int i = 0; i < 7; ++i)
                    driver().pressInGrid(kGrid, rt::vk::Back);
            } else {
                driver().typeInGrid(kGrid, QStringLiteral("5550001"));
            }
            driver().pressInGrid(kGrid, rt::vk::Tab);
            script.verify();
        }
        // the row keeps the number it had, the field the focus
        EXPECT_EQ(text(QStringLiteral("guias_internacionales_guia")), QStringLiteral("3000009"));
        EXPECT_EQ(text(QStringLiteral("tipo_servicio")), QStringLiteral("E"));
        EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("guias_internacionales_guia"));
        {
            // leaving the field again, by Aceptar, refuses it again and saves nothing
            DialogScript script;
            script.expectMessage(QStringLiteral("Atención"), kRefused);
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        // The empty text is in the list because the emptied case might store a row under it.
        // 3000009 is there as well: Aceptar must not quietly fall back on the number the row still
        // holds.
        EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia in ('', '5550001', '3000009')")),
                  0);
        // The next pass opens a new form, so this one, with its refused text still in the editor,
        // has to go first.
        rt::WindowRegistry::closeAll();
    }
    // a number handed over by a browse is checked at the save
    openForm(rt::WindowParm::fromText(QStringLiteral("5550001")));
    // No waybill in this table has the number, so the form opens without a box and takes entries.
    // The refusal comes at Aceptar and leaves the focus in the number.
    choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atención"), kRefused);
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("guias_internacionales_guia"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '5550001'")), 0);
}

// Two users work on one waybill: the form reads it, admin changes it, then the form saves. A save
// writes just the columns this user changed, so an address goes through beside the other user's
// new weight. A change that would price the waybill from an outdated weight is refused.
TEST_F(WaybillFormTest, ASaveNeverOverwritesWhatAnotherUserChangedSinceTheWaybillWasRead)
{
    const struct
    {
        const char *label;
        // The stored amounts have to equal what the form computes for the weight. If they
        // differed, the form would count the total as changed and the first two cases would end in
        // the conflict too.
        const char *peso;       // as stored, with the amounts this program priced it at
        const char *fuel;
        const char *total;
        const char *column;     // what this user then changes
        const char *typed;
        // False means that Aceptar answers with the conflict box and the other user's row stays
        // whole.
        bool saved;
        // peso is kept to three decimals and total to two, so the 20 kg of the other user read
        // back as 20.000 and 105.00.
        const char *stored;     // peso|total|cons_direccion afterwards
    } cases[] = {
        {"amounts priced alike are not written again", "1", "0.25", "5.25", "cons_direccion", "Calle Nueva 5", true,
         "20.000|105.00|Calle Nueva 5"},
        {"a total priced to more decimals is held as stored: not written again", "12.5", "3.13", "65.63",
         "cons_direccion", "Calle Nueva 5", true, "20.000|105.00|Calle Nueva 5"},
        {"a new weight is refused", "1", "0.25", "5.25", "peso", "2", false, "20.000|105.00|Calle Vieja 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // For 1 kg the stored amounts are 2 half kilos of 2.50 plus 0.25 fuel, 5.25. For 12.5 kg
        // they are 62.50 plus 3.13, 65.63, where the unrounded sum would be 65.625 and would
        // differ from the table.
        admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_ruc, remi_desc, pais, ciudad, peso, tipo,"
                             " tipo_servicio, fec_rec, fuel_porc, fuel_total, seguro_total, seguro_op, otros_op, flete_op,"
                             " gastos_administrativos_op, gastos_exterior_op, total, cons_direccion) VALUES ('3000020',"
                             " '3333333-3', 'Viajero', '901', 1, %1, 2, 'E', current_date, 5, %2, 0, 'N', 'N', 'N', 'N',"
                             " 'N', %3, 'Calle Vieja 1')")
                  .arg(QString::fromLatin1(c.peso), QString::fromLatin1(c.fuel), QString::fromLatin1(c.total)));
        openForm(rt::WindowParm::fromText(QStringLiteral("3000020")));
        // the other user saves the waybill at 20 kg meanwhile
        admin(QStringLiteral("UPDATE guias_internacionales SET peso = 20, total = 105 WHERE guia = '3000020'"));
        enter(QString::fromLatin1(c.column), QString::fromLatin1(c.typed));
        {
            DialogScript script;
            // the weight the price depends on changed: the form says so before the update tries
            if (!c.saved)
                script.expectMessage(QStringLiteral("Error de grabacion"), kEditConflictText, 2);
            // The script is empty for the two saved cases, and verify then confirms that the save
            // went through without a box.
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', peso, total, cons_direccion) from guias_internacionales "
                                        "where guia = '3000020'"))
                      .toString(),
                  QString::fromLatin1(c.stored));
        rt::WindowRegistry::closeAll();
        // The three passes use the same number, so the row has to go before the next INSERT.
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia = '3000020'"));
    }
}

// The form read the waybill while it was still free, so Aceptar is enabled and the refusal can
// come only from a fresh look at the table during the save. The test also checks what the refusal
// leaves behind: no lock on the row and no harm to other work on the connection.
TEST_F(WaybillFormTest, AWaybillInvoicedByAnotherUserWhileOpenIsNotSaved)
{
    openForm(rt::WindowParm::fromText(QStringLiteral("1000002")));
    admin(QStringLiteral("UPDATE guias_internacionales SET facturadomd = 'S' WHERE guia = '1000002'"));
    enter(QStringLiteral("cons_direccion"), QStringLiteral("Calle Nueva 5"));
    // another window's work, not yet committed, on the shared connection
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into zonas (zona, descripcion) values (9901, 'Pendiente')")), 0);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"),
                             QStringLiteral("La guia ya fue facturada. Podrá modificar datos y seleccionarlos, pero no grabarlos."));
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    // After the refusal the form behaves as if it had opened an invoiced waybill: the button stays
    // disabled for this number.
    EXPECT_FALSE(driver().control<QPushButton>(QStringLiteral("cb_1"))->isEnabled());
    // concat_ws leaves out null values, so coalesce puts a dash for the address; without it a null
    // address would vanish from the text and take its separator along. The dash shows that Calle
    // Nueva 5 was not written.
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', total, coalesce(cons_direccion, '-')) from guias_internacionales "
                                    "where guia = '1000002'"))
                  .toString(),
              QStringLiteral("9.45|-"));
    // no lock is left behind: the other user can invoice it further
    admin(QStringLiteral("UPDATE guias_internacionales SET facturadomd = NULL WHERE guia = '1000002'"));
    // the refused save undid only its own step: the other window's work is there to commit
    ASSERT_EQ(m_sqlca->commit(), 0);
    // The zone was inserted before the refused save and committed after it. A rollback of the
    // whole transaction would have removed it, and the count would be 0.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zonas where zona = 9901")).toInt(), 1);
    admin(QStringLiteral("DELETE FROM zonas WHERE zona = 9901"));
}

// An invoiced waybill is still loaded in full; just saving is barred. The bar belongs to the
// waybill and not to the window, so reading another number lifts it.
TEST_F(WaybillFormTest, AnInvoicedWaybillCanBeSeenButNotSaved)
{
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"),
                             QStringLiteral("La guia ya fue facturada. Podrá modificar datos y seleccionarlos, pero no grabarlos."));
        // The box appears while the form opens, hence the script above it. The blanks around the
        // number show that the parameter is trimmed before the waybill is looked up.
        openForm(rt::WindowParm::fromText(QStringLiteral(" 2000001 ")));
        script.verify();
    }
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Acme SA"));
    EXPECT_FALSE(driver().control<QPushButton>(QStringLiteral("cb_1"))->isEnabled());
    // another number enables Aceptar again
    enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("1000001"));
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Viajero Ocasional"));
    EXPECT_TRUE(driver().control<QPushButton>(QStringLiteral("cb_1"))->isEnabled());
}

// The save stops at the first missing entry, number before service, shows one box and puts the
// cursor in the column to fill. The form stays usable, so the second part continues in the same
// window.
TEST_F(WaybillFormTest, SaveRefusesAMissingNumberOrService)
{
    openForm();
    {
        DialogScript script;
        // The untouched number is null here. An emptied number that once had a value is refused at
        // the field with another text (see ARefusedNumberNeverStaysInTheRowNorIsSaved).
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("El numero de Guía solo puede ser numérico mayor a cero."));
        driver().click(QStringLiteral("cb_1"));
        script.verify();
        EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("guias_internacionales_guia"));
    }
    enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("3000002"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Especifique un servicio válido."));
        driver().click(QStringLiteral("cb_1"));
        script.verify();
        EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("tipo_servicio"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '3000002'")), 0);
}

// The reports, the back office and the percentages of the price go by the reception date: a
// waybill whose "Fecha" was erased is not saved. The clerk is told, keeps what was typed and is
// left in the date, where the date typed next is saved with the rest.
TEST_F(WaybillFormTest, AWaybillWithoutItsReceptionDateIsNotSaved)
{
    // The same day-first format serves for typing the date and for comparing it with to_char in
    // the query below, so the two texts can be joined and matched directly.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A template with %1 for the number. The dashes keep a missing date or address visible, since
    // joining with a null by || would make the whole result null and look like a missing row.
    const QString storedDate
        = QStringLiteral("select coalesce(to_char(fec_rec, 'DD/MM/YYYY'), '-') || ' ' || coalesce(cons_direccion, '-') "
                         "from guias_internacionales where guia = '%1'");
    const struct
    {
        const char *label;
        const char *guia;
        // Decides whether the row is inserted before the form opens; it also sets what the table
        // must show after the refusal.
        bool stored;
    } cases[] = {
        {"a new waybill", "3000003", false},
        {"a stored waybill", "3000004", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString guia = QString::fromLatin1(c.guia);
        if (c.stored) {
            // Priced as the form would do it: 2 kg are 4 half kilos of 2.50, 10.00, plus 0.50
            // fuel. The address is left out so that the typed one can be told from it.
            admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_ruc, remi_desc, pais, ciudad, peso, tipo,"
                                 " tipo_servicio, fec_rec, fuel_porc, fuel_total, seguro_op, seguro_total, total) VALUES"
                                 " ('%1', '3333333-3', 'Viajero', '901', 1, 2, 2, 'E', current_date, 5, 0.50, 'N', 0,"
                                 " 10.50)")
                      .arg(guia));
        }
        // The stored waybill must still have its date and no address, "date -". For the new one no
        // row may exist, which reads as an empty text.
        const QString before = c.stored ? today + QStringLiteral(" -") : QString();
        openForm(rt::WindowParm::fromText(guia));
        if (!c.stored) {
            // The new waybill needs its service, place and kind before a weight gives a price; the
            // stored one brings all of them from the table.
            startExportParcel(guia);
            enter(QStringLiteral("peso"), QStringLiteral("2"));
        }
        enter(QStringLiteral("cons_direccion"), QStringLiteral("Calle Sur 7"));
        intl::test::eraseCell(driver(), kGrid, QStringLiteral("fec_rec"), 1);
        ASSERT_TRUE(item(QStringLiteral("fec_rec")).isNull());
        // Taken after the date was erased, so the later comparison shows that the refused save
        // itself did not price the waybill again.
        const QString total = text(QStringLiteral("total"));
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Error"), kNoReceptionDateText);
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        EXPECT_EQ(scalar(storedDate.arg(guia)).toString(), before) << "nothing stored";
        EXPECT_EQ(text(waybills_test::kNumber), guia);
        EXPECT_EQ(text(QStringLiteral("cons_direccion")), QStringLiteral("Calle Sur 7"));
        EXPECT_EQ(text(QStringLiteral("total")), total);
        EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("fec_rec"));
        // While a cell is being edited the focus may sit in an editor inside the grid, so both the
        // grid and its children are accepted.
        EXPECT_TRUE(QApplication::focusWidget() == grid() || grid()->isAncestorOf(QApplication::focusWidget()));
        // the date typed at once goes where the focus was left
        driver().typeInGrid(kGrid, today);
        driver().pressInGrid(kGrid, rt::vk::Tab);
        driver().click(QStringLiteral("cb_1"));
        EXPECT_TRUE(item(waybills_test::kNumber).isNull()) << "a new waybill follows the save";
        // Date and address are read together: the second Aceptar has to store the entry made
        // before the refusal along with the new date.
        EXPECT_EQ(scalar(storedDate.arg(guia)).toString(), today + QStringLiteral(" Calle Sur 7"));
        rt::WindowRegistry::closeAll();
    }
}

// The INSERT itself has to succeed and the COMMIT fail, which a normal constraint cannot show. A
// deferred trigger does it, and the waybill must stay on screen, since clearing the form as after
// a good save would lose the entry.
TEST_F(WaybillFormTest, AFailedCommitKeepsTheWaybillOnScreenAndSaysSo)
{
    admin(QStringLiteral("CREATE FUNCTION refuse_nines() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'refused at commit'; END $$"));
    // INITIALLY DEFERRED moves the trigger from the INSERT to the COMMIT. The WHEN clause limits
    // it to numbers beginning with 9, so other waybills can still be saved while it exists.
    admin(QStringLiteral("CREATE CONSTRAINT TRIGGER refuse_nines AFTER INSERT ON guias_internacionales "
                         "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.guia LIKE '9%') "
                         "EXECUTE FUNCTION refuse_nines()"));
    openForm();
    // The number begins with 9 to fall under the trigger.
    enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("9000001"));
    choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
    {
        // a refused COMMIT is told as in every form: the server's reason, then the form's box
        DialogScript script;
        // The server adds its own wording around the reason, so the box is recognised by its title
        // and by the text raised in the trigger function, not by a full comparison.
        const auto serverReason = [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("refused at commit"));
        };
        script.expectMessageWhere(QStringLiteral("the server's reason"), serverReason)
            .expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    EXPECT_EQ(text(QStringLiteral("guias_internacionales_guia")), QStringLiteral("9000001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '9000001'")), 0);
    // The trigger goes first: PostgreSQL refuses to drop a function that a trigger still uses.
    admin(QStringLiteral("DROP TRIGGER refuse_nines ON guias_internacionales"));
    admin(QStringLiteral("DROP FUNCTION refuse_nines()"));
}

// What each service opens (editable and shown) and closes (protected and hidden).
TEST_F(WaybillFormTest, EachServiceOpensAndClosesItsChargeFields)
{
    // One row per service, with a flag for each charge. The services do not follow a simple
    // pattern: IMPORT FC opens freight but not fuel, while EXPORT FC opens freight alone.
    const struct
    {
        const char *shown;
        bool fuel, flete, admin, seguro, otros, abroad;
    } cases[] = {
        {"IMPORT", true, false, true, true, true, false},   {"EXPORT", true, false, true, true, true, false},
        {"CO-MAIL", false, false, false, false, false, false}, {"IMPORT FC", false, true, true, true, true, false},
        {"IMPORT FD", false, false, true, false, true, false}, {"EXPORT FC", false, true, false, false, false, false},
        {"EXPORT FD", true, false, true, true, true, true},
    };
    // One form serves all the passes, so each service is chosen over the one before. CO-MAIL after
    // EXPORT, for example, has to close what EXPORT opened, and a field left open would be caught.
    openForm();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        choose(QStringLiteral("tipo_servicio"), QString::fromLatin1(c.shown));
        // Open means Protect 0 and Visible 1, closed means the reverse. Both are checked because a
        // hidden field that is not protected, or a visible locked one, would be a half-done
        // change.
        const auto expectOpen = [this](const char *column, bool open) {
            const QString name = QString::fromLatin1(column);
            EXPECT_EQ(attribute(name, QStringLiteral("Protect")), open ? QStringLiteral("0") : QStringLiteral("1")) << column;
            EXPECT_EQ(attribute(name, QStringLiteral("Visible")), open ? QStringLiteral("1") : QStringLiteral("0")) << column;
        };
        expectOpen("fuel_total", c.fuel);
        expectOpen("flete_op", c.flete);
        expectOpen("gastos_administrativos_op", c.admin);
        expectOpen("seguro_op", c.seguro);
        expectOpen("otros_op", c.otros);
        expectOpen("gastos_exterior_op", c.abroad);
        // Here the amount column itself is hidden too, not just its switch, unless the service is
        // EXPORT FD.
        EXPECT_EQ(attribute(QStringLiteral("gastos_exterior"), QStringLiteral("Visible")),
                  c.abroad ? QStringLiteral("1") : QStringLiteral("0"));
        // A new service starts from zero amounts and switches at N, so no charge from an earlier
        // service can stay in the price unseen.
        for (const char *amount : {"flete", "gastos_administrativos", "vdeclarado", "otros", "gastos_exterior"})
            expectAmount(QString::fromLatin1(amount), "0");
        for (const char *sw : {"flete_op", "seguro_op", "otros_op", "gastos_exterior_op"})
            EXPECT_EQ(text(QString::fromLatin1(sw)), QStringLiteral("N")) << sw;
    }
    {
        DialogScript script;
        // "Seleccionar" is the list's entry for no service. Choosing it brings the same text that
        // Aceptar shows for a missing service, and the code reads back as empty.
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Especifique un servicio válido."));
        choose(QStringLiteral("tipo_servicio"), QStringLiteral("Seleccionar"));
        script.verify();
    }
    EXPECT_EQ(text(QStringLiteral("tipo_servicio")), QString());
}

// A switch and its amount have to move together. Switched on, the amount is unlocked; switched
// off, it is locked and set to 0, because a locked field still holding 12 would go on being
// charged.
TEST_F(WaybillFormTest, SwitchesOpenTheirAmountsAndClearThemWhenSwitchedOff)
{
    openForm();
    // IMPORT FC is taken because it offers the freight switch, which IMPORT and EXPORT do not.
    choose(QStringLiteral("tipo_servicio"), QStringLiteral("IMPORT FC"));
    tick(QStringLiteral("flete_op"));
    EXPECT_EQ(attribute(QStringLiteral("flete"), QStringLiteral("Protect")), QStringLiteral("0"));
    // The cursor jumps to the amount just opened, so the clerk can type it at once.
    EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("flete"));
    enter(QStringLiteral("flete"), QStringLiteral("12"));
    choose(QStringLiteral("pais"), QStringLiteral("Arcadia"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Alfa"));
    enter(QStringLiteral("peso"), QStringLiteral("1"));
    // no tariff for IMPORT FC: the freight alone
    expectAmount(QStringLiteral("total"), "12");
    // A second tick on the same box switches it off. The total goes from 12 to 0 in the same step,
    // which shows that the waybill is priced again without another field being touched.
    tick(QStringLiteral("flete_op"));
    expectAmount(QStringLiteral("flete"), "0");
    EXPECT_EQ(attribute(QStringLiteral("flete"), QStringLiteral("Protect")), QStringLiteral("1"));
    expectAmount(QStringLiteral("total"), "0");
}

// The percentages follow the reception date typed in, not the day of typing.
TEST_F(WaybillFormTest, AChangedReceptionDateBringsItsPercentages)
{
    openForm();
    // The rows share one form, so the last is the telling one: 31/12/2024 brings 0 and 0 rather
    // than keeping the 20 and 1.5 of the date before it. 15/01/2026 still gets the values seen for
    // 01/07/2025.
    const struct
    {
        const char *typed, *fuel, *insurance;
    } cases[] = {{"10/03/2025", "10", "1.5"}, {"01/07/2025", "20", "1.5"}, {"15/01/2026", "20", "1.5"},
                 {"31/12/2024", "0", "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        enter(QStringLiteral("fec_rec"), QString::fromLatin1(c.typed));
        expectAmount(QStringLiteral("fuel_porc"), c.fuel);
        expectAmount(QStringLiteral("seguroporc"), c.insurance);
    }
}

// A third decimal typed into a two-place amount is rounded when the field is left, as the table
// stores it: the charges are computed from that value and the saved row adds up.
TEST_F(WaybillFormTest, AThirdDecimalInATwoPlaceAmountIsRoundedBeforeItIsPriced)
{
    openForm();
    startExportParcel(QStringLiteral("3000021"));
    enter(QStringLiteral("peso"), QStringLiteral("1"));
    tick(QStringLiteral("seguro_op"));
    // A declared value of 1000 makes the insurance ten times the percentage, so a rounding
    // difference is easy to see: 1,235 held as 1.24 gives 12.40, while pricing the typed text
    // would give 12.35.
    enter(QStringLiteral("vdeclarado"), QStringLiteral("1000"));
    const struct
    {
        const char *typed;
        const char *kept;
        const char *insurance;   // the percentage of the declared 1000
    } cases[] = {
        {"1,235", "1.24", "12.4"},
        {"2,104", "2.1", "21"},
        {"2,105", "2.11", "21.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // 2,104 goes down to 2.10 and 2,105 up to 2.11: a half cent is rounded upwards. The last
        // row's 2.11 is the one saved below.
        enter(QStringLiteral("seguroporc"), QString::fromLatin1(c.typed));
        expectAmount(QStringLiteral("seguroporc"), c.kept);
        expectAmount(QStringLiteral("seguro_total"), c.insurance);
    }
    tick(QStringLiteral("otros_op"));
    // Comparing the total before and after isolates the other charge. The difference must be the
    // rounded 10.01 and not 10.005, and it shows that this charge carries no fuel.
    const rt::Decimal before = item(QStringLiteral("total")).toDecimal();
    enter(QStringLiteral("otros"), QStringLiteral("10,005"));
    expectAmount(QStringLiteral("otros"), "10.01");
    EXPECT_EQ(item(QStringLiteral("total")).toDecimal() - before, dec("10.01"));

    driver().click(QStringLiteral("cb_1"));
    // The server recomputes the insurance from the stored percentage and value, round(2.11 * 1000
    // / 100, 2) = 21.10, and compares it with the stored amount; the boolean joins the text as
    // true.
    EXPECT_EQ(scalar(QStringLiteral("select seguroporc || ' ' || seguro_total || ' ' || otros || ' ' "
                                    "|| (round(seguroporc * vdeclarado / 100, 2) = seguro_total) "
                                    "from guias_internacionales where guia = '3000021'"))
                  .toString(),
              QStringLiteral("2.11 21.10 10.01 true"));
}

// After a thousands point every "." groups thousands: where the group has no room the key is
// refused aloud, never read as the decimal comma.
TEST_F(WaybillFormTest, ASecondThousandsPointIsNeverTheDecimalComma)
{
    openForm();
    startExportParcel(QStringLiteral("3000022"));
    tick(QStringLiteral("seguro_op"));
    tick(QStringLiteral("otros_op"));
    // The whole digits a field takes decide the outcome: peso has four and vdeclarado seven.
    // 1.234.567 therefore fits vdeclarado but stops at 1.234 in peso.
    const struct
    {
        const char *column;
        const char *typed;
        const char *seen;   // what the field shows before it is left
        const char *held;   // the value afterwards
        // For 1.234.567 in peso the second point and the digits 5, 6 and 7 are refused, four
        // beeps, and leaving the field adds one, five in all. The value then stays at the 2 of the
        // row above, so the order of the rows matters.
        int beeps;          // the refused keys, and the refused number once more when left
    } cases[] = {
        {"peso", "2", "2", "2", 0},
        {"peso", "1.234.567", "1.234", "2", 5},
        {"vdeclarado", "12.345.678", "12.345", "0", 5},
        {"otros", "123.456.789", "123.456", "0", 5},
        {"vdeclarado", "1.234.567", "1.234.567", "1234567", 0},
        {"otros", "1.234,5", "1234,5", "1234.5", 0},
    };
    for (const auto &c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(column.toStdString() + " " + c.typed);
        DialogScript script;
        driver().clickCell(kGrid, column, 1);
        driver().typeInGrid(kGrid, QString::fromLatin1(c.typed));
        auto *editor = qobject_cast<QLineEdit *>(driver().gridEditor(kGrid));
        ASSERT_NE(editor, nullptr);
        // Read before Tab, because leaving the field ends the edit. With 1.234,5 the grouping
        // point disappears once the comma is typed, which is why the field shows 1234,5.
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.seen));
        driver().pressInGrid(kGrid, rt::vk::Tab);
        // The script counts beeps even though no box is expected, so a refusal that stays silent
        // would fail here.
        EXPECT_EQ(script.beeps(), c.beeps);
        expectAmount(column, c.held);
    }
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select peso || ' ' || vdeclarado || ' ' || otros "
                                    "from guias_internacionales where guia = '3000022'"))
                  .toString(),
              QStringLiteral("2.000 1234567.00 1234.50"));
}

// A city belongs to its country, and the free name belongs to "Otra ciudad". The test walks
// through both dependencies to show that a value is cleared once the choice it hung on is gone.
TEST_F(WaybillFormTest, OtherCityShowsItsNameFieldAndACountryChangeEmptiesTheCity)
{
    w_abm_guias_int *form = openForm();
    choose(QStringLiteral("pais"), QStringLiteral("Arcadia"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Beta"));
    expectAmount(QStringLiteral("ciudad"), "2");
    choose(QStringLiteral("pais"), QStringLiteral("Carpania"));
    // Beta is a city of Arcadia. Kept after the change to Carpania, its code would price the
    // waybill for a place the country does not have.
    EXPECT_TRUE(item(QStringLiteral("ciudad")).isNull());
    ASSERT_NE(form->dwciudad, nullptr);
    EXPECT_EQ(form->dwciudad->RowCount(), 3);   // Delta, Epsilon and the other city

    choose(QStringLiteral("ciudad"), QStringLiteral("Otra ciudad"));
    EXPECT_EQ(attribute(QStringLiteral("ciudad_desc"), QStringLiteral("Visible")), QStringLiteral("1"));
    EXPECT_EQ(attribute(QStringLiteral("t_21"), QStringLiteral("Visible")), QStringLiteral("1"));
    enter(QStringLiteral("ciudad_desc"), QStringLiteral("Villa Nueva"));
    EXPECT_EQ(text(QStringLiteral("ciudad_desc")), QStringLiteral("Villa Nueva"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Delta"));
    EXPECT_EQ(attribute(QStringLiteral("ciudad_desc"), QStringLiteral("Visible")), QStringLiteral("0"));
    // Hiding the field is not enough: Villa Nueva would otherwise be saved unseen beside Delta.
    EXPECT_TRUE(item(QStringLiteral("ciudad_desc")).isNull());
}

// The contact is looked up among those of the sender, so a customer has to be in the row first.
// Numbers 1 and 7 find nothing; 7 comes after a match to show that an unmatched number empties the
// block instead of leaving Beto Acme there.
TEST_F(WaybillFormTest, AContactNumberFillsTheConsigneeFromTheCustomersContacts)
{
    w_abm_guias_int *form = openForm();
    form->datosclientes(1);
    enter(QStringLiteral("destino"), QStringLiteral("1"));
    EXPECT_TRUE(item(QStringLiteral("cons_desc")).isNull());
    enter(QStringLiteral("destino"), QStringLiteral("2"));
    EXPECT_EQ(text(QStringLiteral("cons_desc")), QStringLiteral("Beto Acme"));
    EXPECT_EQ(text(QStringLiteral("cons_contacto")), QStringLiteral("Acme"));
    EXPECT_EQ(text(QStringLiteral("cons_direccion")), QStringLiteral("Oficina 2"));
    enter(QStringLiteral("destino"), QStringLiteral("7"));
    EXPECT_TRUE(item(QStringLiteral("cons_desc")).isNull());
}

// A contact number takes ten digits: each fills the consignee of its own contact, never that of
// 2147483647, the largest 32-bit number.
TEST_F(WaybillFormTest, ATenDigitContactNumberFillsTheConsigneeOfThatContact)
{
    // The numbers sit around the 32-bit limit, each with its own name, so that mixing up two of
    // them shows. All belong to customer 1, the sender loaded below.
    admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, descripcion, telefono, direccion, empresa) VALUES"
                         " (1, 9999999999, 'Contacto Maximo', '999', 'Piso 9', 'Acme Max'),"
                         " (1, 2147483648, 'Contacto Justo', '214', 'Piso 2', 'Acme Justo'),"
                         " (1, 2147483647, 'Contacto Tope', '213', 'Piso 1', 'Acme Tope')"));
    w_abm_guias_int *form = openForm();
    form->datosclientes(1);
    // The last number is 2^32 + 2. Cut to its lower 32 bits it would be 2, an existing contact of
    // this customer, so the block has to stay empty for the check to pass.
    const struct
    {
        const char *typed;
        const char *name;       // null: the block stays empty
        const char *company;
    } cases[] = {
        {"9999999999", "Contacto Maximo", "Acme Max"},
        {"2147483648", "Contacto Justo", "Acme Justo"},
        {"2147483647", "Contacto Tope", "Acme Tope"},
        {"4294967298", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        enter(QStringLiteral("destino"), QString::fromLatin1(c.typed));
        if (!c.name) {
            EXPECT_TRUE(item(QStringLiteral("cons_desc")).isNull());
            continue;
        }
        EXPECT_EQ(text(QStringLiteral("cons_desc")), QString::fromLatin1(c.name));
        EXPECT_EQ(text(QStringLiteral("cons_contacto")), QString::fromLatin1(c.company));
    }
    // The bound just below 2147483647 removes the three added contacts and keeps the ordinary
    // ones.
    admin(QStringLiteral("DELETE FROM contactos WHERE contacto > 2147483646"));
}

} // namespace

namespace {

// Bad input on a waybill priced at 1 kg: each field holds what its mask lets through or what
// the form refuses, and the total is always the price of what the fields hold.
TEST_F(WaybillFormTest, GarbageTypedIntoFieldsNeverReachesTheTotal)
{
    // The total of 5.25 is 2 half kilos of 2.50 plus 5 % fuel. Each row must leave the waybill at
    // that price again, because the next row starts from it.
    w_abm_guias_int *form = openForm();
    startExportParcel(QStringLiteral("3000009"));
    enter(QStringLiteral("peso"), QStringLiteral("1"));
    expectAmount(QStringLiteral("total"), "5.25");

    // The two refusal texts are beginnings of messages and are compared with startsWith. The one
    // ending in a minus sign thus serves for -3 and -60 alike.
    const QString invalidDate = QStringLiteral("El valor '31/02/2025' no es válido");
    const QString negative = QStringLiteral("El valor '-");
    const struct
    {
        const char *column;
        QString typed;
        // For a refused text this is the value after restore was typed over it, so the row for -60
        // expects 60. fec_rec does not use the field; its date is compared separately.
        const char *held;    // the field's value afterwards, as plain text; null: empty
        // 1,,5 is taken as 1,5 kg: 3 half kilos of 2.50 are 7.50, fuel is 0.375, and 7.875 is held
        // as 7.88.
        const char *total;
        QString refusal;     // the box that refuses the text, when one does
        QString restore;     // typed afterwards to come back to the waybill as it was
    } cases[] = {
        {"peso", "abc", "1", "5.25", {}, {}}, // letters: the mask takes none
        {"peso", "1,,5", "1.5", "7.88", {}, "1"}, // the second comma is not taken; 7.875 to the cent
        {"peso", "-3", "1", "5.25", negative, "1"}, // a negative weight is refused at the field
        {"peso", "123456", "1", "5.25", {}, {}}, // four whole kilograms at most: none of it
        {"m_ancho", "-60", "60", "5.25", negative, "60"}, // the other two dimensions are empty
        {"m_largo", "123456", nullptr, "5.25", {}, {}}, // four digits at most: none of it
        // refused with the focus kept: the user types a real date over it
        {"fec_rec", "31/02/2025", nullptr, "5.25", invalidDate,
         QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))},
    };
    for (const auto &c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE((column + QLatin1Char(' ') + c.typed).toStdString());
        {
            DialogScript script;
            if (!c.refusal.isEmpty())
                script.expectMessageWhere(c.refusal, [&c](const rt::MessageBoxRequest &box) { return box.text.startsWith(c.refusal); });
            enter(column, c.typed);
            script.verify();
            if (!c.refusal.isEmpty()) {
                // the focus stays in the field, holding the refused text: typed over, it goes
                driver().typeInGrid(kGrid, c.restore);
                driver().pressInGrid(kGrid, rt::vk::Tab);
            }
        }
        if (column == QLatin1String("fec_rec"))
            EXPECT_EQ(item(column).toDate(), QDate::currentDate());
        else
            expectAmount(column, c.held);
        expectAmount(QStringLiteral("total"), c.total);
        // An accepted but different value, such as 1.5 kg, is set back here. Refused values were
        // already typed over above, since the focus had stayed in their field.
        if (!c.restore.isEmpty() && c.refusal.isEmpty())
            enter(column, c.restore);
        // A refused date must not bring its own percentages either; 31/02/2025 leaves the 5 % of
        // today.
        expectAmount(QStringLiteral("fuel_porc"), "5");
    }
    // a tax number longer than the field keeps its first 15 characters
    enter(QStringLiteral("remi_ruc"), QString(200, QLatin1Char('7')));
    EXPECT_EQ(text(QStringLiteral("remi_ruc")), QString(15, QLatin1Char('7')));
    expectAmount(QStringLiteral("total"), "5.25");

    // the city list offers the country's cities alone: a city of another country cannot be typed
    driver().clickListCell(kGrid, QStringLiteral("ciudad"), 1);
    driver().typeInGrid(kGrid, QStringLiteral("Delta"));
    driver().pressInGrid(kGrid, rt::vk::Tab);
    expectAmount(QStringLiteral("ciudad"), "1");
    ASSERT_NE(form->dwciudad, nullptr);
    // Find returns a row number from 1 upwards on a match, so a result below 1 means that the list
    // has no Delta.
    EXPECT_LT(form->dwciudad->Find(QStringLiteral("descripcion = 'Delta'"), 1, form->dwciudad->RowCount()), 1);
    expectAmount(QStringLiteral("total"), "5.25");

    // what is saved is what was shown, whole
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select total::text || ' ' || peso::text || ' ' || remi_ruc || ' ' || ciudad "
                                    "from guias_internacionales where guia = '3000009'"))
                  .toString(),
              QStringLiteral("5.25 1.000 777777777777777 1"));
}

} // namespace

namespace {

// F4 in the tax number opens the real customer browse in pick mode; the customer picked there
// becomes the waybill's sender.
TEST_F(WaybillFormTest, F4InTheTaxNumberPicksTheSenderInTheCustomerBrowse)
{
    // The browse has to be registered before F4 is pressed, because the registry opens windows by
    // name.
    registerCustomers();
    globals::usuario_tipo = QStringLiteral("A");
    w_abm_guias_int *form = openForm();
    driver().clickCell(kGrid, QStringLiteral("remi_ruc"), 1);
    driver().pressInGrid(kGrid, rt::vk::F4);
    // The browse is an ordinary window and not a response window, so pressInGrid returns while it
    // is open and the test can find and drive it directly.
    rt::Window *browse = rt::WindowRegistry::find(QStringLiteral("w_ww_clientes"));
    ASSERT_NE(browse, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse));
    // The browse is destroyed when the customer is picked, which would leave the plain pointer
    // dangling. QPointer turns null instead and can be asked afterwards.
    QPointer<rt::Window> browseAlive(browse);
    {
        // The block ends the driver's life before the events of the closing window are processed,
        // so nothing of the test holds on to the browse any longer.
        WindowDriver pick(browse);
        pick.type(QStringLiteral("em_like"), QStringLiteral("acme"));
        pick.pressIn(QStringLiteral("em_like"), rt::vk::Tab);   // leaving the box searches
        ASSERT_EQ(pick.grid(QStringLiteral("dw_1"))->RowCount(), 1);
        pick.pressIn(QStringLiteral("em_like"), rt::vk::Down);
        pick.click(QStringLiteral("cb_1"));   // Seleccionar
    }
    // Lets the pending events run, so that the browse is gone and the picked customer has reached
    // the form before either is checked.
    WindowDriver::settle();
    EXPECT_TRUE(browseAlive.isNull());
    EXPECT_EQ(text(QStringLiteral("remi_desc")), QStringLiteral("Acme SA"));
    EXPECT_EQ(text(QStringLiteral("remi_ruc")), QStringLiteral("80000001-1"));
    EXPECT_EQ(text(QStringLiteral("remi_direccion")), QStringLiteral("Calle 1"));
    expectAmount(QStringLiteral("clientes"), "1");
    EXPECT_EQ(form->tipo_cliente.toString(), QStringLiteral("C"));
    // The cursor has moved on to the name, past the tax number the pick has just filled.
    EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("remi_desc"));
    // the sender's contacts are offered
    driver().clickCell(kGrid, QStringLiteral("remi_contacto_1"), 1);
    ASSERT_NE(form->dwcontacto, nullptr);
    EXPECT_EQ(form->dwcontacto->RowCount(), 2);
    // Customer 1 has type C, so the payment is 2, as when the tax number is typed by hand.
    expectAmount(QStringLiteral("pago"), "2");
}

// Closing the chooser without choosing leaves the typed tax number, and the rest of the waybill
// as it was; the sender block stays emptied, as the sender rule leaves it.
TEST_F(WaybillFormTest, ClosingTheChooserWithoutChoosingKeepsTheTypedTaxNumber)
{
    w_abm_guias_int *form = openForm();
    // The waybill is priced before the tax number is typed, so that there is something beyond the
    // sender block that a cancelled choice might disturb.
    choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
    choose(QStringLiteral("pais"), QStringLiteral("Arcadia"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Alfa"));
    choose(QStringLiteral("tipo"), QStringLiteral("PAQ"));
    enter(QStringLiteral("peso"), QStringLiteral("1"));
    expectAmount(QStringLiteral("total"), "5.25");
    DialogScript script;
    script.driveResponse(QStringLiteral("w_ww_clientes_guias_ruc"), [](rt::Window *chooser) {
        WindowDriver d(chooser);
        EXPECT_EQ(d.grid(QStringLiteral("dw_1"))->RowCount(), 2);
        chooser->windowHandle()->close();   // the title bar's close box
    });
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000002-2"));
    script.verify();
    // Closing through the window system is finished by events; without this step the registry
    // might still list the chooser.
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_ww_clientes_guias_ruc")), nullptr);
    // The typed number is kept here, unlike that of an inactive account, because two customers do
    // have it and just the choice between them is open. Name and customer number are null until
    // one is chosen.
    EXPECT_EQ(text(QStringLiteral("remi_ruc")), QStringLiteral("80000002-2"));
    EXPECT_TRUE(item(QStringLiteral("remi_desc")).isNull());
    EXPECT_TRUE(item(QStringLiteral("clientes")).isNull());
    EXPECT_EQ(text(QStringLiteral("tipo_servicio")), QStringLiteral("E"));
    expectAmount(QStringLiteral("ciudad"), "1");
    expectAmount(QStringLiteral("peso"), "1");
    expectAmount(QStringLiteral("total"), "5.25");
    EXPECT_TRUE(form->isOpen());
}

} // namespace

namespace {

// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of a waybill typed in and priced,
// of the customer chooser and of the waybill browse after a search; skipped otherwise (see
// support/screenshots.h for the command line).
TEST_F(WaybillFormTest, Screenshots)
{
    // With no folder set the test counts as skipped, not as failed, so an ordinary run is not
    // disturbed.
    if (intl::test::screenshotFolder().isEmpty())
        GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
    w_abm_guias_int *form = openForm();
    enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("3000005"));
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000001-1"));
    choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
    enter(QStringLiteral("cons_desc"), QStringLiteral("Zapateria Norte"));
    enter(QStringLiteral("cons_direccion"), QStringLiteral("Av. Central 120"));
    choose(QStringLiteral("pais"), QStringLiteral("Arcadia"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Alfa"));
    choose(QStringLiteral("tipo"), QStringLiteral("PAQ"));
    enter(QStringLiteral("peso"), QStringLiteral("12,5"));
    enter(QStringLiteral("m_ancho"), QStringLiteral("60"));
    enter(QStringLiteral("m_alto"), QStringLiteral("50"));
    enter(QStringLiteral("m_largo"), QStringLiteral("30"));
    tick(QStringLiteral("seguro_op"));
    enter(QStringLiteral("vdeclarado"), QStringLiteral("200"));
    // Same entries as in the test that types a waybill field by field, so the same 98.50. The
    // check makes sure that the picture shows a fully priced waybill.
    expectAmount(QStringLiteral("total"), "98.5");
    // The picture has to be taken before Aceptar, because a successful save replaces the waybill
    // with an empty one.
    EXPECT_TRUE(intl::test::saveScreenshot(form, QStringLiteral("w_abm_guias_int.png")));
    driver().click(QStringLiteral("cb_1"));

    DialogScript script;
    script.driveResponse(QStringLiteral("w_ww_clientes_guias_ruc"), [](rt::Window *chooser) {
        // Taken inside the lambda, as the chooser exists only until the double click on the next
        // line closes it.
        EXPECT_TRUE(intl::test::saveScreenshot(chooser, QStringLiteral("w_ww_clientes_guias_ruc.png")));
        WindowDriver(chooser).doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion"), 1);
    });
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000002-2"));
    script.verify();

    const rt::OpenResult browse = rt::WindowRegistry::open(QStringLiteral("w_ww_guias_int"));
    ASSERT_TRUE(browse.ok());
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse.window.data()));
    WindowDriver list(browse.window);
    list.type(QStringLiteral("em_like"), QStringLiteral("1"));   // a number prefix
    list.press(rt::vk::Enter);
    // More than one row is wanted so that the picture shows a list rather than a single hit.
    EXPECT_GT(list.grid(QStringLiteral("dw_1"))->RowCount(), 1);
    list.clickCell(QStringLiteral("dw_1"), QStringLiteral("guias_internacionales_guia"), 1);
    EXPECT_TRUE(intl::test::saveScreenshot(browse.window, QStringLiteral("w_ww_guias_int.png")));
}

} // namespace

namespace {

// Numbers typed key by key into the waybill are the numbers meant: thousands points, the decimal
// comma, digits beyond the mask refused aloud (and the number then left as it was, not cut
// short), negative counts and amounts refused at the field.
TEST_F(WaybillFormTest, TypedWeightsCountsAndDeclaredValuesAreSavedAsMeant)
{
    // The rows build on each other: a refused number leaves what the row before it had set, so
    // their order must be kept.
    openForm();
    startExportParcel(QStringLiteral("3000011"));
    tick(QStringLiteral("seguro_op"));
    // A point followed by three digits groups thousands, so 1.000 is a thousand; in 1.5 it is the
    // decimal sign. Once a comma is typed the points before it are dropped from the field, as in
    // 1.234.567,5.
    const struct
    {
        const char *column;
        const char *typed;
        const char *seen;      // what the field shows before it is left
        const char *held;      // the value afterwards, as plain text
        // Thirteen nines in peso: four fit, nine are refused and leaving the field beeps once
        // more, 10. Fourteen nines in vdeclarado: seven fit, seven are refused, plus one, 8.
        int beeps;             // the refused digits, and the refused number once more when left
        const char *refusal;   // the box refusing the value, when one does
        // A number refused with a box keeps the focus in its field, so the replacement is typed
        // without clicking the cell again. held is compared after that replacement.
        const char *restore;   // typed over a refused value
    } cases[] = {
        {"peso", "1.234,5", "1234,5", "1234.5", 0, nullptr, nullptr},
        {"peso", "1.000", "1.000", "1000", 0, nullptr, nullptr},
        {"peso", "1.5", "1.5", "1.5", 0, nullptr, nullptr},
        {"peso", "9999999999999", "9999", "1.5", 10, nullptr, nullptr},
        {"vdeclarado", "1.234.567,5", "1234567,5", "1234567.5", 0, nullptr, nullptr},
        {"vdeclarado", "-100", "-100", "0", 0, "El valor '-100' no es válido para vdeclarado: no puede ser negativo.",
         "0"},
        {"vdeclarado", "99999999999999", "9999999", "0", 8, nullptr, nullptr},
        {"piezas", "-3", "-3", "1", 0, "El valor '-3' no es válido para Piezas: no puede ser negativo.", "1"},
        {"peso", "2,5", "2,5", "2.5", 0, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(column.toStdString() + " " + c.typed);
        DialogScript script;
        if (c.refusal)
            script.expectMessage(QStringLiteral("Error de validación"), QString::fromUtf8(c.refusal));
        driver().clickCell(kGrid, column, 1);
        driver().typeInGrid(kGrid, QString::fromLatin1(c.typed));
        auto *editor = qobject_cast<QLineEdit *>(driver().gridEditor(kGrid));
        ASSERT_NE(editor, nullptr);
        // Shows what the mask let through while the field is still being edited. A minus sign gets
        // in and is refused later, when the field is left.
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.seen));
        driver().pressInGrid(kGrid, rt::vk::Tab);
        script.verify();
        EXPECT_EQ(script.beeps(), c.beeps);
        if (c.restore) {
            driver().typeInGrid(kGrid, QString::fromLatin1(c.restore));
            driver().pressInGrid(kGrid, rt::vk::Tab);
        }
        expectAmount(column, c.held);
    }
    // the weight typed too long again and Aceptar clicked: nothing is saved, the field shows the
    // weight it held and keeps the focus; Aceptar again saves that weight
    {
        DialogScript script;
        driver().clickCell(kGrid, QStringLiteral("peso"), 1);
        driver().typeInGrid(kGrid, QStringLiteral("9999999999999"));
        driver().click(QStringLiteral("cb_1"));
        // The click on Aceptar leaves the field and so causes the tenth beep, as Tab does above.
        EXPECT_EQ(script.beeps(), 10);
        // Four nines would fit the column, so a save here could store 9999 kg that nobody meant.
        // The first click therefore saves nothing.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from guias_internacionales where guia = '3000011'")).toInt(), 0);
        auto *editor = qobject_cast<QLineEdit *>(driver().gridEditor(kGrid));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->hasFocus());
        expectAmount(QStringLiteral("peso"), "2.5");
    }
    // By now the field holds the old 2.5 again, which the clerk has had the chance to see, so the
    // second click is accepted.
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select peso::text || ' ' || vdeclarado::text || ' ' || piezas::text "
                                    "from guias_internacionales where guia = '3000011'"))
                  .toString(),
              QStringLiteral("2.500 0.00 1"));
}

// Another user deletes the waybill's customer while the waybill is open: the save stores no
// waybill under a customer that no longer exists, and the user can choose another one.
TEST_F(WaybillFormTest, AWaybillWhoseCustomerWasDeletedMeanwhileIsNotSaved)
{
    // Customer 5 is the one deleted and put back in this test; the form has already read it when
    // it disappears, so just the save can notice.
    openForm();
    enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("3000031"));
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000005-5"));
    expectAmount(QStringLiteral("clientes"), "5");
    choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
    admin(QStringLiteral("DELETE FROM clientes WHERE clientes = 5"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"),
                             QStringLiteral("El cliente de la guía ya no existe; elija otro cliente."));
        driver().click(QStringLiteral("cb_1"));
    }
    const QString saved = QStringLiteral("select clientes from guias_internacionales where guia = '3000031'");
    // An invalid result means that no row was found at all, whereas a waybill stored without a
    // customer would give a null clientes.
    EXPECT_FALSE(scalar(saved).isValid());
    // The refused save must end its own transaction, or its locks would hold up other users while
    // the clerk looks for another customer.
    EXPECT_FALSE(transactionOpen());

    // The same form goes on: a new sender is the one thing missing, and number and service are
    // still in the row.
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000001-1"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(saved).toInt(), 1);
    // Puts customer 5 back with its null type and state, which
    // DatosclientesRefusesInactiveAndUnknownCustomers relies on.
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, ruc, direccion, telefono, tipo, estado, iva) "
                         "VALUES (5, 'Sin Estado', '80000005-5', 'Calle 5', '555', null, null, 'E')"));
}

} // namespace
