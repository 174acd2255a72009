/*
 * Drives the zone browse window against a scratch database and checks its list, search box,
 * buttons and delete. Before each test the fixture seeds four zones, puts a probe in place of the
 * zone form and opens the window. The tests act through the window driver and then read back the
 * grid rows, the tables or the numbers the probe recorded. Message boxes are answered by a script
 * set up before the click that raises them. The last test calls the filter builder directly,
 * without a window.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "geography/w_ww_zonas_int.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"
#include "zones_fixture.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kBrowse = QStringLiteral("w_ww_zonas_int");
const QString kZoneForm = QStringLiteral("w_abm_zonas_int");

// Stands in for the zone form: remembers what each opening passed (-1 for no number).
class ZoneFormProbe : public rt::Window
{
public:
    // Static, so the record outlives each probe window and can be read after the form has closed.
    // It would also carry over from test to test, which is why SetUp clears it.
    static inline QList<double> openedWith;

protected:
    void open() override { openedWith << (parm().isNone() ? -1.0 : parm().number()); }
};

class ZoneBrowseTest : public zones_test::ZonesSuite
{
protected:
    void SetUp() override
    {
        // The base set-up registers the zone windows and empties the geography tables, so both the
        // probe's registration under the form's name and the inserts have to come after it.
        ZonesSuite::SetUp();
        rt::WindowRegistry::registerClass<ZoneFormProbe>(kZoneForm);
        ZoneFormProbe::openedWith.clear();
        // Norte with two countries, Sur with one (and cities and tariff rows), O'Higgins and
        // 100% Sur with none
        admin(QStringLiteral(
            "INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina'), ('BRA', 'Brasil'), ('CHL', 'Chile');"
            "INSERT INTO zonas_int (zona, descripcion, moneda) VALUES (1, 'Norte', 1), (2, 'Sur', 1), "
            "(3, 'O''Higgins', 2), (4, '100% Sur', 2);"
            "INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('BRA', 1, 'S'), ('ARG', 1, 'S'), ('CHL', 2, 'N');"
            "INSERT INTO ciudades_x_zonas (zona, pais, ciudad) VALUES (2, 'CHL', '1'), (2, 'CHL', '2');"
            "INSERT INTO tarifario_x_zona (zona, tipo, peso_base, monto_base) VALUES (2, 1, 0.5, 10), (2, 2, 1, 20);"));
        // Opened after the inserts, because the tests read the seeded rows without asking for a
        // retrieval first.
        m_driver = WindowDriver::open(kBrowse);
        ASSERT_TRUE(m_driver);
    }

    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *list() { return m_driver->grid(QStringLiteral("dw_1")); }
    QLineEdit *searchBox() { return m_driver->control<QLineEdit>(QStringLiteral("em_like")); }

    // Each row as "zone country", the country empty for a zone without countries.
    QStringList rows()
    {
        QStringList shown;
        // Grid rows count from 1. The zone is cut to a whole number, and a zone without countries
        // keeps the blank of the pattern, so zone 3 gives "3 ", as the expected lists write it.
        for (long row = 1; row <= list()->RowCount(); ++row)
            shown << QStringLiteral("%1 %2").arg(
                list()->GetItemDecimal(row, QStringLiteral("zonas_int_zona")).toDecimal().convert_to<long long>())
                         .arg(list()->GetItemString(row, QStringLiteral("paises_descripcion")).toString());
        return shown;
    }
    void search(const QString &text) { driver().type(QStringLiteral("em_like"), text); }
    void selectZoneRow(long row)
    {
        // Row 0 addresses all rows at once; clearing them first leaves the wanted row as the only
        // selected one.
        list()->SelectRow(0, false);
        list()->SelectRow(row, true);
    }
    void closeZoneForm()
    {
        // With no form open there is nothing to close and the helper passes quietly; a form that
        // failed to open shows up in openedWith instead.
        if (rt::Window *form = rt::WindowRegistry::find(kZoneForm))
            form->closeWindow();
        WindowDriver::settle();
    }
    bool buttonsEnabled()
    {
        return driver().control(QStringLiteral("cb_modificar"))->isEnabled()
            && driver().control(QStringLiteral("cb_eliminar"))->isEnabled();
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(ZoneBrowseTest, ListsEachZoneOncePerCountryByNumberThenCountry)
{
    // BRA was inserted before ARG for zone 1, so Argentina coming first shows that the order does
    // not follow the inserts.
    EXPECT_EQ(rows(), (QStringList{"1 Argentina", "1 Brasil", "2 Chile", "3 ", "4 "}));
    // The search for a selected row starts after row 0, so this gives the first selected row, or 0
    // if there is none.
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(searchBox()->maxLength(), 26);
}

TEST_F(ZoneBrowseTest, NarrowsByTheBeginningOfTheDescriptionAsTheUserTypes)
{
    // After a search the rows come by description, no longer by zone number: "%sur" matches both
    // "100% Sur" and "Sur", so zone 4 stands before zone 2. Case does not count, as "nor" finds
    // Norte.
    const struct
    {
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"nor", {"1 Argentina", "1 Brasil"}},
        {"SU", {"2 Chile"}},          // "100% Sur" holds it only further on
        {"o'h", {"3 "}},              // an apostrophe is plain text
        {"100%", {"4 "}},
        {"%sur", {"4 ", "2 Chile"}},  // a percent sign stands for any run of characters
        {"1_0", {"4 "}},              // and an underscore for any one character
        {"s_x", {}},
        {"", {"4 ", "1 Argentina", "1 Brasil", "3 ", "2 Chile"}},   // all, by description
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        search(QString::fromUtf8(c.typed));
        // An empty text has no character to type, so a Backspace supplies the key press after
        // which the window filters again.
        if (QString::fromUtf8(c.typed).isEmpty())
            driver().pressIn(QStringLiteral("em_like"), rt::vk::Back);
        EXPECT_EQ(rows(), c.expected);
        // A search selects the first row it finds. For "s_x" nothing is left, so the selected row
        // is 0 and the buttons may not both be enabled.
        EXPECT_EQ(list()->GetSelectedRow(0), c.expected.isEmpty() ? 0 : 1);
        EXPECT_EQ(buttonsEnabled(), !c.expected.isEmpty());
    }
}

TEST_F(ZoneBrowseTest, ArrowKeysInTheSearchBoxMoveTheSelectionWithinTheRows)
{
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Up);
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    // Six presses from row 1 would lead to row 7, but the list has five rows, so the selection has
    // to stop at 5.
    for (int n = 0; n < 6; ++n)
        driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);
    EXPECT_EQ(list()->GetSelectedRow(0), 5);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Up);
    EXPECT_EQ(list()->GetSelectedRow(0), 4);
    EXPECT_TRUE(searchBox()->hasFocus());
}

TEST_F(ZoneBrowseTest, ModificarDoubleClickAndAgregarOpenTheForm)
{
    // Zone 1 fills rows 1 and 2, so row 3 is zone 2; a form given the row instead of the zone
    // would record 3.
    selectZoneRow(3);
    driver().click(QStringLiteral("cb_modificar"));
    closeZoneForm();
    driver().doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("zonas_int_descripcion"), 1);
    closeZoneForm();
    driver().doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("zonas_int_zona_t"), 0);   // a header opens nothing
    driver().click(QStringLiteral("cb_2"));
    // The three entries are zone 2 from the button, zone 1 from the double click and -1 from cb_2,
    // which passes no number. A form opened by the header would add a fourth.
    EXPECT_EQ(ZoneFormProbe::openedWith, (QList<double>{2.0, 1.0, -1.0}));
}

TEST_F(ZoneBrowseTest, TheActivationAfterAFormOpeningRetrievesAgain)
{
    search(QStringLiteral("Norte"));
    driver().click(QStringLiteral("cb_2"));
    auto *browse = qobject_cast<w_ww_zonas_int *>(rt::WindowRegistry::find(kBrowse));
    ASSERT_NE(browse, nullptr);
    // Opening the form sets max1 to 1, and the next activation retrieves and puts it back to 0.
    EXPECT_EQ(browse->max1, 1);
    // Written straight to the database, so the new country can reach the list only through another
    // retrieval.
    admin(QStringLiteral("INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('CHL', 1, 'S')"));
    browse->triggerEvent(QStringLiteral("activate"));
    // retrieved again; the last filter still narrows the list
    EXPECT_EQ(rows(), (QStringList{"1 Argentina", "1 Brasil", "1 Chile"}));
    EXPECT_TRUE(searchBox()->text().isEmpty());
    EXPECT_EQ(browse->max1, 0);
}

TEST_F(ZoneBrowseTest, DeletesTheZoneWithItsCountriesCitiesAndTariffInOneTransaction)
{
    // Row 3 is zone 2, the one zone with rows in all three detail tables.
    selectZoneRow(3);
    {
        DialogScript script;
        // The last argument is the button that answers the question: 2 declines and must leave the
        // zone in place, 1 below confirms.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 2);
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(count(QStringLiteral("zonas_int"), 2), 1);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessage(QStringLiteral("Suceso"), QStringLiteral("La zona ha sido borrada"));
        // No row is selected again before this click, so declining the first question must have
        // kept the selection.
        driver().click(QStringLiteral("cb_eliminar"));
    }
    for (const char *table : {"zonas_int", "paises_x_zonas", "ciudades_x_zonas", "tarifario_x_zona"})
        EXPECT_EQ(count(QString::fromLatin1(table), 2), 0) << table;
    // Zone 1 keeps its two countries, which shows that the delete is limited to the chosen zone.
    EXPECT_EQ(count(QStringLiteral("paises_x_zonas"), 1), 2);
    EXPECT_EQ(rows(), (QStringList{"1 Argentina", "1 Brasil", "3 ", "4 "}));
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
}

TEST_F(ZoneBrowseTest, AFailedDeleteRollsBackKeepsTheRowsAndTheNextDeleteWorks)
{
    // the zone row itself refuses to go, after its detail rows were deleted
    admin(QStringLiteral("CREATE FUNCTION refuse_zone() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN IF OLD.zona = 2 THEN RAISE EXCEPTION 'zona protegida'; END IF; RETURN OLD; END $$;"
                         "CREATE TRIGGER refuse_zone BEFORE DELETE ON zonas_int FOR EACH ROW EXECUTE FUNCTION refuse_zone()"));
    selectZoneRow(3);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                // Only a part of the text is compared, since the box may show more than the
                // message raised by the trigger.
                return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("zona protegida"));
            });
        driver().click(QStringLiteral("cb_eliminar"));
    }
    // These rows were already deleted when the zone row was refused, so their full counts of 2, 2
    // and 1 show that the whole transaction was rolled back.
    EXPECT_EQ(count(QStringLiteral("ciudades_x_zonas"), 2), 2);
    EXPECT_EQ(count(QStringLiteral("tarifario_x_zona"), 2), 2);
    EXPECT_EQ(count(QStringLiteral("paises_x_zonas"), 2), 1);
    EXPECT_EQ(list()->RowCount(), 5);

    // The trigger lets zone 1 go. PostgreSQL refuses further statements in a failed transaction
    // until it is rolled back, so this delete also proves that the connection is usable again.
    selectZoneRow(1);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
            .expectMessage(QStringLiteral("Suceso"), QStringLiteral("La zona ha sido borrada"));
        driver().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(count(QStringLiteral("zonas_int"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("paises_x_zonas"), 1), 0);
}

TEST_F(ZoneBrowseTest, WithNoSelectedRowTheButtonsDoNothing)
{
    // Opening the window selects row 1, so the selection has to be taken away first.
    list()->SelectRow(0, false);
    driver().click(QStringLiteral("cb_eliminar"));   // an unscripted question would fail the test
    driver().click(QStringLiteral("cb_modificar"));
    EXPECT_TRUE(ZoneFormProbe::openedWith.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zonas_int")).toInt(), 4);
}

TEST(ZonePrefixFilter, TakesTheTextAsAPatternValue)
{
    EXPECT_TRUE(zonePrefixFilter(QString()).isEmpty());
    // The text is put in upper case to match upper(), and a tilde escapes the apostrophe inside
    // the quoted value. The typed percent sign stays and the prefix adds its own, hence the two at
    // the end.
    EXPECT_EQ(zonePrefixFilter(QStringLiteral("o'h%")), QStringLiteral("upper(zonas_int_descripcion) like 'O~'H%%'"));
}

} // namespace
