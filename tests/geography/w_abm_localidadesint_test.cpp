/*
 * Tests the localities form by opening it in a real window, clicking and typing through
 * WindowDriver, and comparing what the grids show with what localidades_int holds afterwards. The
 * selector grid sets a country and a city, by parameter or by picking, and the detail grid lists
 * that city's localities. Several tests follow one path: fill a row, leave the cell, press cb_1,
 * then read the table with a separate query. Failure cases put a trigger or a competing session in
 * the way and check that the form stays open with its typed rows. Expected boxes are scripted
 * before the click that raises them.
 */
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "country_fixture.h"
#include "geography/w_abm_localidadesint.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::OtherUserSave;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_localidadesint");
const QString kSelector = QStringLiteral("dw_datos");
const QString kLocalities = QStringLiteral("dw_detalles");

TEST(LocalityParameter, SplitsCountryCodeAndWholeCityNumber)
{
    // The country part stays text, so "032" keeps its leading zero, while the part after the
    // asterisk reads as the number 123. With no asterisk the city is null rather than 0, which
    // lets a caller tell "no city given" from a number.
    const LocalityParameter withCity = parseLocalityParameter(QStringLiteral("032*123"));
    EXPECT_EQ(withCity.pais, QStringLiteral("032"));
    EXPECT_EQ(withCity.ciudad.toLong(), 123);
    const LocalityParameter withoutCity = parseLocalityParameter(QStringLiteral("ARG"));
    EXPECT_EQ(withoutCity.pais, QStringLiteral("ARG"));
    EXPECT_TRUE(withoutCity.ciudad.isNull());
}

// Fixture that owns the driver of the open form. The grid helpers go through m_driver without
// checking it, so openForm() has to succeed before they are used.
class LocalityFormTest : public geography_test::CountrySuite
{
protected:
    // An empty parameter opens the form with a default WindowParm instead of one made from empty
    // text. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value; on failure the caller gets null.
    rt::Window *openForm(const QString &parameter = {})
    {
        m_driver = WindowDriver::open(kForm, parameter.isEmpty() ? rt::WindowParm{} : rt::WindowParm::fromText(parameter));
        EXPECT_TRUE(m_driver);
        return m_driver ? m_driver->window() : nullptr;
    }
    rt::DataGrid *grid(const QString &name) { return m_driver->grid(name); }
    long code(long row) { return grid(kLocalities)->GetItemDecimal(row, QStringLiteral("localidad")).toLong(); }
    QString name(long row) { return grid(kLocalities)->GetItemString(row, QStringLiteral("descripcion")).toString(); }
    // Reads the table and not the grid, so it shows what a save really stored. The tests take an
    // empty result to mean that no such locality exists.
    static QString stored(const QString &pais, int ciudad, int localidad)
    {
        return scalar(QStringLiteral("select descripcion from localidades_int where pais = ? and ciudad = ? "
                                     "and localidad = ?"),
                      {pais, ciudad, localidad})
            .toString();
    }
    WindowDriver &driver() { return *m_driver; }
    // Clicks a selector column and picks an entry of its list.
    void pick(const QString &column, const QString &shown)
    {
        // The selector is always addressed at row 1, and the entry is chosen by its displayed
        // text, not by its code.
        driver().pickInGrid(kSelector, column, 1, shown);
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(LocalityFormTest, OpensOnTheCityOfTheParameterWithItsLocalitiesByCode)
{
    openForm(QStringLiteral("032*1"));
    // The rows come in code order: the first is Palermo and the fourth has code 4.
    ASSERT_EQ(grid(kLocalities)->RowCount(), 4);
    EXPECT_EQ(name(1), QStringLiteral("Palermo"));
    EXPECT_EQ(code(4), 4);
    // codes show through their mask with three digits
    EXPECT_EQ(grid(kLocalities)->store().cellText(4, QStringLiteral("localidad")), QStringLiteral("004"));
    // the selector shows the names the two lists give
    EXPECT_EQ(grid(kSelector)->store().LookUpDisplay(QStringLiteral("pais"), 1), QStringLiteral("Argentina"));
    EXPECT_EQ(grid(kSelector)->store().LookUpDisplay(QStringLiteral("ciudad"), 1), QStringLiteral("Buenos Aires"));
}

TEST_F(LocalityFormTest, ACityMissingFromTheListIsShownAsStored)
{
    // City 99 has no entry in the list of country 032, so the lookup has no name to give and falls
    // back to the number itself.
    openForm(QStringLiteral("032*99"));
    EXPECT_EQ(grid(kSelector)->store().LookUpDisplay(QStringLiteral("ciudad"), 1), QStringLiteral("99"));
}

TEST_F(LocalityFormTest, ChoosingCountryAndCityNumbersAndSavesNewLocalities)
{
    rt::Window *form = openForm();
    pick(QStringLiteral("pais"), QStringLiteral("Argentina"));
    pick(QStringLiteral("ciudad"), QStringLiteral("Rosario"));
    // Rosario starts without localities, yet the grid offers one empty row to type into.
    ASSERT_EQ(grid(kLocalities)->RowCount(), 1);
    // Entering the name cell is enough to give the row its code; the check below runs before any
    // text is typed.
    driver().clickCell(kLocalities, QStringLiteral("descripcion"), 1);
    EXPECT_EQ(code(1), 1);   // a new city's first locality
    driver().typeInGrid(kLocalities, QStringLiteral("Centro"));
    // Enter confirms the name, appends row 2 and leaves the cursor there, which is why the next
    // name is typed without another click.
    driver().pressInGrid(kLocalities, rt::vk::Enter);
    ASSERT_EQ(grid(kLocalities)->RowCount(), 2);
    EXPECT_EQ(code(2), 2);
    driver().typeInGrid(kLocalities, QStringLiteral("Fisherton"));
    // Tab ends the last entry, since Enter on a named row would append another one.
    driver().pressInGrid(kLocalities, rt::vk::Tab);

    // A QPointer turns null when its window is destroyed, so it can prove that the save closed the
    // form without touching a dead object.
    QPointer<rt::Window> alive(form);
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(alive.isNull());
    // The names are looked up under city 3, the number behind the picked "Rosario", with the codes
    // the grid showed before the save.
    EXPECT_EQ(stored(QStringLiteral("032"), 3, 1), QStringLiteral("Centro"));
    EXPECT_EQ(stored(QStringLiteral("032"), 3, 2), QStringLiteral("Fisherton"));
}

TEST_F(LocalityFormTest, NewCodesFollowTheHighestEvenAfterARemovedRow)
{
    openForm(QStringLiteral("076*1"));
    ASSERT_EQ(grid(kLocalities)->RowCount(), 3);
    // cb_3 removes the current row, so the click on row 2 chooses the locality to delete.
    driver().clickCell(kLocalities, QStringLiteral("descripcion"), 2);
    driver().click(QStringLiteral("cb_3"));
    ASSERT_EQ(grid(kLocalities)->RowCount(), 2);
    driver().clickCell(kLocalities, QStringLiteral("descripcion"), 1);
    driver().pressInGrid(kLocalities, rt::vk::Enter);
    ASSERT_EQ(grid(kLocalities)->RowCount(), 3);
    // Codes 1 and 3 remain, so the new row gets 3 + 1 = 4. Counting rows instead would give 3 and
    // collide with Santo Amaro.
    EXPECT_EQ(code(3), 4);
    driver().typeInGrid(kLocalities, QStringLiteral("Vila Olimpia"));
    driver().pressInGrid(kLocalities, rt::vk::Tab);
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    // Code 2 stays free after the save: the removed locality is gone and its code is not handed to
    // the new one.
    EXPECT_TRUE(stored(QStringLiteral("076"), 1, 2).isEmpty());
    EXPECT_EQ(stored(QStringLiteral("076"), 1, 3), QStringLiteral("Santo Amaro"));
    EXPECT_EQ(stored(QStringLiteral("076"), 1, 4), QStringLiteral("Vila Olimpia"));
}

TEST_F(LocalityFormTest, AStoredSingleLocalityKeepsItsCode)
{
    admin(QStringLiteral("INSERT INTO localidades_int VALUES ('840', 2, 7, 'Wynwood')"));
    openForm(QStringLiteral("840*2"));
    // The same click that numbers a new row must leave a stored code alone; restarting at 1 here
    // would change the key of Wynwood.
    driver().clickCell(kLocalities, QStringLiteral("descripcion"), 1);
    EXPECT_EQ(code(1), 7);
}

TEST_F(LocalityFormTest, RefusesToSaveWithoutCountryAndCity)
{
    openForm();
    driver().clickCell(kLocalities, QStringLiteral("descripcion"), 1);
    driver().typeInGrid(kLocalities, QStringLiteral("Sin ciudad"));
    driver().pressInGrid(kLocalities, rt::vk::Tab);
    // The script has to be in place before the click, because the box appears while the save is
    // running.
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el pais y la ciudad"));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    // Searches by name, as the refused row never had a country and city to look it up by.
    EXPECT_EQ(count(QStringLiteral("select count(*) from localidades_int where descripcion = 'Sin ciudad'")), 0);
}

TEST_F(LocalityFormTest, WithOneStoredLocalityTheCursorGoesToItsName)
{
    // Clearing the city first makes Wynwood its only locality, the case in which the cursor
    // position is checked.
    admin(QStringLiteral("DELETE FROM localidades_int WHERE pais = '840' AND ciudad = 2;"
                         "INSERT INTO localidades_int VALUES ('840', 2, 7, 'Wynwood')"));
    openForm(QStringLiteral("840*2"));
    ASSERT_EQ(grid(kLocalities)->RowCount(), 1);
    // No cell has been clicked yet, so the column is the one the form chose while opening.
    EXPECT_EQ(grid(kLocalities)->GetColumnName(), QStringLiteral("descripcion"));
    EXPECT_EQ(code(1), 7);
    admin(QStringLiteral("DELETE FROM localidades_int WHERE pais = '840' AND ciudad = 2"));
}

TEST_F(LocalityFormTest, ARefusedCommitKeepsTheLocalitiesOnScreen)
{
    // A deferred constraint trigger runs at COMMIT, so the INSERT itself succeeds and only the
    // commit is refused. An ordinary trigger would test the failing insert instead. The DELETE
    // leaves the city empty, so that Brickell gets code 1.
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_locality() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'localidad rechazada'; END $$;"
                         "CREATE CONSTRAINT TRIGGER refuse_locality AFTER INSERT ON localidades_int "
                         "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_locality();"
                         "DELETE FROM localidades_int WHERE pais = '840' AND ciudad = 2"));
    QPointer<rt::Window> form(openForm(QStringLiteral("840*2")));
    driver().clickCell(kLocalities, QStringLiteral("descripcion"), 1);
    driver().typeInGrid(kLocalities, QStringLiteral("Brickell"));
    driver().pressInGrid(kLocalities, rt::vk::Tab);
    {
        DialogScript script;
        // The database's message is matched by a fragment, since the box may carry more text
        // around the raised phrase. The form's own box follows it, in that order.
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                  return box.title == QLatin1String("SQL") && box.text.contains(QLatin1String("localidad rechazada"));
              })
            .expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        driver().click(QStringLiteral("cb_1"));
    }
    admin(QStringLiteral("DROP TRIGGER refuse_locality ON localidades_int; DROP FUNCTION refuse_locality()"));
    WindowDriver::settle();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(name(1), QStringLiteral("Brickell"));
    EXPECT_TRUE(stored(QStringLiteral("840"), 2, 1).isEmpty());
    // Nothing is retyped before this second save. The row must still count as unsaved after the
    // refused commit, or it would be skipped and the query below would find nothing.
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(stored(QStringLiteral("840"), 2, 1), QStringLiteral("Brickell"));
    admin(QStringLiteral("DELETE FROM localidades_int WHERE pais = '840' AND ciudad = 2"));
}

// Another user deletes the city from the country browse, holding its country, while the clerk
// saves its localities: the save waits, finds the city gone and stores nothing under it.
TEST_F(LocalityFormTest, ASaveWaitingForTheCitysDeleteStoresNothing)
{
    admin(QStringLiteral("INSERT INTO ciudades_int VALUES ('840', 98, 'Efimera')"));
    QPointer<rt::Window> form(openForm(QStringLiteral("840*98")));
    driver().clickCell(kLocalities, QStringLiteral("descripcion"), 1);
    driver().typeInGrid(kLocalities, QStringLiteral("Huérfana"));
    driver().pressInGrid(kLocalities, rt::vk::Tab);
    // The other session locks the country row first, then deletes the localities and the city, and
    // commits only once the form's save is waiting. The save therefore goes on after the city has
    // disappeared.
    OtherUserSave deletion(database().name(),
                           {QStringLiteral("select pais from paises where pais = '840' for update"),
                            QStringLiteral("delete from localidades_int where pais = '840' and ciudad = 98"),
                            QStringLiteral("delete from ciudades_int where pais = '840' and ciudad = 98")},
                           OtherUserSave::Commit::DuringTheWait);
    ASSERT_TRUE(deletion.ok()) << deletion.error().toStdString();
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"),
                             QStringLiteral("Otro usuario borró esta ciudad mientras estaba abierta; no se grabó nada."));
        driver().click(QStringLiteral("cb_1"));
    }
    // Confirms that the deletion really went through, so the refusal was caused by the missing
    // city and not by a lock that was never released.
    EXPECT_TRUE(deletion.committed());
    WindowDriver::settle();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(name(1), QStringLiteral("Huérfana"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from localidades_int where pais = '840' and ciudad = 98")), 0);
    // A refused save must also end its transaction, or its locks would outlive the message box.
    EXPECT_FALSE(transactionOpen());
}

} // namespace
