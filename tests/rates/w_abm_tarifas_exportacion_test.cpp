/*
 * Drives the export rate form with typed keys, list picks and button clicks, then checks both what
 * its grids show and what the database holds. The fixture seeds zones 7 and 8 through its base
 * suite, and its helpers fill in a zone and flatten the stored rows into one line of text that can
 * be compared whole. A typical test types a zone number, which makes the form read that zone,
 * edits rows, queues the expected boxes in a DialogScript and presses cb_1 to save. Changes by
 * other users arrive through admin() or a second session, so a test can set the form's copy of a
 * zone against what is stored.
 */
#include <gtest/gtest.h>

#include "rates/rate_reading.h"
#include "rate_form_suite.h"
#include "runtime/sql/sqlfailure.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/server_sessions.h"

using intl::test::DialogScript;

namespace {

const QString kForm = QStringLiteral("w_abm_tarifas_exportacion");
const QString kExcess = QStringLiteral("dw_detalles4");
// Ends in a space that belongs to the expected text; keep it when editing.
const QString kDetailError = QStringLiteral("La aplicación ha encontrado un error al grabar el detalle ");

class ExportRateFormTest : public rates_test::RateFormSuite
{
protected:
    // The seed is chosen so that a wrong result shows. ARG has two cities, USA only Miami and URY
    // none, so a city list of one row tells which country it was filtered by. City number 1 exists
    // in both ARG and USA. Zone 8 is there to prove that work on zone 7 leaves its neighbour
    // alone. The inserts without column names depend on the column order of the tables.
    ExportRateFormTest()
        : RateFormSuite(kForm, QStringLiteral(
            "TRUNCATE paises, ciudades_int CASCADE;"
            "INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina'), ('URY', 'Uruguay'), "
            "('USA', 'Estados Unidos');"
            "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('ARG', 1, 'Buenos Aires'), "
            "('ARG', 2, 'Cordoba'), ('USA', 1, 'Miami');"
            "INSERT INTO tipo_envio_int (tipo, descripcion, sigla) VALUES (1, 'Documentos', 'DOC'), "
            "(2, 'Paquetes', 'PAQ');"
            // zone 7 with one row in each detail table; zone 8 beside it
            "INSERT INTO zonas_exportacion VALUES (7, 'Europa'), (8, 'Asia');"
            "INSERT INTO destinos_pais_exportacion VALUES ('URY', 'S', 7), ('USA', 'S', 8);"
            "INSERT INTO destinos_ciudad_exportacion VALUES ('ARG', 1, 7), ('USA', 1, 8);"
            "INSERT INTO tarifas_exportacion VALUES (7, 2, 0.5, 30), (7, 2, 1, 40), (8, 2, 0.5, 50);"
            "INSERT INTO excedentes_exportacion VALUES (7, 2, 8, 0.5), (8, 2, 9, 1);"))
    {
    }

    // A price row as the user enters it: type, weight and price.
    void enterPrice(long row, const QString &peso, const QString &precio)
    {
        // The row must already be in the grid, since nothing here adds it. PAQ is type 2 in the
        // seed, which is why the stored prices read back as "2:weight:price".
        pickCell(kPrices, "tipo", row, QStringLiteral("PAQ"));
        typeCell(kPrices, "peso", row, peso);
        typeCell(kPrices, "precio", row, precio);
    }
    // A null result becomes an empty string, so a query that finds nothing can be compared with
    // QString().
    static QString rows(const QString &sql) { return scalar(sql).toString(); }
    // Every rate row of a zone, table by table, as the database holds them.
    static QString zoneRows(int zone)
    {
        // string_agg gives null when a table has no row for the zone, and concat_ws leaves nulls
        // out together with their separator. A deleted zone therefore reads as an empty string,
        // and one with only a country as "Europa | ARG:-". The coalesce keeps a country whose
        // "todas" is null, which would otherwise drop out of the list. The excess part has no
        // order by, so its text is predictable only while a zone has a single excess row.
        return rows(QStringLiteral(
                        "select concat_ws(' | ', "
                        "(select string_agg(descripcion, ',') from zonas_exportacion where zona = %1), "
                        "(select string_agg(pais || ':' || coalesce(todas, '-'), ',' order by pais) "
                        "from destinos_pais_exportacion where zona = %1), "
                        "(select string_agg(pais || ':' || ciudad, ',' order by pais, ciudad) "
                        "from destinos_ciudad_exportacion where zona = %1), "
                        "(select string_agg(tipo || ':' || peso || ':' || precio, ',' order by tipo, peso) "
                        "from tarifas_exportacion where zona = %1), "
                        "(select string_agg(tipo || ':' || adicional || ':' || frecuencia, ',') "
                        "from excedentes_exportacion where zona = %1))")
                        .arg(zone));
    }
    // Fills a new zone 5: two countries (the first whole), a city of the first, prices at 0,5
    // and 1 kg and an excess step, leaving the empty rows that Enter and "+" add.
    void enterZoneFive()
    {
        // The number goes in first because typing it makes the form read that zone; details
        // entered earlier would not survive the read.
        typeZone(QStringLiteral("5"));
        typeCell(kZone, "descripcion", 1, QStringLiteral("Sudamerica"));
        pickCell(kCountries, "destinos_pais_exportacion_pais", 1, QStringLiteral("ARG"));
        // This click stores the 'S' seen in "ARG:S". URY gets no click, so its column stays null
        // and reads back as "URY:-".
        driver().clickCell(kCountries, QStringLiteral("destinos_pais_exportacion_todas"), 1);
        driver().pressInGrid(kCountries, rt::vk::Enter);
        pickCell(kCountries, "destinos_pais_exportacion_pais", 2, QStringLiteral("URY"));
        driver().pressInGrid(kCountries, rt::vk::Enter);   // an empty third row, never written
        // The country has to come before the city: choosing it clears the city cell and refills
        // the list from which Cordoba is picked.
        pickCell(kCities, "destinos_ciudad_exportacion_pais", 1, QStringLiteral("ARG"));
        pickCell(kCities, "destinos_ciudad_exportacion_ciudad", 1, QStringLiteral("Cordoba"));
        enterPrice(1, QStringLiteral("0,50"), QStringLiteral("10,00"));
        driver().click(QStringLiteral("cb_11"));
        enterPrice(2, QStringLiteral("1,00"), QStringLiteral("15,00"));
        driver().click(QStringLiteral("cb_11"));   // an empty third price row, never written
        pickCell(kExcess, "tipo", 1, QStringLiteral("PAQ"));
        typeCell(kExcess, "adicional", 1, QStringLiteral("5,00"));
        typeCell(kExcess, "frecuencia", 1, QStringLiteral("0,50"));
    }
};

TEST_F(ExportRateFormTest, OpensOnAnEmptyZoneWithOneEmptyRowPerGridAndTheCitiesOfUsa)
{
    for (const QString &name : {kZone, kCountries, kCities, kPrices, kExcess})
        EXPECT_EQ(grid(name)->RowCount(), 1) << name.toStdString();
    EXPECT_FALSE(driver().control(QStringLiteral("cb_3"))->isVisible());
    // The child is the list behind the city cell, a store of its own and not the rows of the city
    // grid.
    rt::DataStore *cities = grid(kCities)->GetChild(QStringLiteral("destinos_ciudad_exportacion_ciudad"));
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->RowCount(), 1);
    EXPECT_EQ(cities->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Miami"));
}

TEST_F(ExportRateFormTest, ATypedZoneThatCannotBeAZoneNumberIsRefusedAndTheZoneShownStays)
{
    // A stored zone is loaded first so that there is something to keep: after each refusal both
    // its number and its description must still be there.
    typeZone(QStringLiteral("7"));
    // A fraction, zero and a negative number: one value for each way of missing a whole number
    // from 1 upwards.
    for (const char *typed : {"2,5", "0", "-1"}) {
        SCOPED_TRACE(typed);
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"),
                             QStringLiteral("El número de zona debe ser un número entero entre 1 y 9999999999."));
        typeZone(QString::fromLatin1(typed));
        script.verify();
        EXPECT_EQ(grid(kZone)->GetItemDecimal(1, QStringLiteral("zona")).toDecimal(), rt::Decimal(7));
        EXPECT_EQ(grid(kZone)->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Europa"));
        // Leaves the refused entry before the next value is typed, so each pass starts from zone 7
        // again.
        driver().pressInGrid(kZone, rt::vk::Escape);
    }
}

TEST_F(ExportRateFormTest, SavesANewZoneWithAllItsRowsInOneTransactionAndReadsThemBack)
{
    enterZoneFive();
    driver().click(QStringLiteral("cb_1"));

    // Weights and frequencies come back with three decimals and prices with two. The empty third
    // rows of countries and prices are absent, so only filled rows were written.
    EXPECT_EQ(zoneRows(5), QStringLiteral("Sudamerica | ARG:S,URY:- | ARG:2 | 2:0.500:10.00,2:1.000:15.00 | 2:5.00:0.500"));
    EXPECT_EQ(grid(kZone)->GetItem(1, QStringLiteral("zona")).isNull(), true);   // a new zone again

    typeZone(QStringLiteral("5"));
    EXPECT_EQ(grid(kZone)->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Sudamerica"));
    EXPECT_EQ(grid(kCountries)->RowCount(), 2);
    EXPECT_EQ(grid(kCities)->RowCount(), 1);
    // Asserted, not just expected, because the next check reads row 2.
    ASSERT_EQ(grid(kPrices)->RowCount(), 2);
    EXPECT_EQ(grid(kPrices)->GetItemDecimal(2, QStringLiteral("precio")).toDecimal(), rt::Decimal(15));
    EXPECT_EQ(grid(kExcess)->RowCount(), 1);

    // what the waybill pricing reads from it: 1.2 kg is priced beyond the table's 1 kg
    const rate_reading::Reading zone =
        rate_reading::zoneOf(*m_sqlca, rate_reading::Direction::Export, QStringLiteral("ARG"), 2);
    ASSERT_TRUE(zone.found());
    EXPECT_EQ(zone.value.toLong(), 5);
    // 1.2 kg rounds up to 1.5 kg, beyond the last stored weight of 1 kg, so the tariff lookup must
    // ask for the excess step.
    const rt::Decimal peso = rate_reading::roundUpToHalfKilogram(rt::Decimal("1.2"));
    ASSERT_TRUE(rate_reading::needsExcessStep(
        rate_reading::tariffPrice(*m_sqlca, rate_reading::Direction::Export, 5, 2, peso)));
    // 20 equals the 15 of the 1 kg row plus one step of 5 for the remaining 0.5 kg.
    EXPECT_EQ(rate_reading::excessPrice(rate_reading::excessStep(*m_sqlca, 5, 2), peso).toDecimal(), rt::Decimal(20));
}

TEST_F(ExportRateFormTest, ARefusedPriceRowLeavesTheDatabaseAsItWasAndEveryChangeOnScreen)
{
    // The trigger refuses only a price of 15, which is the second price row. The row at 10 passes
    // it, so the save fails on one row among good ones and has to be undone as a whole.
    admin(QStringLiteral(
        "CREATE FUNCTION rechaza_precio() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.precio = 15 THEN RAISE EXCEPTION 'precio rechazado'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER rechaza_precio BEFORE INSERT OR UPDATE ON tarifas_exportacion "
        "FOR EACH ROW EXECUTE FUNCTION rechaza_precio();"));
    enterZoneFive();
    {
        DialogScript script;
        // Matched by a part of the text because the database may put words of its own around the
        // exception's.
        script.expectMessageWhere(QStringLiteral("the database's text"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("precio rechazado"));
        });
        script.expectMessage(QStringLiteral("Error de grabacion"), kDetailError);
        driver().click(QStringLiteral("cb_1"));
    }
    EXPECT_EQ(zoneRows(5), QString());
    // A transaction left open after the failure would keep its locks and let a later commit on
    // this connection store half a zone.
    EXPECT_FALSE(transactionOpen());
    EXPECT_EQ(grid(kZone)->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Sudamerica"));
    // Two countries and the empty row that Enter added: the failed save neither reloads nor tidies
    // the grids.
    EXPECT_EQ(grid(kCountries)->RowCount(), 3);
    EXPECT_EQ(grid(kPrices)->RowCount(), 3);
    EXPECT_EQ(grid(kExcess)->GetItemDecimal(1, QStringLiteral("adicional")).toDecimal(), rt::Decimal(5));

    // the user corrects the price: everything goes in with the second Aceptar
    typeCell(kPrices, "precio", 2, QStringLiteral("16,00"));
    driver().click(QStringLiteral("cb_1"));
    // Finding the zone, countries, city and excess here, though only a price was retyped, shows
    // that the failed save left those rows still marked as unsaved.
    EXPECT_EQ(zoneRows(5), QStringLiteral("Sudamerica | ARG:S,URY:- | ARG:2 | 2:0.500:10.00,2:1.000:16.00 | 2:5.00:0.500"));
}

TEST_F(ExportRateFormTest, APriceAnotherUserChangedMeanwhileIsToldWithTheOneBoxThatOffersToReadTheZoneAgain)
{
    typeZone(QStringLiteral("7"));
    // The form loaded this price as 30. The other user stores 35 while 32 is typed here, so the
    // value read and the value stored no longer agree when the save runs.
    expectAnotherUsersPriceToldOnce(
        QStringLiteral("UPDATE tarifas_exportacion SET precio = 35 WHERE zona = 7 AND tipo = 2 AND peso = 0.5"),
        QStringLiteral("32,00"), rt::Decimal(32), rt::Decimal(35));
    EXPECT_EQ(zoneRows(7), QStringLiteral("Europa | URY:S | ARG:1 | 2:0.500:35.00,2:1.000:40.00 | 2:8.00:0.500"));
    // typed again over what is stored now, the price is saved
    typeCell(kPrices, "precio", 1, QStringLiteral("32,00"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(zoneRows(7), QStringLiteral("Europa | URY:S | ARG:1 | 2:0.500:32.00,2:1.000:40.00 | 2:8.00:0.500"));
}

TEST_F(ExportRateFormTest, LoadsAZoneAndDeletesItWithAllItsDetailRows)
{
    typeZone(QStringLiteral("7"));
    EXPECT_EQ(grid(kZone)->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Europa"));
    EXPECT_EQ(grid(kPrices)->RowCount(), 2);
    {
        DialogScript script;
        // The 1 is the answer given to the question, and the deletion goes ahead on it.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        driver().click(QStringLiteral("cb_2"));
    }
    EXPECT_EQ(zoneRows(7), QString());
    // Zone 8 has rows in the same five tables, so a delete that missed its zone condition would
    // show here.
    EXPECT_EQ(zoneRows(8), QStringLiteral("Asia | USA:S | USA:1 | 2:0.500:50.00 | 2:9.00:1.000"));
}

TEST_F(ExportRateFormTest, ASaveOfAZoneAnotherUserDeletedStoresNothingAndSaysSo)
{
    typeZone(QStringLiteral("7"));
    // Detail rows go before the zone row, so that no detail is left pointing at a zone already
    // gone.
    admin(QStringLiteral("DELETE FROM destinos_ciudad_exportacion WHERE zona = 7;"
                         "DELETE FROM destinos_pais_exportacion WHERE zona = 7;"
                         "DELETE FROM tarifas_exportacion WHERE zona = 7;"
                         "DELETE FROM excedentes_exportacion WHERE zona = 7;"
                         "DELETE FROM zonas_exportacion WHERE zona = 7"));
    // The city and the price are added as new rows, for which the form has no stored original to
    // compare. Only a look at the zone itself can tell that it was deleted.
    driver().click(QStringLiteral("cb_10"));
    pickCell(kCities, "destinos_ciudad_exportacion_pais", 2, QStringLiteral("ARG"));
    pickCell(kCities, "destinos_ciudad_exportacion_ciudad", 2, QStringLiteral("Cordoba"));
    driver().click(QStringLiteral("cb_11"));
    enterPrice(3, QStringLiteral("2,00"), QStringLiteral("60,00"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"),
                             QStringLiteral("Otro usuario borró esta zona mientras estaba abierta; no se grabó nada."));
        driver().click(QStringLiteral("cb_1"));
    }
    EXPECT_EQ(zoneRows(7), QString());
    EXPECT_FALSE(transactionOpen());
    EXPECT_EQ(grid(kCities)->RowCount(), 2);   // what was typed stays on screen
}

// Another user's save holds the zone's row longer than the program's lock wait: this save stops
// with one box and stores nothing, the typed rows stay, another window's pending work stays for
// its own COMMIT, and the other user's change stands once committed.
TEST_F(ExportRateFormTest, ASaveThatCannotLockItsZoneStopsAndStoresNothing)
{
    typeZone(QStringLiteral("7"));
    driver().click(QStringLiteral("cb_10"));
    pickCell(kCities, "destinos_ciudad_exportacion_pais", 2, QStringLiteral("ARG"));
    pickCell(kCities, "destinos_ciudad_exportacion_ciudad", 2, QStringLiteral("Cordoba"));
    driver().click(QStringLiteral("cb_11"));
    enterPrice(3, QStringLiteral("2,00"), QStringLiteral("60,00"));
    // another window's work, not yet committed, on the shared connection
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into zonas (zona, descripcion) values (9901, 'Pendiente')")), 0);
    // Runs in a session of its own and commits only after the form's lock wait has run out, so the
    // save cannot get the zone's row in time.
    intl::test::OtherUserSave otherUser(
        database().name(), {QStringLiteral("UPDATE zonas_exportacion SET descripcion = 'Europa Ajena' WHERE zona = 7")},
        intl::test::OtherUserSave::Commit::AfterTheWait);
    ASSERT_TRUE(otherUser.ok()) << otherUser.error().toStdString();
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"), rt::kDataInUseText);
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    EXPECT_EQ(grid(kCities)->RowCount(), 2);   // what was typed stays on screen
    EXPECT_EQ(grid(kPrices)->RowCount(), 3);
    ASSERT_TRUE(otherUser.committed());
    // Only the description differs from the seed: the city and the 2 kg price typed above are
    // absent.
    const QString afterOther = QStringLiteral("Europa Ajena | URY:S | ARG:1 | 2:0.500:30.00,2:1.000:40.00 | 2:8.00:0.500");
    EXPECT_EQ(zoneRows(7), afterOther);
    // the other window's work is there to commit, and with it nothing of the stopped save
    ASSERT_EQ(m_sqlca->commit(), 0);
    // The pending insert shares the connection with the stopped save, so a rollback of the whole
    // transaction would have lost it and the count would be 0.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from zonas where zona = 9901")), QStringLiteral("1"));
    EXPECT_EQ(zoneRows(7), afterOther);
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
    // The row was committed above, so it has to be deleted explicitly.
    admin(QStringLiteral("DELETE FROM zonas WHERE zona = 9901"));
}

TEST_F(ExportRateFormTest, RowButtonsAndEnterAddAndRemoveRowsOnlyInTheirOwnGrid)
{
    typeZone(QStringLiteral("7"));
    const struct
    {
        const char *add;
        const char *remove;
        QString grid;
        // The number of rows zone 7 loads into that grid, from which the expected counts are
        // worked out.
        long rows;
    } cases[] = {{"cb_9", "cb_6", kCountries, 1}, {"cb_10", "cb_7", kCities, 1}, {"cb_11", "cb_12", kPrices, 2},
                 {"cb_13", "cb_8", kExcess, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.add);
        driver().click(QString::fromLatin1(c.add));
        EXPECT_EQ(grid(c.grid)->RowCount(), c.rows + 1);
        driver().pressInGrid(c.grid, rt::vk::Enter);
        EXPECT_EQ(grid(c.grid)->RowCount(), c.rows + 2);
        // For prices, 2 loaded rows become 3 with the button and 4 with Enter; five clicks then
        // try to remove one more than there are, and one row must remain.
        for (long n = 0; n < c.rows + 3; ++n)   // one more than it holds
            driver().click(QString::fromLatin1(c.remove));
        EXPECT_EQ(grid(c.grid)->RowCount(), 1);   // never left without a row
    }
    EXPECT_EQ(grid(kZone)->RowCount(), 1);
    // the removed rows leave the tables only with the save
    EXPECT_EQ(zoneRows(7), QStringLiteral("Europa | URY:S | ARG:1 | 2:0.500:30.00,2:1.000:40.00 | 2:8.00:0.500"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabación"),
                             QStringLiteral("Debe existir un país en la primera línea del país asociado a la tarifa."));
        driver().click(QStringLiteral("cb_1"));
    }
    pickCell(kCountries, "destinos_pais_exportacion_pais", 1, QStringLiteral("ARG"));
    driver().click(QStringLiteral("cb_1"));
    // Only the country picked last is left. The removed prices, city and excess row are now gone
    // from their tables, and concat_ws closes the gaps they leave.
    EXPECT_EQ(zoneRows(7), QStringLiteral("Europa | ARG:-"));
}

TEST_F(ExportRateFormTest, ChoosingACountryInACityRowClearsItsCityAndListsThatCountrysCities)
{
    typeZone(QStringLiteral("7"));
    pickCell(kCities, "destinos_ciudad_exportacion_pais", 1, QStringLiteral("USA"));
    // The row held city 1 of ARG, Buenos Aires. City 1 also exists in USA, so a number left in
    // place would silently turn into Miami.
    EXPECT_TRUE(grid(kCities)->GetItem(1, QStringLiteral("destinos_ciudad_exportacion_ciudad")).isNull());
    rt::DataStore *cities = grid(kCities)->GetChild(QStringLiteral("destinos_ciudad_exportacion_ciudad"));
    ASSERT_EQ(cities->RowCount(), 1);
    EXPECT_EQ(cities->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Miami"));
}

TEST_F(ExportRateFormTest, AFailedReadEmptiesTheDetailGridsSoNothingOfTheZoneBeforeIsSavedUnderTheNext)
{
    typeZone(QStringLiteral("7"));
    // Makes sure there are two old price rows to clear; without them the later count of one would
    // prove nothing.
    ASSERT_EQ(grid(kPrices)->RowCount(), 2);
    // With the table renamed, the read of the countries fails while the zone's own table stays
    // readable.
    admin(QStringLiteral("ALTER TABLE destinos_pais_exportacion RENAME TO destinos_pais_oculta"));
    {
        DialogScript script;
        for (int pass = 0; pass < 2; ++pass) {   // the inherited read, then the form's own
            script.expectMessageWhere(QStringLiteral("the database's text"),
                                      [](const rt::MessageBoxRequest &box) { return box.title == QStringLiteral("SQL"); });
            script.expectMessage(QStringLiteral("Atencion"),
                                 QStringLiteral("Se ha producido un error durante la lectura de datos"));
        }
        typeZone(QStringLiteral("8"));
    }
    admin(QStringLiteral("ALTER TABLE destinos_pais_oculta RENAME TO destinos_pais_exportacion"));
    for (const QString &name : {kCountries, kCities, kPrices, kExcess}) {
        EXPECT_EQ(grid(name)->RowCount(), 1) << name.toStdString();
        // The one row left must also count as unchanged, with no deletions pending, or the next
        // save would write or delete rows under zone 8.
        EXPECT_EQ(grid(name)->ModifiedCount() + grid(name)->DeletedCount(), 0) << name.toStdString();
    }
}

} // namespace
