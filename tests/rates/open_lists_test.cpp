// Drop-down lists as a clerk opens them in the forms: as many rows as the screen holds, the
// chosen one among them, the others a scroll away; a list of several columns shows every
// column whole under its heading.
#include <QComboBox>

#include <gtest/gtest.h>

#include "rate_form_driver.h"
#include "rates_fixture.h"
#include "support/open_list.h"
#include "support/window_driver.h"

using intl::test::WindowDriver;

namespace {

class OpenListsTest : public rates_test::RatesSuite
{
protected:
    void SetUp() override
    {
        RatesSuite::SetUp();
        // more countries than a screen holds; zone 7 sends to country 055 and to a city of 053
        admin(QStringLiteral(
            "TRUNCATE paises, ciudades_int CASCADE;"
            "INSERT INTO paises (pais, descripcion) SELECT lpad(n::text, 3, '0'), 'País ' || lpad(n::text, 2, '0') "
            "FROM generate_series(1, 60) n;"
            "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('055', 1, 'Capital'), ('053', 1, 'Puerto');"
            "INSERT INTO zonas_exportacion VALUES (7, 'Europa');"
            "INSERT INTO destinos_pais_exportacion VALUES ('055', 'S', 7);"
            "INSERT INTO destinos_ciudad_exportacion VALUES ('053', 1, 7);"));
    }
};

TEST_F(OpenListsTest, AnOpenListShowsTheRowsThatFitWithTheChosenOneAndEveryColumnWholeUnderItsHeading)
{
    const struct
    {
        const char *form;
        const char *parm;
        const char *zone;   // typed first, when the form reads a zone
        const char *grid;
        const char *column;
        QStringList headings;
        const char *chosen;
    } cases[] = {
        // "Tarifas Export": a zone's country and its city's country, code and name
        {"w_abm_tarifas_exportacion", "", "7", "dw_detalles", "destinos_pais_exportacion_pais",
         {"Pais", "Descripcion"}, "055\tPaís 55"},
        {"w_abm_tarifas_exportacion", "", "7", "dw_detalles2", "destinos_ciudad_exportacion_pais",
         {"Pais", "Descripcion"}, "053\tPaís 53"},
        // the localities' country: a plain list of names
        {"w_abm_localidadesint", "055*1", nullptr, "dw_datos", "pais", {}, "País 55"},
    };
    QList<int> rowHeights;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.column);
        const QString parm = QString::fromLatin1(c.parm);
        std::unique_ptr<WindowDriver> driver =
            WindowDriver::open(QString::fromLatin1(c.form), parm.isEmpty() ? rt::WindowParm{} : rt::WindowParm::fromText(parm));
        ASSERT_TRUE(driver);
        if (c.zone)
            rates_test::enterCell(*driver, QStringLiteral("dw_datos"), QStringLiteral("zona"), 1, QString::fromLatin1(c.zone));
        QComboBox *combo = driver->openListInGrid(QString::fromLatin1(c.grid), QString::fromLatin1(c.column), 1);
        ASSERT_NE(combo, nullptr);

        rowHeights << intl::test::expectOpenListFillsTheScreen(*combo, c.headings, QString::fromUtf8(c.chosen)).rowHeight;
        combo->hidePopup();
        driver->window()->closeWindow();
        WindowDriver::settle();
    }
    // a list of several columns holds as many rows as a plain one
    EXPECT_EQ(rowHeights, QList<int>(rowHeights.size(), rowHeights.value(0)));
}

} // namespace
