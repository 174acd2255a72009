/*
 * Drives the zone form through its window and compares what it shows with what reaches the
 * database. The fixture seeds zones 1 and 4, and the tests open the form on a stored zone or on a
 * new one. They edit the three grids by setting cells or by keys and clicks, press the buttons,
 * and read the tables back with SQL. A script answers the message boxes and the cities window, so
 * it has to exist before the action that brings them up. Some tests let another session change or
 * lock the data, to check numbering, waiting and rollback.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "geography/w_abm_zonas_int.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"
#include "zones_fixture.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_zonas_int");
const QString kCitiesWindow = QStringLiteral("w_abm_ciudades_zonas");

// Stands in for the cities window; the scripts answer it without opening it.
class CitiesWindowProbe : public rt::Window
{
public:
    CitiesWindowProbe() : rt::Window(Kind::Response) {}
};

// Recognises the database error box by its title alone, since its text comes from the server and
// is not fixed here.
bool isSqlBox(const rt::MessageBoxRequest &box)
{
    return box.title == QStringLiteral("SQL");
}

// Holds one driver for the open form. The grid and button helpers go through that driver, so
// openForm has to run before they are used.
class ZoneFormTest : public zones_test::ZonesSuite
{
protected:
    void SetUp() override
    {
        ZonesSuite::SetUp();
        rt::WindowRegistry::registerClass<CitiesWindowProbe>(kCitiesWindow);
        // With 4 as the highest stored number, the next new zone is expected to be 5. Zone 4 has
        // neither countries nor tariff, and zone 1 has currency 7, which must survive a save that
        // has no field for it.
        admin(QStringLiteral(
            "INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina'), ('BRA', 'Brasil'), ('CHL', 'Chile');"
            "INSERT INTO zonas_int (zona, descripcion, moneda) VALUES (1, 'Norte', 7), (4, 'Sur', 1);"
            "INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('BRA', 1, 'S'), ('ARG', 1, 'S');"
            "INSERT INTO tarifario_x_zona (zona, tipo, peso_base, monto_base) VALUES (1, 1, 0.5, 10), (1, 2, 1, 20);"));
    }

    // Without a parameter the form opens on a new zone, with a number on that stored zone. On a
    // second call the old driver is destroyed only after the new one has been made.
    void openForm(const rt::WindowParm &parm = {})
    {
        m_driver = WindowDriver::open(kForm, parm);
        ASSERT_TRUE(m_driver);
    }
    // Looks the form up on each call instead of keeping a pointer, so a form that was closed and
    // opened again is found.
    w_abm_zonas_int *form() { return qobject_cast<w_abm_zonas_int *>(rt::WindowRegistry::find(kForm)); }
    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *grid(const char *name) { return m_driver->grid(QString::fromLatin1(name)); }

    // Joins the code and flag of each row in screen order, counting rows from 1. A stored
    // Argentina reads "ARG/S", and the blank row of a new zone "/S".
    QStringList countries()
    {
        QStringList shown;
        for (long row = 1; row <= grid("dw_detalles")->RowCount(); ++row)
            shown << grid("dw_detalles")->GetItemString(row, QStringLiteral("pais")).toString() + QLatin1Char('/')
                    + grid("dw_detalles")->GetItemString(row, QStringLiteral("resto")).toString();
        return shown;
    }
    static QString stored(const QString &sql) { return scalar(sql).toString(); }
    void setCountry(long row, const char *pais)
    {
        grid("dw_detalles")->SetItem(row, QStringLiteral("pais"), rt::Value(QString::fromLatin1(pais)));
    }
    void setTariff(long row, int tipo, double montoBase)
    {
        grid("dw_1")->SetItem(row, QStringLiteral("tipo"), rt::Value(rt::Decimal(tipo)));
        grid("dw_1")->SetItem(row, QStringLiteral("monto_base"), rt::Value(rt::Decimal(montoBase)));
    }
    // Saves the three grids together. The boxes it raises are answered while the click runs, so
    // the script must be set up before this call.
    void accept() { driver().click(QStringLiteral("cb_1")); }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(ZoneFormTest, OpensAStoredZoneWithItsCountriesAndTariff)
{
    openForm(rt::WindowParm::fromNumber(1));
    EXPECT_EQ(form()->windowTitle(), QStringLiteral("Zonas"));
    EXPECT_EQ(grid("dw_datos")->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Norte"));
    // Brasil was inserted before Argentina, so this order comes from the form and not from the
    // order of the inserts.
    EXPECT_EQ(countries(), (QStringList{"ARG/S", "BRA/S"}));
    EXPECT_EQ(grid("dw_detalles")->LookUpDisplay(QStringLiteral("pais"), 2), QStringLiteral("Brasil"));
    EXPECT_EQ(grid("dw_1")->RowCount(), 2);
    EXPECT_FALSE(driver().control(QStringLiteral("cb_2"))->isVisible());
    EXPECT_FALSE(driver().control(QStringLiteral("cb_4"))->isVisible());
}

// Enter adds a row to each detail grid, and both are left blank. The save must drop them and still
// number the zone 5, one above the stored 4.
TEST_F(ZoneFormTest, ANewZoneIsNumberedAfterTheHighestAndSavedWithoutItsEmptyRows)
{
    openForm();
    EXPECT_EQ(countries(), (QStringList{"/S"}));
    grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Este")));
    setCountry(1, "CHL");
    driver().pressInGrid(QStringLiteral("dw_detalles"), rt::vk::Enter);   // adds an empty row, dropped at save
    setTariff(1, 3, 15);
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
    // Enter adds a row here because the first one has its type by now. On a row without a type the
    // key brings a message instead.
    EXPECT_EQ(grid("dw_1")->RowCount(), 2);
    accept();
    EXPECT_EQ(stored(QStringLiteral("select descripcion from zonas_int where zona = 5")), QStringLiteral("Este"));
    // A stored blank row would add a second entry to the joined text, so an exact match also shows
    // that a single row was written.
    EXPECT_EQ(stored(QStringLiteral("select string_agg(pais || resto, ',') from paises_x_zonas where zona = 5")),
              QStringLiteral("CHLS"));
    EXPECT_EQ(stored(QStringLiteral("select string_agg(tipo || ':' || monto_base, ',') from tarifario_x_zona "
                                    "where zona = 5")),
              QStringLiteral("3:15.00"));
    // the window stays on the saved zone, with its number
    EXPECT_EQ(grid("dw_datos")->GetItemDecimal(1, 1).toDecimal().convert_to<long long>(), 5);
    // A transaction left open would keep its locks against other users, so this is checked after
    // saves that succeed and after saves that fail.
    EXPECT_FALSE(transactionOpen());
}

// The keys go to the cell's editor, which covers what SetItem skips: the typed text has to replace
// the formatted value, be read with a decimal comma and reach the right row.
TEST_F(ZoneFormTest, TariffAmountsTypedKeyByKeyOverTheStoredOnesAreSavedAsTyped)
{
    admin(QStringLiteral("UPDATE tarifario_x_zona SET monto_base = 36 WHERE zona = 1 AND tipo = 1"));
    openForm(rt::WindowParm::fromNumber(1));
    const struct
    {
        const char *column;
        long tipo;
        const char *typed;
    } entries[] = {
        {"monto_base", 1, "40"},      // over 36,00
        {"peso_base", 2, "1,5"},      // over 1,000
        {"peso_fraccion", 1, "0,5"},  // into an empty cell
        {"monto_fraccion", 2, "7.25"},  // the point key types the decimal comma
    };
    // the tariff rows come in no particular order: the updated row may well be read last
    const auto rowOfType = [this](long tipo) {
        auto *tariffs = grid("dw_1");
        for (long r = 1; r <= tariffs->RowCount(); ++r) {
            if (tariffs->GetItemDecimal(r, QStringLiteral("tipo")).toDecimal() == tipo)
                return r;
        }
        // Rows count from 1, so 0 means not found and ASSERT_GT catches it. The L is needed
        // because both returns must have the type long for the lambda's return type to be deduced.
        return 0L;
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.column);
        const long row = rowOfType(e.tipo);
        ASSERT_GT(row, 0);
        driver().clickCell(QStringLiteral("dw_1"), QString::fromLatin1(e.column), row);
        driver().typeInGrid(QStringLiteral("dw_1"), QString::fromLatin1(e.typed));
        auto *editor = qobject_cast<QLineEdit *>(driver().gridEditor(QStringLiteral("dw_1")));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromLatin1(e.typed).replace(QLatin1Char('.'), QLatin1Char(',')));
        driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Tab);
    }
    accept();
    // Each row reads tipo, monto_base, peso_base, peso_fraccion, monto_fraccion. Joining a null
    // with || makes the whole text null and string_agg would skip the row, hence the coalesce.
    // Type 1 gives 1:40.00:0.500:0.500:- because its fraction amount was left empty.
    EXPECT_EQ(stored(QStringLiteral("select string_agg(tipo || ':' || monto_base || ':' || peso_base || ':' "
                                    "|| coalesce(peso_fraccion::text, '-') || ':' || coalesce(monto_fraccion::text, '-'), "
                                    "',' order by tipo) from tarifario_x_zona where zona = 1")),
              QStringLiteral("1:40.00:0.500:0.500:-,2:20.00:1.500:-:7.25"));
}

// The tariff's weights and amounts refuse a negative as every amount column does: one box at
// the field, and the row keeps what it held until a good amount is typed.
TEST_F(ZoneFormTest, TariffAmountsRefuseANegativeAtTheField)
{
    openForm(rt::WindowParm::fromNumber(1));
    const struct
    {
        const char *column;
        const char *caption;
        const char *good;
    } cases[] = {
        {"peso_base", "Peso Base", "2"},
        {"peso_fraccion", "Peso Frac.", "0,5"},
        {"monto_base", "Monto Base", "12"},
        {"monto_fraccion", "Monto Frac.", "3"},
    };
    auto *tariffs = grid("dw_1");
    long row = 0;
    for (long r = 1; r <= tariffs->RowCount(); ++r) {
        if (tariffs->GetItemDecimal(r, QStringLiteral("tipo")).toDecimal() == 1)
            row = r;
    }
    ASSERT_GT(row, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        // Taken before the refused text is typed. For the two fraction columns this is an empty
        // value, which has to survive the refusal just as a number does.
        const rt::Value held = tariffs->GetItem(row, column);
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Error de validación"),
                                 QStringLiteral("El valor '-5' no es válido para %1: no puede ser negativo.")
                                     .arg(QString::fromLatin1(c.caption)));
            driver().clickCell(QStringLiteral("dw_1"), column, row);
            driver().typeInGrid(QStringLiteral("dw_1"), QStringLiteral("-5"));
            driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Tab);
            script.verify();
        }
        EXPECT_EQ(tariffs->GetItem(row, column).toString(), held.toString());
        // No click is needed, because the refusal leaves the cursor in the same cell and the new
        // text takes the place of the refused one.
        driver().typeInGrid(QStringLiteral("dw_1"), QString::fromLatin1(c.good));
        driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Tab);
    }
    accept();
    EXPECT_EQ(stored(QStringLiteral("select peso_base || ':' || peso_fraccion || ':' || monto_base || ':' || monto_fraccion "
                                    "from tarifario_x_zona where zona = 1 and tipo = 1")),
              QStringLiteral("2.000:0.500:12.00:3.00"));
    EXPECT_FALSE(transactionOpen());
}

// The boxes follow the order of the actions: Enter in the country grid, Enter in the tariff grid,
// then Aceptar with no description.
TEST_F(ZoneFormTest, EntryRulesRefuseAnEmptyDescriptionAndRowsWithoutTheirKey)
{
    openForm();
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el pais"))
            .expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el tipo de envio"))
            .expectMessage(QStringLiteral("Error"), QStringLiteral("La descripcion de la zona no puede ser nula"));
        driver().pressInGrid(QStringLiteral("dw_detalles"), rt::vk::Enter);
        driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
        accept();
    }
    EXPECT_EQ(grid("dw_detalles")->RowCount(), 1);
    EXPECT_EQ(grid("dw_1")->RowCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zonas_int")).toInt(), 2);
}

// Removing a row changes the screen at once, while the tables follow at the save, which therefore
// has to delete as well as update.
TEST_F(ZoneFormTest, RemovedCountryAndTariffRowsLeaveTheTablesAtTheNextSave)
{
    openForm(rt::WindowParm::fromNumber(1));
    // cb_3 and cb_6 act on the current row of their own grid, so SetRow decides what is removed.
    // Row 2 of the countries is Brasil.
    grid("dw_detalles")->SetRow(2);
    driver().click(QStringLiteral("cb_3"));
    grid("dw_1")->SetRow(1);
    driver().click(QStringLiteral("cb_6"));
    EXPECT_EQ(countries(), (QStringList{"ARG/S"}));
    ASSERT_EQ(grid("dw_1")->RowCount(), 1);
    accept();
    EXPECT_EQ(stored(QStringLiteral("select string_agg(pais, ',') from paises_x_zonas where zona = 1")),
              QStringLiteral("ARG"));
    EXPECT_EQ(stored(QStringLiteral("select string_agg(tipo::text, ',') from tarifario_x_zona where zona = 1")),
              QStringLiteral("2"));
    // the zone keeps the currency it has no field for
    EXPECT_EQ(scalar(QStringLiteral("select moneda from zonas_int where zona = 1")).toInt(), 7);
}

// The zone and its country are valid and the tariff alone breaks the save, yet all three have to
// be undone together.
TEST_F(ZoneFormTest, AFailedTariffSaveStoresNothingOfTheZone)
{
    openForm();
    grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Oeste")));
    setCountry(1, "CHL");
    setTariff(1, 3, 15);
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
    setTariff(2, 3, 16);   // the same shipment type twice
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), isSqlBox)
            .expectMessage(QStringLiteral("Error de grabacion"),
                           QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
        accept();
    }
    // 5 is the number the failed save had taken. Its absence from both tables shows that nothing
    // written for the zone outlived the failure.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zonas_int where zona = 5")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from paises_x_zonas where zona = 5")).toInt(), 0);
    EXPECT_FALSE(transactionOpen());

    // fixed, the next Aceptar stores all of it
    setTariff(2, 4, 16);
    accept();
    // After the rollback the rows must still count as new, or this save would skip or update rows
    // that the tables do not have.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tarifario_x_zona where zona = 5")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from paises_x_zonas where zona = 5")).toInt(), 1);
}

// Clicking b_1 on a country saves the zone with that country's flag at N, then opens the cities
// window. Once the window returns, the form looks for assigned cities. With some, the N stays.
// With none, the grid goes back to S and the table follows at the next save.
TEST_F(ZoneFormTest, CiuSavesTheZoneAndKeepsTheCountryPartialOnlyWithCities)
{
    openForm(rt::WindowParm::fromNumber(1));
    // a country whose cities were assigned keeps "N"
    admin(QStringLiteral("INSERT INTO ciudades_x_zonas (zona, pais, ciudad) VALUES (1, 'BRA', '3')"));
    {
        DialogScript script;
        script.expectResponse(kCitiesWindow);
        driver().clickCell(QStringLiteral("dw_detalles"), QStringLiteral("b_1"), 2);
    }
    EXPECT_EQ(form()->zonpais.zona, 1);
    EXPECT_EQ(form()->zonpais.pais, QStringLiteral("BRA"));
    EXPECT_EQ(countries(), (QStringList{"ARG/S", "BRA/N"}));
    EXPECT_EQ(stored(QStringLiteral("select resto from paises_x_zonas where zona = 1 and pais = 'BRA'")),
              QStringLiteral("N"));

    // one without cities goes back to "S", in the grid until the next save
    {
        DialogScript script;
        script.expectResponse(kCitiesWindow);
        driver().clickCell(QStringLiteral("dw_detalles"), QStringLiteral("b_1"), 1);
    }
    // Grid and table differ at this point: ARG shows S again, while its stored row still has the N
    // written before the cities window opened.
    EXPECT_EQ(countries(), (QStringList{"ARG/S", "BRA/N"}));
    EXPECT_EQ(stored(QStringLiteral("select resto from paises_x_zonas where zona = 1 and pais = 'ARG'")),
              QStringLiteral("N"));
    accept();
    EXPECT_EQ(stored(QStringLiteral("select resto from paises_x_zonas where zona = 1 and pais = 'ARG'")),
              QStringLiteral("S"));
}

// b_1 saves first, so a save that fails has to keep the cities window closed and leave the flag at
// S in both grid and table.
TEST_F(ZoneFormTest, CiuAfterAFailedSaveOpensNoCitiesAndLeavesTheRowAsItWas)
{
    openForm(rt::WindowParm::fromNumber(1));
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
    setTariff(3, 1, 99);   // a shipment type the zone already has
    {
        DialogScript script;   // no cities window is scripted: opening one would fail the test
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), isSqlBox)
            .expectMessage(QStringLiteral("Error de grabacion"),
                           QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
        driver().clickCell(QStringLiteral("dw_detalles"), QStringLiteral("b_1"), 2);
    }
    EXPECT_EQ(countries(), (QStringList{"ARG/S", "BRA/S"}));
    EXPECT_EQ(stored(QStringLiteral("select resto from paises_x_zonas where zona = 1 and pais = 'BRA'")),
              QStringLiteral("S"));
    EXPECT_FALSE(transactionOpen());
}

// The cities window is handed a zone number, so the new zone has to take 5 and be stored with its
// country before the window opens.
TEST_F(ZoneFormTest, CiuOnANewZoneNumbersAndStoresItFirst)
{
    openForm();
    grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Centro")));
    setCountry(1, "ARG");
    {
        DialogScript script;
        script.expectResponse(kCitiesWindow);
        driver().clickCell(QStringLiteral("dw_detalles"), QStringLiteral("b_1"), 1);
    }
    EXPECT_EQ(form()->zonpais.zona, 5);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from paises_x_zonas where zona = 5")).toInt(), 1);
}

// Uses typing and the drop-down where other tests set cells directly: picking the name Chile must
// store the code CHL.
TEST_F(ZoneFormTest, ANewZoneOffersTheCountriesInItsDropDown)
{
    openForm();
    driver().clickCell(QStringLiteral("dw_datos"), QStringLiteral("descripcion"), 1);
    driver().typeInGrid(QStringLiteral("dw_datos"), QStringLiteral("Este"));
    driver().pressInGrid(QStringLiteral("dw_datos"), rt::vk::Tab);
    driver().pickInGrid(QStringLiteral("dw_detalles"), QStringLiteral("pais"), 1, QStringLiteral("Chile"));
    accept();
    EXPECT_EQ(stored(QStringLiteral("select string_agg(pais, ',') from paises_x_zonas where zona = 5")),
              QStringLiteral("CHL"));
}

// A blank tariff row is dropped at save, but one holding an amount is not. It stops the save and
// is named by its row number.
TEST_F(ZoneFormTest, ATariffRowWithAnAmountAndNoTypeIsNamedAndKept)
{
    openForm(rt::WindowParm::fromNumber(1));
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
    ASSERT_EQ(grid("dw_1")->RowCount(), 3);
    driver().clickCell(QStringLiteral("dw_1"), QStringLiteral("monto_base"), 3);
    driver().typeInGrid(QStringLiteral("dw_1"), QStringLiteral("30"));
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Tab);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el tipo de envio de la fila 3 de la tarifa"));
        accept();
    }
    EXPECT_EQ(grid("dw_1")->RowCount(), 3);
    EXPECT_EQ(grid("dw_1")->GetRow(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tarifario_x_zona where zona = 1")).toInt(), 2);
    EXPECT_FALSE(transactionOpen());
}

// A zone whose save failed must not hold on to the number it tried. With 5 taken meanwhile, the
// retry has to read the highest number again and take 6.
TEST_F(ZoneFormTest, ANumberTakenByAnotherUserAfterAFailedSaveIsGivenAgain)
{
    openForm();
    grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Oeste")));
    setCountry(1, "CHL");
    setTariff(1, 3, 15);
    driver().pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
    setTariff(2, 3, 16);   // the same shipment type twice
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), isSqlBox)
            .expectMessage(QStringLiteral("Error de grabacion"),
                           QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
        accept();
    }
    // meanwhile another user stores zone 5, the number the failed save had taken
    admin(QStringLiteral("INSERT INTO zonas_int (zona, descripcion) VALUES (5, 'Ajena')"));
    setTariff(2, 4, 16);
    accept();
    EXPECT_EQ(stored(QStringLiteral("select descripcion from zonas_int where zona = 5")), QStringLiteral("Ajena"));
    EXPECT_EQ(stored(QStringLiteral("select descripcion from zonas_int where zona = 6")), QStringLiteral("Oeste"));
    // The details must carry the new number too. Rows still numbered 5 would end up in the other
    // user's zone.
    EXPECT_EQ(count(QStringLiteral("tarifario_x_zona"), 6), 2);
    EXPECT_EQ(count(QStringLiteral("paises_x_zonas"), 5), 0);
    EXPECT_EQ(grid("dw_datos")->GetItemDecimal(1, 1).toDecimal().convert_to<long long>(), 6);
}

// Both sessions take the advisory lock before they read the highest number. The trigger holds the
// form's insert for one second and the other session starts after 0.3 seconds, so it waits until
// the form commits 5 and then takes 6.
TEST_F(ZoneFormTest, TwoUsersSavingNewZonesAtOnceGetTwoNumbers)
{
    // this form's zone is slow to store, so that the other user's save comes while it is under way
    admin(QStringLiteral("CREATE FUNCTION slow_new_zone() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN IF NEW.descripcion = 'Este' THEN PERFORM pg_sleep(1); END IF; RETURN NEW; END $$"));
    // Firing before the insert puts the pause inside the form's transaction, while its lock is
    // held. The function checks the description, so the other user's insert is not slowed.
    admin(QStringLiteral("CREATE TRIGGER slow_new_zone BEFORE INSERT ON zonas_int FOR EACH ROW "
                         "EXECUTE FUNCTION slow_new_zone()"));
    openForm();
    grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Este")));
    setCountry(1, "CHL");
    setTariff(1, 3, 15);
    // the other user's program numbers its new zone the same way, in a session of its own
    QString otherError;
    // The name is read here and copied into the thread, because a QSqlDatabase connection may be
    // used only in the thread that created it.
    const QString databaseName = database().name();
    std::thread otherUser([&otherError, databaseName] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        {
            // The connection object and its query live in this inner block so that both are gone
            // before removeDatabase, which must not run while either is in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("other_user"));
            db.setHostName(server.host);
            db.setPort(server.port);
            db.setUserName(server.user);
            db.setPassword(server.password);
            db.setDatabaseName(databaseName);
            if (!db.open()) {
                otherError = db.lastError().text();
            } else {
                QSqlQuery q(db);
                // The insert has to be a statement of its own after the lock. At PostgreSQL's
                // default isolation each statement sees what was committed before it began, so
                // once the lock is granted max(zona) is 5 and the insert takes 6.
                for (const char *statement :
                     {"BEGIN", "select pg_advisory_xact_lock ( hashtext ( 'zonas_int.zona' ) )",
                      "insert into zonas_int (zona, descripcion) select max(zona) + 1, 'Ajena' from zonas_int", "COMMIT"}) {
                    if (!q.exec(QString::fromLatin1(statement))) {
                        otherError = q.lastError().text();
                        break;
                    }
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_user"));
    });
    accept();
    // The thread writes otherError, so it may be read only after the join.
    otherUser.join();
    EXPECT_EQ(otherError, QString());
    EXPECT_EQ(stored(QStringLiteral("select string_agg(zona || ' ' || descripcion, ',' order by zona) from zonas_int "
                                    "where zona > 4")),
              QStringLiteral("5 Este,6 Ajena"));
    EXPECT_EQ(count(QStringLiteral("paises_x_zonas"), 5), 1);
    EXPECT_FALSE(transactionOpen());
}

// Another user's session holds what the save locks longer than the program's lock wait: the
// save stops with one box and stores nothing, the typing stays, another window's pending work
// stays for its own COMMIT; the other user's change stands once committed.
TEST_F(ZoneFormTest, ASaveThatCannotLockWhatItReliesOnStopsAndStoresNothing)
{
    // The first case makes the save wait for the row of zone 1, the second for the advisory lock
    // that guards numbering. Neither may leave anything of the typed zone behind.
    const struct
    {
        const char *label;
        std::optional<int> zone;   // the stored zone opened; a new one otherwise
        QStringList otherUser;     // held until this save's wait for it has run out
        const char *afterOther;    // zones, then zone 1's tariff, once the other user committed
    } cases[] = {
        {"a stored zone's row", 1,
         {QStringLiteral("UPDATE zonas_int SET descripcion = 'Norte Ajeno' WHERE zona = 1")},
         "1 Norte Ajeno,4 Sur|1:10.00,2:20.00"},
        {"the numbering of a new zone", std::nullopt,
         {QStringLiteral("select pg_advisory_xact_lock ( hashtext ( 'zonas_int.zona' ) )"),
          QStringLiteral("INSERT INTO zonas_int (zona, descripcion) VALUES (5, 'Ajena')")},
         "1 Norte,4 Sur,5 Ajena|1:10.00,2:20.00"},
    };
    // Shows the zones and zone 1's tariff in one text. The form types an amount of 12 for type 1,
    // so 1:10.00 in the result tells that the stopped save did not reach the tariff.
    const QString storedZones = QStringLiteral(
        "select (select string_agg(zona || ' ' || descripcion, ',' order by zona) from zonas_int) || '|' || "
        "(select string_agg(tipo || ':' || monto_base, ',' order by tipo) from tarifario_x_zona where zona = 1)");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        openForm(c.zone ? rt::WindowParm::fromNumber(*c.zone) : rt::WindowParm{});
        grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Oeste")));
        setCountry(1, "CHL");
        setTariff(1, 1, 12);
        // another window's work, not yet committed, on the shared connection
        ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into zonas (zona, descripcion) values (9901, 'Pendiente')")), 0);
        // The other session has its locks before the save starts and commits after the wait is
        // over, so the save cannot get through by waiting.
        intl::test::OtherUserSave otherUser(database().name(), c.otherUser,
                                            intl::test::OtherUserSave::Commit::AfterTheWait);
        ASSERT_TRUE(otherUser.ok()) << otherUser.error().toStdString();
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Error de grabacion"), rt::kDataInUseText);
            accept();
            script.verify();
        }
        EXPECT_EQ(grid("dw_datos")->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Oeste"));
        EXPECT_EQ(countries().first(), QStringLiteral("CHL/S"));
        ASSERT_TRUE(otherUser.committed());
        EXPECT_EQ(stored(storedZones), QString::fromLatin1(c.afterOther));
        // the other window's work is there to commit, and with it nothing of the stopped save
        ASSERT_EQ(m_sqlca->commit(), 0);
        EXPECT_EQ(stored(QStringLiteral("select count(*) from zonas where zona = 9901")), QStringLiteral("1"));
        EXPECT_EQ(stored(storedZones), QString::fromLatin1(c.afterOther));
        EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
        // The next case needs the seeded data again, so the form is closed and the pending row,
        // the other user's zone and the changed description are taken back. After the first case
        // there is no zone 5 and that delete does nothing.
        rt::WindowRegistry::closeAll();
        admin(QStringLiteral("DELETE FROM zonas WHERE zona = 9901; DELETE FROM zonas_int WHERE zona = 5;"
                             "UPDATE zonas_int SET descripcion = 'Norte' WHERE zona = 1"));
    }
}

// 0 and -3 lie below the range, 2,5 is not whole, and 10000000000 is one above the highest number
// allowed. The 3000000000 typed at the end exceeds 2147483647, the signed 32-bit limit, but is
// within the range.
TEST_F(ZoneFormTest, ATypedZoneThatCannotBeAZoneNumberIsRefused)
{
    openForm(rt::WindowParm::fromNumber(1));
    for (const char *typed : {"0", "-3", "2,5", "10000000000"}) {
        SCOPED_TRACE(typed);
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"),
                             QStringLiteral("El número de zona debe ser un número entero entre 1 y 9999999999."));
        driver().clickCell(QStringLiteral("dw_datos"), QStringLiteral("zona"), 1);
        driver().typeInGrid(QStringLiteral("dw_datos"), QString::fromLatin1(typed));
        driver().pressInGrid(QStringLiteral("dw_datos"), rt::vk::Tab);
        script.verify();
        // the zone on screen stays, and keeps its countries
        EXPECT_EQ(grid("dw_datos")->GetItemDecimal(1, 1).toDecimal().convert_to<long long>(), 1);
        EXPECT_EQ(countries(), (QStringList{"ARG/S", "BRA/S"}));
        driver().pressInGrid(QStringLiteral("dw_datos"), rt::vk::Escape);
    }
    // a whole number beyond 32 bits is a zone like any other
    driver().clickCell(QStringLiteral("dw_datos"), QStringLiteral("zona"), 1);
    driver().typeInGrid(QStringLiteral("dw_datos"), QStringLiteral("3000000000"));
    driver().pressInGrid(QStringLiteral("dw_datos"), rt::vk::Tab);
    EXPECT_EQ(grid("dw_datos")->GetItemDecimal(1, 1).toDecimal().convert_to<long long>(), 3000000000LL);
}

// A refused zone number is told once, by its own box. Left with Tab, the field shows the zone
// it held again and Aceptar saves that zone; taken by Aceptar, nothing is saved.
TEST_F(ZoneFormTest, ARefusedZoneNumberIsToldOnceAndNeverSaved)
{
    const QString refusal = QStringLiteral("El número de zona debe ser un número entero entre 1 y 9999999999.");
    for (const bool leftFirst : {true, false}) {
        for (const char *typed : {"0", "-3", "2,5"}) {
            SCOPED_TRACE(std::string(typed) + (leftFirst ? " left with Tab in zone 1" : " then Aceptar in a new zone"));
            if (leftFirst)
                openForm(rt::WindowParm::fromNumber(1));
            else
                openForm();
            grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Oeste")));
            {
                DialogScript script;
                // A single box is scripted even where Tab and Aceptar both run, so the save must
                // not complain about the refused text again.
                script.expectMessage(QStringLiteral("Error"), refusal);
                driver().clickCell(QStringLiteral("dw_datos"), QStringLiteral("zona"), 1);
                driver().typeInGrid(QStringLiteral("dw_datos"), QString::fromLatin1(typed));
                if (leftFirst)
                    driver().pressInGrid(QStringLiteral("dw_datos"), rt::vk::Tab);
                accept();
                script.verify();
            }
            // After Tab the save goes to zone 1 and changes its description. Without Tab a new
            // zone was open, and no zone 5 may appear.
            EXPECT_EQ(stored(QStringLiteral("select string_agg(zona || ' ' || descripcion, ',' order by zona) from zonas_int")),
                      leftFirst ? QStringLiteral("1 Oeste,4 Sur") : QStringLiteral("1 Norte,4 Sur"));
            EXPECT_FALSE(transactionOpen());
            admin(QStringLiteral("UPDATE zonas_int SET descripcion = 'Norte' WHERE zona = 1"));
            driver().click(QStringLiteral("cb_5"));
            WindowDriver::settle();
        }
    }
}

// The form still treats zone 1 as a stored row, but an update would match nothing. The save has to
// notice this, and must neither report success nor insert the zone again.
TEST_F(ZoneFormTest, ASaveOfAZoneAnotherUserDeletedStoresNothingAndSaysSo)
{
    openForm(rt::WindowParm::fromNumber(1));
    admin(QStringLiteral("DELETE FROM tarifario_x_zona WHERE zona = 1; DELETE FROM paises_x_zonas WHERE zona = 1;"
                         "DELETE FROM zonas_int WHERE zona = 1"));
    grid("dw_datos")->SetItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Norte bis")));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"),
                             QStringLiteral("Otro usuario borró esta zona mientras estaba abierta; no se grabó nada."));
        accept();
    }
    EXPECT_EQ(count(QStringLiteral("zonas_int"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("paises_x_zonas"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("tarifario_x_zona"), 1), 0);
    EXPECT_FALSE(transactionOpen());
}

// Follows a large number from the opening parameter through the save to zonpais. Held in a signed
// 32-bit integer, 3000000000 would wrap to -1294967296.
TEST_F(ZoneFormTest, CiuHandsOnZoneNumbersAbove32Bits)
{
    admin(QStringLiteral("INSERT INTO zonas_int (zona, descripcion) VALUES (3000000000, 'Grande');"
                         "INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('BRA', 3000000000, 'S')"));
    // The number is passed as a double, which holds whole numbers exactly up to 2^53, far beyond
    // the ten digits a zone number may have.
    openForm(rt::WindowParm::fromNumber(3000000000.0));
    ASSERT_EQ(countries(), (QStringList{"BRA/S"}));
    {
        DialogScript script;
        script.expectResponse(kCitiesWindow);
        driver().clickCell(QStringLiteral("dw_detalles"), QStringLiteral("b_1"), 1);
    }
    EXPECT_EQ(form()->zonpais.zona, 3000000000LL);
}

} // namespace
