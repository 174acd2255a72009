/*
 * Tests the country form, a one-row master grid with a grid of cities below it, by driving it like
 * a user and then querying paises and ciudades_int. SetUp() rebuilds countries 007 and 008 before
 * each test and leaves 009 free for tests that add a country. The tests follow a code from padding
 * through lookup to saving, and check how new cities get their numbers, also when a save fails or
 * another session writes in between. Failed saves must store nothing and keep the typed data, so
 * that a second press of cb_1 can succeed.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "country_fixture.h"
#include "geography/w_abm_paises.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_paises");
const QString kMaster = QStringLiteral("dw_datos");
const QString kCities = QStringLiteral("dw_detalles");

TEST(CountryCodePadding, CompletesShortCodesOnly)
{
    // Zeros are added on the left up to three characters: "7" gets two, "42" gets one and an empty
    // code becomes "000". Codes of three or more characters come back unchanged, so "ARG12" is not
    // cut.
    const struct
    {
        QString typed, stored;
    } cases[] = {{"7", "007"}, {"42", "042"}, {"", "000"}, {"123", "123"}, {"ARG12", "ARG12"}};
    // The typed code is printed with a failure, as the loop would otherwise not show which case
    // broke.
    for (const auto &c : cases)
        EXPECT_EQ(paddedCountryCode(c.typed), c.stored) << c.typed.toStdString();
}

// Fixture that owns the form's driver and the known starting data. openForm() must come before the
// helpers that click, type or read a grid, because they use m_driver unchecked.
class CountryFormTest : public geography_test::CountrySuite
{
protected:
    // Removes what an earlier test may have left under the three test codes before inserting
    // again, so that each test starts from the same cities whatever the previous one saved.
    void SetUp() override
    {
        CountrySuite::SetUp();
        admin(QStringLiteral("DROP TABLE IF EXISTS refuse_once CASCADE"));
        admin(QStringLiteral("DELETE FROM ciudades_int WHERE pais IN ('007', '008', '009')"));
        admin(QStringLiteral("DELETE FROM paises WHERE pais IN ('007', '008', '009')"));
        // Code 009 is deleted above but not inserted, which keeps it free for the tests that
        // create a country.
        admin(QStringLiteral("INSERT INTO paises VALUES ('007', 'Septima'), ('008', 'Octava')"));
        // city 2 of Octava was deleted from the browse
        admin(QStringLiteral("INSERT INTO ciudades_int VALUES ('007', 1, 'Siete'), ('008', 1, 'Ocho A'), "
                             "('008', 3, 'Ocho C')"));
    }

    rt::Window *openForm(const rt::WindowParm &parm = {})
    {
        m_driver = WindowDriver::open(kForm, parm);
        EXPECT_TRUE(m_driver);
        return m_driver ? m_driver->window() : nullptr;
    }
    // Tab leaves the cell, and that is when the form takes the text over; padding and lookup of a
    // country code can be checked right after this call.
    void enter(const QString &grid, const QString &column, long row, const QString &text)
    {
        m_driver->clickCell(grid, column, row);
        m_driver->typeInGrid(grid, text);
        m_driver->pressInGrid(grid, rt::vk::Tab);
    }
    // Types a city name into a row and confirms it with Enter, which adds the next row.
    void addCity(long row, const QString &name)
    {
        m_driver->clickCell(kCities, QStringLiteral("descripcion"), row);
        m_driver->typeInGrid(kCities, name);
        m_driver->pressInGrid(kCities, rt::vk::Enter);
    }
    rt::DataGrid *grid(const QString &name) { return m_driver->grid(name); }
    QString item(const QString &g, long row, const QString &column) { return grid(g)->GetItemString(row, column).toString(); }
    // Returns an empty string both for a missing city and for one stored with a NULL name, so a
    // test about an unnamed city has to count rows instead.
    static QString cityName(const QString &pais, int ciudad)
    {
        return scalar(QStringLiteral("select descripcion from ciudades_int where pais = ? and ciudad = ?"), {pais, ciudad})
            .toString();
    }
    WindowDriver &driver() { return *m_driver; }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(CountryFormTest, OpensOnACountryWithItsCitiesByName)
{
    openForm(rt::WindowParm::fromText(QStringLiteral("032")));
    EXPECT_EQ(item(kMaster, 1, QStringLiteral("descripcion")), QStringLiteral("Argentina"));
    // The expected row count is read from the table, so the test does not depend on how many
    // cities the fixture stores for Argentina.
    const int stored = count(QStringLiteral("select count(*) from ciudades_int where pais = '032'"));
    ASSERT_EQ(grid(kCities)->RowCount(), stored);
    // Compares the first grid row with the first name in the database's own ordering, which avoids
    // repeating collation rules in the test.
    EXPECT_EQ(item(kCities, 1, QStringLiteral("descripcion")),
              scalar(QStringLiteral("select descripcion from ciudades_int where pais = '032' order by descripcion limit 1"))
                  .toString());
}

TEST_F(CountryFormTest, AddsANewCountryWithPaddedCodeAndNumberedCities)
{
    rt::Window *form = openForm();
    // The single digit is completed as soon as the cell is left, so the grid already shows "009"
    // before anything is saved.
    enter(kMaster, QStringLiteral("pais"), 1, QStringLiteral("9"));
    EXPECT_EQ(item(kMaster, 1, QStringLiteral("pais")), QStringLiteral("009"));
    enter(kMaster, QStringLiteral("descripcion"), 1, QStringLiteral("Novena"));
    addCity(1, QStringLiteral("Uno"));
    addCity(2, QStringLiteral("Dos"));
    ASSERT_EQ(grid(kCities)->RowCount(), 3);   // the empty last row is dropped at save

    QPointer<rt::Window> alive(form);
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();

    EXPECT_TRUE(alive.isNull());   // a successful save closes the form
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from paises where pais = '009'")).toString(),
              QStringLiteral("Novena"));
    // Two stored cities against three grid rows show that the empty row did not reach the table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ciudades_int where pais = '009'")), 2);
    // A country without stored cities starts at 1 and numbers its cities in the order they were
    // typed.
    EXPECT_EQ(cityName(QStringLiteral("009"), 1), QStringLiteral("Uno"));
    EXPECT_EQ(cityName(QStringLiteral("009"), 2), QStringLiteral("Dos"));
}

TEST_F(CountryFormTest, AShortCodeIsPaddedBeforeTheCountryIsLookedUp)
{
    openForm();
    // Looking up "7" as typed would find no country. Finding Septima and its city shows that the
    // lookup used the padded "007".
    enter(kMaster, QStringLiteral("pais"), 1, QStringLiteral("7"));
    EXPECT_EQ(item(kMaster, 1, QStringLiteral("pais")), QStringLiteral("007"));
    EXPECT_EQ(item(kMaster, 1, QStringLiteral("descripcion")), QStringLiteral("Septima"));
    EXPECT_EQ(item(kCities, 1, QStringLiteral("descripcion")), QStringLiteral("Siete"));
}

TEST_F(CountryFormTest, NewCitiesFollowTheHighestStoredNumberAndStoredOnesKeepTheirs)
{
    openForm(rt::WindowParm::fromText(QStringLiteral("008")));
    // The rows hold cities 1 and 3, so row numbers and city numbers differ from row 2 on.
    ASSERT_EQ(grid(kCities)->RowCount(), 2);
    // Enter below the last stored city appends the row for a new one
    driver().clickCell(kCities, QStringLiteral("descripcion"), 2);
    driver().pressInGrid(kCities, rt::vk::Enter);
    ASSERT_EQ(grid(kCities)->RowCount(), 3);
    driver().typeInGrid(kCities, QStringLiteral("Ocho D"));
    driver().pressInGrid(kCities, rt::vk::Tab);
    // Renaming a stored city in the same save checks that an update and an insert work together
    // and that the renamed city keeps number 1.
    enter(kCities, QStringLiteral("descripcion"), 1, QStringLiteral("Ocho A bis"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();

    EXPECT_EQ(cityName(QStringLiteral("008"), 1), QStringLiteral("Ocho A bis"));
    EXPECT_EQ(cityName(QStringLiteral("008"), 3), QStringLiteral("Ocho C"));
    // The new city gets 3 + 1 = 4. Filling the gap would give 2, and counting the two stored rows
    // would give 3, which Ocho C already has.
    EXPECT_EQ(cityName(QStringLiteral("008"), 4), QStringLiteral("Ocho D"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ciudades_int where pais = '008'")), 3);
}

TEST_F(CountryFormTest, RefusesASaveWithoutNameOrWithoutCities)
{
    openForm();
    // Only the code is filled in, so the save stops at the missing name before it gets to the
    // missing cities.
    enter(kMaster, QStringLiteral("pais"), 1, QStringLiteral("009"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar la descripcion del departamentos"));
    driver().click(QStringLiteral("cb_1"));
    // Verifying here ties the first box to the first click; the same script then takes the
    // expectation for the next one.
    script.verify();

    // With the name present, the next rule applies: the only city row is empty and does not count
    // as a detail.
    enter(kMaster, QStringLiteral("descripcion"), 1, QStringLiteral("Novena"));
    script.expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("Debe especificar por lo menos un detalle"));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    // The refused save still leaves a row in the grid, so the user can go on and type a city.
    EXPECT_EQ(grid(kCities)->RowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from paises where pais = '009'")), 0);
}

TEST_F(CountryFormTest, RemovingACityDeletesItAndItsLocalitiesOnlyWithTheSave)
{
    // The city needs localities of its own here, to show that they are deleted along with it.
    admin(QStringLiteral("INSERT INTO localidades_int VALUES ('007', 1, 1, 'Centro'), ('007', 1, 2, 'Puerto')"));
    openForm(rt::WindowParm::fromText(QStringLiteral("007")));
    // Makes row 1 the current row, which is the one cb_3 removes.
    driver().clickCell(kCities, QStringLiteral("descripcion"), 1);
    driver().click(QStringLiteral("cb_3"));
    EXPECT_EQ(grid(kCities)->RowCount(), 1);   // one empty row to type into
    // Removal so far has only touched the grid. Closing without saving must still find the city
    // stored.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ciudades_int where pais = '007'")), 1);
    addCity(1, QStringLiteral("Siete bis"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(cityName(QStringLiteral("007"), 1).isEmpty());
    // The new city gets 2 although city 1 goes in the same save: the removed number still counts
    // as the highest, so it is not reused.
    EXPECT_EQ(cityName(QStringLiteral("007"), 2), QStringLiteral("Siete bis"));
    // a later city 1 of the country must not find them
    EXPECT_EQ(count(QStringLiteral("select count(*) from localidades_int where pais = '007'")), 0);
}

TEST_F(CountryFormTest, ANameStillBeingTypedCountsWhenTheUserClicksIntoTheCities)
{
    openForm();
    enter(kMaster, QStringLiteral("pais"), 1, QStringLiteral("9"));
    // The name is typed without a closing Tab, so the text is still in the cell's editor when the
    // click on the cities arrives. The form has to take it over before it checks for a missing
    // name.
    driver().clickCell(kMaster, QStringLiteral("descripcion"), 1);
    driver().typeInGrid(kMaster, QStringLiteral("Novena"));
    // straight into the cities: an unscripted "La descripcion no puede ser nula" fails the test
    addCity(1, QStringLiteral("Uno"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from paises where pais = '009'")).toString(),
              QStringLiteral("Novena"));
    EXPECT_EQ(cityName(QStringLiteral("009"), 1), QStringLiteral("Uno"));
}

// The forms' rule for an empty field: blanks are a name, only no characters at all is none.
TEST_F(CountryFormTest, TheNameGuardTakesBlanksAsANameAndStopsAnEmptyOne)
{
    openForm();
    // The code alone is entered, leaving the name without a single character, which is the state
    // the guard stops.
    enter(kMaster, QStringLiteral("pais"), 1, QStringLiteral("9"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("La descripcion no puede ser nula"));
    // Moving into the cities is what triggers the guard; no save is involved.
    driver().clickCell(kCities, QStringLiteral("descripcion"), 1);
    script.verify();

    driver().clickCell(kMaster, QStringLiteral("descripcion"), 1);
    driver().typeInGrid(kMaster, QStringLiteral("   "));
    // an unscripted box fails the test
    driver().clickCell(kCities, QStringLiteral("descripcion"), 1);
    script.verify();
    // The three blanks are kept as typed. Trimming them would turn the name into an empty one and
    // raise the box again.
    EXPECT_EQ(item(kMaster, 1, QStringLiteral("descripcion")), QStringLiteral("   "));
}

// The trigger refuses inserts into ciudades_int as long as refuse_once holds a row, so the test
// can switch the refusal off by emptying the table and leave the trigger in place.
TEST_F(CountryFormTest, NewCitiesAreNumberedAfreshWhenASaveFailedAndAnotherUserAddedOne)
{
    // the first save is refused; meanwhile another user stores city 4
    admin(QStringLiteral("CREATE TABLE refuse_once (n int); INSERT INTO refuse_once VALUES (1);"
                         "CREATE FUNCTION refuse_once() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "IF EXISTS (SELECT 1 FROM refuse_once) THEN RAISE EXCEPTION 'rechazada una vez'; END IF; "
                         "RETURN NEW; END $$;"
                         "CREATE TRIGGER refuse_once BEFORE INSERT ON ciudades_int FOR EACH ROW "
                         "EXECUTE FUNCTION refuse_once()"));
    rt::Window *form = openForm(rt::WindowParm::fromText(QStringLiteral("008")));
    driver().clickCell(kCities, QStringLiteral("descripcion"), 2);
    // Enter on the last stored city appends row 3. Its number would be 4 at the first save, after
    // the stored 1 and 3.
    driver().pressInGrid(kCities, rt::vk::Enter);
    driver().typeInGrid(kCities, QStringLiteral("Ocho D"));
    driver().pressInGrid(kCities, rt::vk::Tab);
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                  return box.title == QLatin1String("SQL") && box.text.contains(QLatin1String("rechazada una vez"));
              })
            .expectMessage(QStringLiteral("Error de grabacion"),
                           QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
        driver().click(QStringLiteral("cb_1"));
    }
    // The DELETE has to come first, because the other user's INSERT passes through the same
    // trigger and would be refused while the row is there.
    admin(QStringLiteral("DELETE FROM refuse_once; INSERT INTO ciudades_int VALUES ('008', 4, 'Otro usuario')"));
    QPointer<rt::Window> alive(form);
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(cityName(QStringLiteral("008"), 4), QStringLiteral("Otro usuario"));
    // City 4 is now taken, so the second save must read the highest number again and use 5.
    // Keeping the 4 of the failed try would collide with the other user's city.
    EXPECT_EQ(cityName(QStringLiteral("008"), 5), QStringLiteral("Ocho D"));
    admin(QStringLiteral("DROP TABLE refuse_once CASCADE; DROP FUNCTION refuse_once() CASCADE"));
}

// Another user saving the country holds its row longer than the program's lock wait: new cities
// cannot be numbered, so the save stops with one box and stores nothing; the typed city stays,
// another window's pending work stays for its own COMMIT, and the other user's change stands.
TEST_F(CountryFormTest, CitiesThatCannotBeNumberedUnderTheCountrysLockAreNotSaved)
{
    QPointer<rt::Window> form(openForm(rt::WindowParm::fromText(QStringLiteral("008"))));
    driver().clickCell(kCities, QStringLiteral("descripcion"), 2);
    driver().pressInGrid(kCities, rt::vk::Enter);
    driver().typeInGrid(kCities, QStringLiteral("Ocho D"));
    driver().pressInGrid(kCities, rt::vk::Tab);
    // another window's work, not yet committed, on the shared connection
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into zonas (zona, descripcion) values (9901, 'Pendiente')")), 0);
    // The other session changes the country and adds city 4, then holds its transaction open past
    // the form's wait. The lock on the country row is what keeps two users from handing out the
    // same number.
    intl::test::OtherUserSave otherUser(database().name(),
                                        {QStringLiteral("UPDATE paises SET descripcion = 'Octava Ajena' WHERE pais = '008'"),
                                         QStringLiteral("INSERT INTO ciudades_int VALUES ('008', 4, 'Otro usuario')")},
                                        intl::test::OtherUserSave::Commit::AfterTheWait);
    ASSERT_TRUE(otherUser.ok()) << otherUser.error().toStdString();
    {
        DialogScript script;
        // Only this box is scripted; a further one about the failed detail would be an unexpected
        // message.
        script.expectMessage(QStringLiteral("Error de grabacion"), rt::kDataInUseText);
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    WindowDriver::settle();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(item(kCities, 3, QStringLiteral("descripcion")), QStringLiteral("Ocho D"));
    ASSERT_TRUE(otherUser.committed());
    // Joins the country's name and its numbered cities into one string, so a single comparison
    // catches a changed name, a missing city or an extra one.
    const QString cities = QStringLiteral("select (select descripcion from paises where pais = '008') || ': ' || "
                                          "string_agg(ciudad || ' ' || descripcion, ', ' order by ciudad) "
                                          "from ciudades_int where pais = '008'");
    EXPECT_EQ(scalar(cities).toString(), QStringLiteral("Octava Ajena: 1 Ocho A, 3 Ocho C, 4 Otro usuario"));
    // the other window's work is there to commit, and with it nothing of the stopped save
    ASSERT_EQ(m_sqlca->commit(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zonas where zona = 9901")), 1);
    EXPECT_EQ(scalar(cities).toString(), QStringLiteral("Octava Ajena: 1 Ocho A, 3 Ocho C, 4 Otro usuario"));
    // No session may be left holding a transaction open, as its locks would block the next save.
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
    // The pending row was really committed above, so it has to be removed by hand.
    admin(QStringLiteral("DELETE FROM zonas WHERE zona = 9901"));
    // the next try numbers the city after the other user's
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(cityName(QStringLiteral("008"), 5), QStringLiteral("Ocho D"));
}

TEST_F(CountryFormTest, AStoredCityWithoutANameStaysAndNumbersGoPast999)
{
    // City 2 has no name but is a stored row, unlike the empty row the form adds for typing. City
    // 999 is the last number that fits three digits.
    admin(QStringLiteral("INSERT INTO ciudades_int VALUES ('007', 2, NULL), ('007', 999, 'Novecientos')"));
    openForm(rt::WindowParm::fromText(QStringLiteral("007")));
    ASSERT_EQ(grid(kCities)->RowCount(), 3);
    driver().clickCell(kCities, QStringLiteral("descripcion"), 1);   // a named row: Enter adds after it
    driver().pressInGrid(kCities, rt::vk::Enter);
    driver().typeInGrid(kCities, QStringLiteral("Mil"));
    driver().pressInGrid(kCities, rt::vk::Tab);
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    // Counts rows because cityName() would return an empty string for this city whether it was
    // kept or deleted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ciudades_int where pais = '007' and ciudad = 2")), 1);
    // 999 + 1 = 1000: the number grows to four digits instead of wrapping round or stopping at the
    // width of a padded code.
    EXPECT_EQ(cityName(QStringLiteral("007"), 1000), QStringLiteral("Mil"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ciudades_int where pais = '007'")), 4);
}

TEST_F(CountryFormTest, ARefusedCommitShowsTheReasonAndKeepsTheFormOpen)
{
    // Being deferred, the trigger lets every insert of the save succeed and raises its error at
    // COMMIT. The WHEN clause limits it to country 009, so other inserts into paises are not
    // affected.
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'rechazado al confirmar'; END $$;"
                         "CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT ON paises DEFERRABLE INITIALLY DEFERRED "
                         "FOR EACH ROW WHEN (NEW.pais = '009') EXECUTE FUNCTION refuse_at_commit()"));
    rt::Window *form = openForm();
    enter(kMaster, QStringLiteral("pais"), 1, QStringLiteral("9"));
    enter(kMaster, QStringLiteral("descripcion"), 1, QStringLiteral("Novena"));
    addCity(1, QStringLiteral("Uno"));
    QPointer<rt::Window> alive(form);
    {
        DialogScript script;
        // The first box carries the database's reason, matched by a fragment; the form's general
        // message must follow it.
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                  return box.title == QLatin1String("SQL") && box.text.contains(QLatin1String("rechazado al confirmar"));
              })
            .expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        driver().click(QStringLiteral("cb_1"));
    }
    // The trigger goes before the second try, so the same data can now be committed.
    admin(QStringLiteral("DROP TRIGGER refuse_at_commit ON paises; DROP FUNCTION refuse_at_commit()"));
    WindowDriver::settle();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(item(kMaster, 1, QStringLiteral("descripcion")), QStringLiteral("Novena"));
    // The country's insert had succeeded before the commit was refused, so a count of 0 shows that
    // it was rolled back.
    EXPECT_EQ(count(QStringLiteral("select count(*) from paises where pais = '009'")), 0);
    // Saves again without retyping. Country and city must both still be marked as new after the
    // failure, and finding "Uno" under 009 shows that the city was inserted this time.
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(cityName(QStringLiteral("009"), 1), QStringLiteral("Uno"));
}

} // namespace
