// A form whose own write waits for a row another user holds past the program's lock wait: the
// save stops with one box saying so, stores nothing and keeps what the clerk typed, in every
// maintenance form.

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>
#include <ostream>
#include <string>

#include "demo_forms_suite.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/sql/sqlfailure.h"
#include "support/dialog_script.h"
#include "support/grid_typing.h"
#include "support/other_user_save.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::OtherUserSave;
using intl::test::WindowDriver;

namespace {

// One form, one cell of it and another user's change to the same column of the same row. The three
// must agree: the save waits only if both write the same database row.
struct HeldRowCase
{
    const char *name;
    const char *form;
    const char *parmText;    // the form's text parameter; null: parmNumber
    double parmNumber;
    const char *grid;
    // Row 1 must show the record that otherSave updates. For the two dw_detalles cases that is a
    // detail row, such as city 1 of country 032.
    const char *column;      // typed into row 1 of the grid
    const char *typed;
    // Compared as the text of the grid's value, so a number is given as it reads back, such as 18.
    const char *kept;        // what the row holds after the stopped save
    const char *otherSave;   // another user's change of the same row, held past the wait
    // Numeric columns are cast to text so that the comparison with othersValue is exact, as with
    // 19.25.
    const char *stored;      // reads the column of that row back
    const char *othersValue;
};

// The typed value, the other user's value and the stored one must differ, or a lost or wrongly
// stored change would go unseen. In Fuel the clerk types 18 while the other user holds 19.25:
// afterwards the grid must still show 18 and the table 19.25.
const HeldRowCase kCases[] = {
    {"Customer", "w_abm_clientes", nullptr, 1, "dw_datos", "direccion", "Qzx Calle 1", "Qzx Calle 1",
     "UPDATE clientes SET direccion = 'Calle Ajena 1' WHERE clientes = 1",
     "select direccion from clientes where clientes = 1", "Calle Ajena 1"},
    {"Contact", "w_abm_contactos", "19 1", 0, "dw_datos", "direccion", "Qzx Calle 3", "Qzx Calle 3",
     "UPDATE contactos SET direccion = 'Calle Ajena 3' WHERE clientes = 19 AND contacto = 1",
     "select direccion from contactos where clientes = 19 and contacto = 1", "Calle Ajena 3"},
    {"Fuel", "w_abm_fuel_int", nullptr, 4, "dw_datos", "valor", "18", "18",
     "UPDATE fuel_int SET valor = 19.25 WHERE fuel = 4", "select valor::text from fuel_int where fuel = 4", "19.25"},
    {"Insurance", "w_abm_seguros_int", nullptr, 2, "dw_datos", "valor", "3", "3",
     "UPDATE seguros_int SET valor = 2.25 WHERE seguro = 2", "select valor::text from seguros_int where seguro = 2",
     "2.25"},
    {"ShipmentType", "w_abm_tipo_envio", nullptr, 2, "dw_datos", "descripcion", "Qzx Paquetes", "Qzx Paquetes",
     "UPDATE tipo_envio_int SET descripcion = 'Paquetes Ajenos' WHERE tipo = 2",
     "select descripcion from tipo_envio_int where tipo = 2", "Paquetes Ajenos"},
    {"Currency", "w_abm_monedas", nullptr, 4, "dw_datos", "descripcion", "Qzx Real", "Qzx Real",
     "UPDATE monedas SET descripcion = 'Real Ajeno' WHERE moneda = 4",
     "select descripcion from monedas where moneda = 4", "Real Ajeno"},
    {"CityOfACountry", "w_abm_paises", "032", 0, "dw_detalles", "descripcion", "Qzx Buenos Aires", "Qzx Buenos Aires",
     "UPDATE ciudades_int SET descripcion = 'Buenos Aires Ajena' WHERE pais = '032' AND ciudad = 1",
     "select descripcion from ciudades_int where pais = '032' and ciudad = 1", "Buenos Aires Ajena"},
    {"Locality", "w_abm_localidadesint", "032*1", 0, "dw_detalles", "descripcion", "Qzx Palermo", "Qzx Palermo",
     "UPDATE localidades_int SET descripcion = 'Palermo Ajeno' WHERE pais = '032' AND ciudad = 1 AND localidad = 1",
     "select descripcion from localidades_int where pais = '032' and ciudad = 1 and localidad = 1", "Palermo Ajeno"},
    {"Recipient", "w_abm_destinatarios_int", nullptr, 1, "dw_datos", "direccion", "Qzx Calle 2", "Qzx Calle 2",
     "UPDATE destinatarios_int SET direccion = 'Calle Ajena 2' WHERE destinatario = 1",
     "select direccion from destinatarios_int where destinatario = 1", "Calle Ajena 2"},
    {"Agent", "w_abm_agentes_int", nullptr, 1, "dw_datos", "descripcion", "Qzx Andes", "Qzx Andes",
     "UPDATE agentes_int SET descripcion = 'Andes Ajena' WHERE agente = 1",
     "select descripcion from agentes_int where agente = 1", "Andes Ajena"},
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// bytes of the struct.
void PrintTo(const HeldRowCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveStoppedAtLockWaitTest : public basewindows_test::DemoFormsSuite,
                                  public ::testing::WithParamInterface<HeldRowCase>
{
};

TEST_P(SaveStoppedAtLockWaitTest, TellsOneBoxStoresNothingAndKeepsTheTyping)
{
    const HeldRowCase &c = GetParam();
    const QString grid = QString::fromLatin1(c.grid);
    const QString column = QString::fromLatin1(c.column);
    std::unique_ptr<WindowDriver> driver
        = WindowDriver::open(QString::fromLatin1(c.form), basewindows_test::formParm(c.parmText, c.parmNumber));
    ASSERT_TRUE(driver);
    // Becomes null when the window is destroyed, so the test can ask whether the form is still
    // open without touching a dead object.
    QPointer<rt::Window> form(driver->window());
    // The form is loaded and the cell typed before the other user takes the row, so the first
    // thing to meet the lock is the save.
    intl::test::enterCell(*driver, grid, column, 1, QString::fromUtf8(c.typed));

    // The other user's transaction stays open past the form's wait and commits only then. An
    // earlier commit would release the row and let the save go on.
    OtherUserSave otherUser(database().name(), {QString::fromLatin1(c.otherSave)}, OtherUserSave::Commit::AfterTheWait);
    // If the other user's update failed, no row would be held and the save would have nothing to
    // wait for.
    ASSERT_TRUE(otherUser.ok()) << otherUser.error().toStdString();
    {
        // any other box, before or after this one, fails the test
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"), rt::kDataInUseText);
        driver->click(QStringLiteral("cb_1"));
        script.verify();
    }
    WindowDriver::settle();
    // Stops here if the form closed, since the next line reads its grid through the driver.
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(driver->grid(grid)->GetItem(1, column).toString().toStdString(), c.kept);
    // Checked before the table is read: until that commit the query would still return the value
    // from before both changes.
    ASSERT_TRUE(otherUser.committed());
    // The other user's value shows that the clerk's typing never reached the table, neither during
    // the wait nor after the row was released.
    EXPECT_EQ(scalar(QString::fromLatin1(c.stored)).toString().toStdString(), c.othersValue);
    // A stopped save must also end its transaction. One left open would keep its locks while the
    // clerk looks at the form, and hold up other users in turn.
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
}

// Runs the test once for each form, named after the case, so that a failure tells which form
// broke.
INSTANTIATE_TEST_SUITE_P(Forms, SaveStoppedAtLockWaitTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeldRowCase> &info) { return std::string(info.param.name); });

} // namespace
