/*
 * Checks that deleting a zone also removes rows which another session adds while the delete is
 * waiting. The same steps run for the export and the import rate form, with the SQL for each held
 * in kCases. For each case the zone is seeded and loaded in the form, the other save takes its
 * lock, and the delete is clicked. The other save commits during that wait, and two counting
 * queries then look for rows left behind. The order matters: the lock has to be held before the
 * click, or the two operations never meet.
 */
#include <gtest/gtest.h>

#include "rate_form_driver.h"
#include "rates_fixture.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::OtherUserSave;
using intl::test::WindowDriver;

namespace {

// A rate form deletes its zone (Eliminar) while another user's save of the same zone holds the
// zone's row and adds rows under it; the delete waits for that save and takes its rows too.
struct RateZoneCase
{
    const char *form;
    const char *seed;          // the zone 7 on file, with a row in each detail table
    // The first statement has to be the "for update" select. Its row lock lasts until the
    // transaction ends, and that lock is what the delete runs into.
    QStringList otherSave;     // the other user's save of zone 7, in one transaction
    const char *rowsOfZone;    // counts every row of zone 7, the zone's own included
    const char *orphans;       // counts the detail rows whose zone is not on file
};

// The export case seeds five rows and the other save adds four, so the delete has nine to remove;
// the import case has four and three, so seven. A detail table added to a form belongs in all four
// SQL entries here, or its leftovers go unnoticed. The column order differs between tables: the
// zone comes last in the two export destination tables and first in the others.
const RateZoneCase kCases[] = {
    {"w_abm_tarifas_exportacion",
     "INSERT INTO zonas_exportacion VALUES (7, 'Europa');"
     "INSERT INTO destinos_pais_exportacion VALUES ('URY', 'S', 7);"
     "INSERT INTO destinos_ciudad_exportacion VALUES ('ARG', 1, 7);"
     "INSERT INTO tarifas_exportacion VALUES (7, 2, 0.5, 30);"
     "INSERT INTO excedentes_exportacion VALUES (7, 2, 8, 0.5);",
     {QStringLiteral("select zona from zonas_exportacion where zona = 7 for update"),
      QStringLiteral("insert into destinos_pais_exportacion values ('BRA', 'S', 7)"),
      QStringLiteral("insert into destinos_ciudad_exportacion values ('ARG', 2, 7)"),
      QStringLiteral("insert into tarifas_exportacion values (7, 2, 1, 40)"),
      QStringLiteral("insert into excedentes_exportacion values (7, 1, 5, 0.5)")},
     "select ( select count(*) from zonas_exportacion where zona = 7 )"
     " + ( select count(*) from destinos_pais_exportacion where zona = 7 )"
     " + ( select count(*) from destinos_ciudad_exportacion where zona = 7 )"
     " + ( select count(*) from tarifas_exportacion where zona = 7 )"
     " + ( select count(*) from excedentes_exportacion where zona = 7 )",
     "select ( select count(*) from destinos_pais_exportacion d where not exists "
     "( select 1 from zonas_exportacion z where z.zona = d.zona ) )"
     " + ( select count(*) from destinos_ciudad_exportacion d where not exists "
     "( select 1 from zonas_exportacion z where z.zona = d.zona ) )"
     " + ( select count(*) from tarifas_exportacion d where not exists "
     "( select 1 from zonas_exportacion z where z.zona = d.zona ) )"
     " + ( select count(*) from excedentes_exportacion d where not exists "
     "( select 1 from zonas_exportacion z where z.zona = d.zona ) )"},
    {"w_abm_tarifas_importacion",
     "INSERT INTO zonas_importacion VALUES (7, 'Mercosur');"
     "INSERT INTO origen_pais_importacion VALUES (7, 'ARG', 'S');"
     "INSERT INTO origen_ciudad_importacion VALUES (7, 'ARG', 1);"
     "INSERT INTO tarifas_importacion VALUES (7, 0.5, 8);",
     {QStringLiteral("select zona from zonas_importacion where zona = 7 for update"),
      QStringLiteral("insert into origen_pais_importacion values (7, 'BRA', 'N')"),
      QStringLiteral("insert into origen_ciudad_importacion values (7, 'BRA', 4)"),
      QStringLiteral("insert into tarifas_importacion values (7, 1, 12)")},
     "select ( select count(*) from zonas_importacion where zona = 7 )"
     " + ( select count(*) from origen_pais_importacion where zona = 7 )"
     " + ( select count(*) from origen_ciudad_importacion where zona = 7 )"
     " + ( select count(*) from tarifas_importacion where zona = 7 )",
     "select ( select count(*) from origen_pais_importacion d where not exists "
     "( select 1 from zonas_importacion z where z.zona = d.zona ) )"
     " + ( select count(*) from origen_ciudad_importacion d where not exists "
     "( select 1 from zonas_importacion z where z.zona = d.zona ) )"
     " + ( select count(*) from tarifas_importacion d where not exists "
     "( select 1 from zonas_importacion z where z.zona = d.zona ) )"},
};

// Prepares the countries, cities and shipment types that the rows in kCases draw on. They are set
// up once per test, while the zones themselves are seeded case by case inside the loop.
class RateZoneDeleteTwoUsersTest : public rates_test::RatesSuite
{
protected:
    void SetUp() override
    {
        RatesSuite::SetUp();
        // Uruguay, Cordoba and Recife are here because rows in the cases use them: 'URY' in the
        // export seed, and ('ARG', 2) and ('BRA', 4) in the other user's saves. A case with a new
        // country or city needs it added here too.
        admin(QStringLiteral("TRUNCATE paises, ciudades_int CASCADE;"
                             "INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina'), ('BRA', 'Brasil'), "
                             "('URY', 'Uruguay');"
                             "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('ARG', 1, 'Buenos Aires'), "
                             "('ARG', 2, 'Cordoba'), ('BRA', 4, 'Recife');"
                             "INSERT INTO tipo_envio_int (tipo, descripcion, sigla) VALUES (1, 'Documentos', 'DOC'), "
                             "(2, 'Paquetes', 'PAQ')"));
    }
};

TEST_F(RateZoneDeleteTwoUsersTest, ADeleteWaitingForAnotherSaveOfTheZoneTakesTheRowsItAdded)
{
    // An ASSERT that fails inside the loop leaves the whole test, so the import case does not run
    // if the export form fails to open.
    for (const RateZoneCase &c : kCases) {
        SCOPED_TRACE(c.form);
        admin(QString::fromLatin1(c.seed));
        std::unique_ptr<WindowDriver> form = WindowDriver::open(QString::fromLatin1(c.form));
        ASSERT_TRUE(form);
        // Entering 7 loads the zone before the other save begins, so the form knows only the
        // seeded rows and not the ones about to be added.
        rates_test::enterCell(*form, QStringLiteral("dw_datos"), QStringLiteral("zona"), 1, QStringLiteral("7"));
        // The other user works on the same database by name, with a transaction separate from the
        // form's. Committing before the click would remove the wait, and never committing would
        // leave the delete blocked on the row lock.
        OtherUserSave other(database().name(), c.otherSave, OtherUserSave::Commit::DuringTheWait);
        ASSERT_TRUE(other.ok()) << other.error().toStdString();
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
            form->click(QStringLiteral("cb_2"));
        }
        // Rows of an uncommitted transaction are invisible to other sessions, so the zero counts
        // below mean something only once the other save is known to have committed.
        EXPECT_TRUE(other.committed());
        EXPECT_EQ(count(QString::fromLatin1(c.rowsOfZone)), 0);
        // This looks at every zone and not just 7, so it also catches detail rows left without
        // their zone under another number.
        EXPECT_EQ(count(QString::fromLatin1(c.orphans)), 0);
        EXPECT_FALSE(transactionOpen());
        // The form is closed before the next case seeds and opens its own, so one case's window
        // does not linger into the other.
        form->window()->closeWindow();
        WindowDriver::settle();
    }
}

} // namespace
