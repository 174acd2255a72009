/*
 * Drives the import rate form with simulated typing and clicks, then compares what the database
 * holds for a zone with what the grids show. The fixture hands the suite the SQL for zones 3 and
 * 4, enterZoneSix() types a complete new zone, and zoneRows() folds a zone's rows from four tables
 * into one string, so a single comparison covers the whole zone. In these tests cb_1 saves and
 * cb_2 deletes. Boxes are scripted before the click that raises them, because they open while the
 * click is being handled.
 */
#include <gtest/gtest.h>

#include "rate_form_suite.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;

namespace {

const QString kForm = QStringLiteral("w_abm_tarifas_importacion");

class ImportRateFormTest : public rates_test::RateFormSuite
{
protected:
    // CASCADE also empties the tables that refer to countries and cities, so the seed starts from
    // known master data. Zone 3 gets two prices with the heavier weight first, and zone 4 gets one
    // of everything, so a test on one zone can use the other as a control.
    ImportRateFormTest()
        : RateFormSuite(kForm, QStringLiteral(
            "TRUNCATE paises, ciudades_int CASCADE;"
            "INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina'), ('BRA', 'Brasil');"
            "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('ARG', 1, 'Buenos Aires'), "
            "('BRA', 4, 'Recife');"
            "INSERT INTO zonas_importacion VALUES (3, 'Mercosur'), (4, 'Resto');"
            "INSERT INTO origen_pais_importacion VALUES (3, 'ARG', 'S'), (4, 'BRA', 'N');"
            "INSERT INTO origen_ciudad_importacion VALUES (3, 'ARG', 1), (4, 'BRA', 4);"
            "INSERT INTO tarifas_importacion VALUES (3, 1, 12), (3, 0.5, 8), (4, 0.5, 9);"))
    {
    }

    // Each part is its own subquery, so detail rows show up even when the zone's own row is gone.
    // string_agg gives null over no rows and concat_ws skips nulls, so a zone absent from all four
    // tables reads as an empty string with no separators. Seeded zone 4 reads "Resto | BRA:N |
    // BRA:4 | 0.500:9.00".
    static QString zoneRows(int zone)
    {
        // A single arg() call fills all four places, since it replaces every occurrence of %1.
        return scalar(QStringLiteral(
                          "select concat_ws(' | ', "
                          "(select string_agg(descripcion, ',') from zonas_importacion where zona = %1), "
                          "(select string_agg(pais || ':' || coalesce(todas, '-'), ',' order by pais) "
                          "from origen_pais_importacion where zona = %1), "
                          "(select string_agg(pais || ':' || ciudad, ',' order by pais, ciudad) "
                          "from origen_ciudad_importacion where zona = %1), "
                          "(select string_agg(peso || ':' || precio, ',' order by peso) "
                          "from tarifas_importacion where zona = %1))")
                          .arg(zone))
            .toString();
    }
    // A new zone 6: Brazil as a whole, Buenos Aires, and prices at 0,5 and 1 kg, leaving the
    // empty rows that Enter adds.
    void enterZoneSix()
    {
        // Zone 6 is not in the seed, so everything typed from here on has to be inserted by the
        // save.
        typeZone(QStringLiteral("6"));
        typeCell(kZone, "descripcion", 1, QStringLiteral("Sur"));
        typeCell(kCountries, "origen_pais_importacion_pais", 1, QStringLiteral("BRA"));
        // This click marks the whole country; a successful save stores it as 'S', read back as
        // "BRA:S".
        driver().clickCell(kCountries, QStringLiteral("origen_pais_importacion_todas"), 1);
        driver().pressInGrid(kCountries, rt::vk::Enter);
        typeCell(kCities, "origen_ciudad_importacion_pais", 1, QStringLiteral("ARG"));
        typeCell(kCities, "origen_ciudad_importacion_ciudad", 1, QStringLiteral("1"));
        driver().pressInGrid(kCities, rt::vk::Enter);
        // Numbers are typed with a decimal comma, while zoneRows() reads them back from the
        // database with a point: 0,500 here becomes 0.500 there.
        typeCell(kPrices, "peso", 1, QStringLiteral("0,500"));
        typeCell(kPrices, "precio", 1, QStringLiteral("7,00"));
        driver().pressInGrid(kPrices, rt::vk::Enter);
        typeCell(kPrices, "peso", 2, QStringLiteral("1,000"));
        typeCell(kPrices, "precio", 2, QStringLiteral("11,00"));
        driver().pressInGrid(kPrices, rt::vk::Enter);
    }
};

TEST_F(ImportRateFormTest, LoadsAZoneWithItsNamesAndPricesByWeight)
{
    typeZone(QStringLiteral("3"));
    EXPECT_EQ(grid(kZone)->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Mercosur"));
    ASSERT_EQ(grid(kCountries)->RowCount(), 1);
    EXPECT_EQ(grid(kCountries)->GetItemString(1, QStringLiteral("paises_descripcion")).toString(),
              QStringLiteral("Argentina"));
    EXPECT_EQ(grid(kCities)->GetItemString(1, QStringLiteral("ciudades_int_descripcion")).toString(),
              QStringLiteral("Buenos Aires"));
    ASSERT_EQ(grid(kPrices)->RowCount(), 2);
    // The seed inserts 1 kg at 12 before 0.5 kg at 8, so finding 8 in row 1 shows that the grid
    // orders prices by weight and not by insertion.
    EXPECT_EQ(grid(kPrices)->GetItemDecimal(1, QStringLiteral("precio")).toDecimal(), rt::Decimal(8));
}

TEST_F(ImportRateFormTest, SavesANewZoneWithoutItsEmptyRowsAndStartsAfresh)
{
    enterZoneSix();
    driver().click(QStringLiteral("cb_1"));
    // The last Enter in each detail grid left an empty row below the typed ones. One country, one
    // city and two prices in this string mean none of those empty rows was stored.
    EXPECT_EQ(zoneRows(6), QStringLiteral("Sur | BRA:S | ARG:1 | 0.500:7.00,1.000:11.00"));
    // A null zone number in row 1 means the form went back to a blank zone after the save and no
    // longer holds zone 6.
    EXPECT_TRUE(grid(kZone)->GetItem(1, QStringLiteral("zona")).isNull());
    EXPECT_FALSE(transactionOpen());
}

TEST_F(ImportRateFormTest, ARefusedCityRowLeavesTheDatabaseAsItWasAndEveryChangeOnScreen)
{
    // The trigger refuses any city row, so the save fails on one detail table while the zone,
    // country and price rows are acceptable in themselves. That makes a partly stored zone visible
    // if the save is not a single transaction.
    admin(QStringLiteral(
        "CREATE FUNCTION rechaza_ciudad() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'ciudad rechazada'; END $$;"
        "CREATE TRIGGER rechaza_ciudad BEFORE INSERT ON origen_ciudad_importacion "
        "FOR EACH ROW EXECUTE FUNCTION rechaza_ciudad();"));
    enterZoneSix();
    {
        DialogScript script;
        // Two boxes are expected for one failure: first the database's own message, matched by a
        // fragment because the full text may carry more, then the form's general one.
        script.expectMessageWhere(QStringLiteral("the database's text"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("ciudad rechazada"));
        });
        script.expectMessage(QStringLiteral("Error de grabacion"),
                             QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
        driver().click(QStringLiteral("cb_1"));
    }
    // An empty string covers all four tables, so the zone, country and price rows did not outlive
    // the refused city either.
    EXPECT_EQ(zoneRows(6), QString());
    EXPECT_FALSE(transactionOpen());
    // The counts include the empty row added by the last Enter: one typed city plus one gives 2,
    // and two typed prices plus one give 3. A failed save must not strip those rows from the
    // screen.
    EXPECT_EQ(grid(kCities)->RowCount(), 2);
    EXPECT_EQ(grid(kPrices)->RowCount(), 3);
    EXPECT_EQ(grid(kZone)->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Sur"));
}

TEST_F(ImportRateFormTest, APriceAnotherUserChangedMeanwhileIsToldWithTheOneBoxThatOffersToReadTheZoneAgain)
{
    typeZone(QStringLiteral("3"));
    // The form has loaded 8 for 0.5 kg when the other user stores 8.50, and 7,50 is the price
    // typed over the outdated value.
    expectAnotherUsersPriceToldOnce(QStringLiteral("UPDATE tarifas_importacion SET precio = 8.50 WHERE zona = 3 AND peso = 0.5"),
                                    QStringLiteral("7,50"), rt::Decimal("7.5"), rt::Decimal("8.5"));
    // The stored price is still the other user's 8.50, so the refused save did not overwrite it
    // with 7.50.
    EXPECT_EQ(zoneRows(3), QStringLiteral("Mercosur | ARG:S | ARG:1 | 0.500:8.50,1.000:12.00"));
    // typed again over what is stored now, the price is saved
    typeCell(kPrices, "precio", 1, QStringLiteral("7,50"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(zoneRows(3), QStringLiteral("Mercosur | ARG:S | ARG:1 | 0.500:7.50,1.000:12.00"));
}

TEST_F(ImportRateFormTest, DeletesAZoneWithAllItsDetailRows)
{
    typeZone(QStringLiteral("3"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        driver().click(QStringLiteral("cb_2"));
    }
    EXPECT_EQ(zoneRows(3), QString());
    // Zone 4 has rows in the same four tables, so finding it unchanged shows that each delete was
    // limited to the chosen zone.
    EXPECT_EQ(zoneRows(4), QStringLiteral("Resto | BRA:N | BRA:4 | 0.500:9.00"));
    EXPECT_FALSE(transactionOpen());
}

TEST_F(ImportRateFormTest, ASaveOfAZoneAnotherUserDeletedStoresNothingAndSaysSo)
{
    typeZone(QStringLiteral("4"));
    // This runs after the form has loaded zone 4, so the grids go on showing rows that are no
    // longer in the database.
    admin(QStringLiteral("DELETE FROM origen_ciudad_importacion WHERE zona = 4;"
                         "DELETE FROM origen_pais_importacion WHERE zona = 4;"
                         "DELETE FROM tarifas_importacion WHERE zona = 4;"
                         "DELETE FROM zonas_importacion WHERE zona = 4"));
    // Zone 4 has one price, so Enter adds row 2, and the save then has a new row to insert under a
    // zone that no longer exists.
    driver().pressInGrid(kPrices, rt::vk::Enter);
    typeCell(kPrices, "peso", 2, QStringLiteral("1,000"));
    typeCell(kPrices, "precio", 2, QStringLiteral("13,00"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"),
                             QStringLiteral("Otro usuario borró esta zona mientras estaba abierta; no se grabó nada."));
        driver().click(QStringLiteral("cb_1"));
    }
    // The new price would appear here as "1.000:13.00" if it had been stored without its zone,
    // because zoneRows() reads the price table on its own.
    EXPECT_EQ(zoneRows(4), QString());
    EXPECT_FALSE(transactionOpen());
}

TEST_F(ImportRateFormTest, BadWeightsAndPricesAreRefusedWithoutSavingHalfAZone)
{
    typeZone(QStringLiteral("6"));
    typeCell(kCountries, "origen_pais_importacion_pais", 1, QStringLiteral("BRA"));
    typeCell(kPrices, "peso", 1, QStringLiteral("abc"));
    typeCell(kPrices, "precio", 1, QStringLiteral("xyz"));
    // Text that is not a number leaves the cell null instead of turning into zero, which would
    // look like a real weight or price.
    EXPECT_TRUE(grid(kPrices)->GetItem(1, QStringLiteral("peso")).isNull());
    EXPECT_TRUE(grid(kPrices)->GetItem(1, QStringLiteral("precio")).isNull());
    // the same weight twice: the database refuses the second, and nothing of the zone is kept
    typeCell(kPrices, "peso", 1, QStringLiteral("0,500"));
    typeCell(kPrices, "precio", 1, QStringLiteral("7,00"));
    driver().pressInGrid(kPrices, rt::vk::Enter);
    typeCell(kPrices, "peso", 2, QStringLiteral("0,500"));
    typeCell(kPrices, "precio", 2, QStringLiteral("8,00"));
    {
        DialogScript script;
        // Only the title is checked, since the wording for a repeated weight comes from the
        // database itself.
        script.expectMessageWhere(QStringLiteral("the database's text"),
                                  [](const rt::MessageBoxRequest &box) { return box.title == QStringLiteral("SQL"); });
        script.expectMessage(QStringLiteral("Error de grabacion"),
                             QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
        driver().click(QStringLiteral("cb_1"));
    }
    // The country row and the first price were valid, so an empty result shows that they were
    // undone together with the repeated weight.
    EXPECT_EQ(zoneRows(6), QString());
}

} // namespace
