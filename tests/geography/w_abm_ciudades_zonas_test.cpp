/*
 * Drives the cities window that the zone form opens from a country row, and checks what reaches
 * ciudades_x_zonas and what the form shows afterwards. SetUp stores zone 1 with two countries and
 * opens the form on it; openCities then clicks the row's button and hands the window to the test's
 * lambda. Checks inside the lambda look at the open window, and those after openCities returns
 * look at the database, the form's ciudades and the row's resto. The cases cover a save, an
 * emptied list, closing without saving, a refused save and a save that meets another user's
 * delete.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "geography/w_abm_zonas_int.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/window_driver.h"
#include "zones_fixture.h"

using intl::test::DialogScript;
using intl::test::OtherUserSave;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_zonas_int");
const QString kCitiesWindow = QStringLiteral("w_abm_ciudades_zonas");

class CitiesOfAZoneTest : public zones_test::ZonesSuite
{
protected:
    void SetUp() override
    {
        ZonesSuite::SetUp();
        // Brasil starts with one of its two cities assigned, and Argentina's city 9 is there to
        // show that work on Brasil neither lists nor touches another country's rows. Both
        // countries are stored with resto 'S', so an 'N' read later is not simply the inserted
        // value.
        admin(QStringLiteral(
            "INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina'), ('BRA', 'Brasil');"
            "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('BRA', 1, 'Recife'), ('BRA', 2, 'Belem');"
            "INSERT INTO zonas_int (zona, descripcion) VALUES (1, 'Norte');"
            "INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('ARG', 1, 'S'), ('BRA', 1, 'S');"
            "INSERT INTO ciudades_x_zonas (zona, pais, ciudad) VALUES (1, 'BRA', '2'), (1, 'ARG', '9');"));
        m_form = WindowDriver::open(kForm, rt::WindowParm::fromNumber(1));
        ASSERT_TRUE(m_form);
    }

    w_abm_zonas_int *form() { return qobject_cast<w_abm_zonas_int *>(rt::WindowRegistry::find(kForm)); }
    // Clicks "Ciu" on a country row and lets `drive` work the cities window.
    void openCities(long row, std::function<void(WindowDriver &, rt::DataGrid *)> drive)
    {
        DialogScript script;
        script.driveResponse(kCitiesWindow, [&](rt::Window *window) {
            WindowDriver cities(window);
            drive(cities, cities.grid(QStringLiteral("dw_1")));
        });
        m_form->clickCell(QStringLiteral("dw_detalles"), QStringLiteral("b_1"), row);
    }
    QString resto(long row)
    {
        return m_form->grid(QStringLiteral("dw_detalles"))->GetItemString(row, QStringLiteral("resto")).toString();
    }
    static QString citiesStored(const char *pais)
    {
        // string_agg gives null when no row matches, which coalesce turns into text. The order by
        // inside it makes the result independent of the order of storing, so cities 2 and 1 read
        // as "1,2".
        return scalar(QStringLiteral("select coalesce(string_agg(ciudad, ',' order by ciudad), '') from ciudades_x_zonas "
                                     "where zona = 1 and pais = ?"),
                      {QString::fromLatin1(pais)})
            .toString();
    }

private:
    std::unique_ptr<WindowDriver> m_form;
};

TEST_F(CitiesOfAZoneTest, LoadsTheZonesCitiesOfThatCountryAndSavesWithoutEmptyRows)
{
    openCities(2, [](WindowDriver &cities, rt::DataGrid *grid) {
        EXPECT_EQ(cities.window()->windowTitle(), QStringLiteral("Ciudades x Zonas"));
        ASSERT_EQ(grid->RowCount(), 1);
        EXPECT_EQ(grid->GetItemString(1, QStringLiteral("ciudad")).toString(), QStringLiteral("2"));
        // shown by name, from the cities of that country only
        EXPECT_EQ(grid->LookUpDisplay(QStringLiteral("ciudad"), 1), QStringLiteral("Belem"));
        ASSERT_NE(grid->GetChild(QStringLiteral("ciudad")), nullptr);
        EXPECT_EQ(grid->GetChild(QStringLiteral("ciudad"))->RowCount(), 2);
        // Enter in the grid appends a row: the loaded row is 1, this one is row 2 and takes city
        // 1, and the next Enter makes row 3.
        cities.pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
        grid->SetItem(2, QStringLiteral("ciudad"), rt::Value(QStringLiteral("1")));
        cities.pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);   // an empty row, never stored
        EXPECT_EQ(grid->RowCount(), 3);
        cities.click(QStringLiteral("cb_2"));
    });
    EXPECT_EQ(citiesStored("BRA"), QStringLiteral("1,2"));
    EXPECT_EQ(citiesStored("ARG"), QStringLiteral("9"));
    // The form receives the number of cities stored, 2, and not the grid's 3 rows with the empty
    // one.
    EXPECT_EQ(form()->ciudades, 2);
    EXPECT_EQ(resto(2), QStringLiteral("N"));
}

TEST_F(CitiesOfAZoneTest, RemovingEveryCityMakesTheWholeCountryBelongAgain)
{
    openCities(2, [](WindowDriver &cities, rt::DataGrid *) {
        // cb_3 takes out the only row, so cb_2 saves an empty grid; that has to delete the stored
        // city, not pass as nothing to do.
        cities.click(QStringLiteral("cb_3"));
        cities.click(QStringLiteral("cb_2"));
    });
    EXPECT_EQ(citiesStored("BRA"), QString());
    EXPECT_EQ(form()->ciudades, 0);
    // With no city left, resto goes to 'S'; in the tests where ciudades ends at 2 or 5 it reads
    // 'N'.
    EXPECT_EQ(resto(2), QStringLiteral("S"));
}

TEST_F(CitiesOfAZoneTest, ClosingFromTheTitleBarStoresNothing)
{
    // 5 matches no count this test could produce, with one city stored, so finding it again
    // afterwards shows that the close left the field alone.
    form()->ciudades = 5;
    openCities(2, [](WindowDriver &cities, rt::DataGrid *grid) {
        // The edit replaces city 2 with city 1 in the grid only; a close that saved would leave
        // "1" in the table.
        grid->SetItem(1, QStringLiteral("ciudad"), rt::Value(QStringLiteral("1")));
        cities.window()->closeWindow();
    });
    EXPECT_EQ(citiesStored("BRA"), QStringLiteral("2"));
    EXPECT_EQ(form()->ciudades, 5);
    EXPECT_EQ(resto(2), QStringLiteral("N"));
}

TEST_F(CitiesOfAZoneTest, ARefusedSaveShowsOnlyItsOwnBoxAndKeepsTheRows)
{
    form()->ciudades = 5;
    openCities(2, [](WindowDriver &cities, rt::DataGrid *grid) {
        cities.pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
        grid->SetItem(2, QStringLiteral("ciudad"), rt::Value(QStringLiteral("2")));   // already assigned
        {
            DialogScript script;   // a second box (the database's own) would fail the test
            script.expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
            cities.click(QStringLiteral("cb_2"));
        }
        // The window stays open after the refusal with the loaded row and the typed one, so the
        // test must close it itself for openCities to return.
        EXPECT_EQ(grid->RowCount(), 2);
        cities.window()->closeWindow();
    });
    // A single "2" shows that the refused save neither added the duplicate nor lost the row stored
    // before it.
    EXPECT_EQ(citiesStored("BRA"), QStringLiteral("2"));
    EXPECT_EQ(form()->ciudades, 5);
}

// Another user deletes the zone from the browse, holding its row, while the clerk saves its
// cities: the save waits, finds the zone gone and stores nothing under it.
TEST_F(CitiesOfAZoneTest, ASaveWaitingForTheZonesDeleteStoresNothing)
{
    openCities(2, [this](WindowDriver &cities, rt::DataGrid *grid) {
        cities.pressInGrid(QStringLiteral("dw_1"), rt::vk::Enter);
        grid->SetItem(2, QStringLiteral("ciudad"), rt::Value(QStringLiteral("1")));
        // The deletion has run its statements but not committed when cb_2 is clicked. Its first
        // statement locks the zone's row, which is what the save waits on; the commit during that
        // wait lets the save go on and find no zone.
        OtherUserSave deletion(database().name(),
                               {QStringLiteral("select zona from zonas_int where zona = 1 for update"),
                                QStringLiteral("delete from ciudades_x_zonas where zona = 1"),
                                QStringLiteral("delete from paises_x_zonas where zona = 1"),
                                QStringLiteral("delete from zonas_int where zona = 1")},
                               OtherUserSave::Commit::DuringTheWait);
        ASSERT_TRUE(deletion.ok()) << deletion.error().toStdString();
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Error de grabacion"),
                                 QStringLiteral("Otro usuario borró esta zona mientras estaba abierta; no se grabó nada."));
            cities.click(QStringLiteral("cb_2"));
        }
        EXPECT_TRUE(deletion.committed());
        EXPECT_EQ(grid->RowCount(), 2);   // what was typed stays on screen
        cities.window()->closeWindow();
    });
    // The deletion removed both stored cities, Brasil's 2 and Argentina's 9, so a count above 0
    // could only come from the clerk's save putting rows under a zone that is gone.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ciudades_x_zonas where zona = 1")).toInt(), 0);
    // The connection runs with auto-commit off, so a save that stores nothing still has to end its
    // transaction, or its locks would stay held.
    EXPECT_FALSE(transactionOpen());
}

} // namespace
