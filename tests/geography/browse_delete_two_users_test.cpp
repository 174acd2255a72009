#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

#include "geography/register.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/window_driver.h"
#include "zones_fixture.h"

using intl::test::DialogScript;
using intl::test::OtherUserSave;
using intl::test::WindowDriver;

namespace {

const QString kSure = QStringLiteral("Esta seguro?");
const QString kHeldByAnother = QStringLiteral("Otro usuario tiene en uso estos datos. Intente de nuevo en unos momentos.");

// Rows of a zone, a country, a city or a locality that name one no longer stored.
const QString kOrphans = QStringLiteral(
    "select ( select count(*) from paises_x_zonas d where not exists ( select 1 from zonas_int z where z.zona = d.zona ) )"
    " + ( select count(*) from ciudades_x_zonas d where not exists ( select 1 from zonas_int z where z.zona = d.zona ) )"
    " + ( select count(*) from tarifario_x_zona d where not exists ( select 1 from zonas_int z where z.zona = d.zona ) )"
    " + ( select count(*) from localidades_int l where not exists ( select 1 from ciudades_int c "
    "where c.pais = l.pais and c.ciudad = l.ciudad ) )");

// A clerk deletes from a browse while another user's save holds the record's row and adds rows
// under it: the zone form or its cities window (a zone), the country form (a city of the
// country), the locality form (a locality of the city).
struct OtherSaveCase
{
    const char *what;
    const char *browse;
    const char *search;       // typed into the browse's box (Enter follows for the country browse)
    QStringList otherSave;    // the other user's statements, in one transaction
    const char *deletedText;  // the browse's "Suceso" text
    const char *left;         // a query counting what the delete left of the record
    int leftAfterDelete;      // ... once the delete went through
    int leftWhenRefused;      // ... when the delete was refused (everything, the other save's rows too)
};

const OtherSaveCase kCases[] = {
    {"a zone the zone form saves countries and a tariff into",
     "w_ww_zonas_int",
     "Sur",
     {QStringLiteral("select zona from zonas_int where zona = 2 for update"),
      QStringLiteral("insert into paises_x_zonas (pais, zona, resto) values ('ARG', 2, 'N')"),
      QStringLiteral("insert into tarifario_x_zona (zona, tipo, peso_base, monto_base) values (2, 2, 1, 20)")},
     "La zona ha sido borrada",
     "select ( select count(*) from zonas_int where zona = 2 ) + ( select count(*) from paises_x_zonas where zona = 2 )"
     " + ( select count(*) from ciudades_x_zonas where zona = 2 ) + ( select count(*) from tarifario_x_zona where zona = 2 )",
     0,
     1 + 2 + 1 + 2},
    {"a zone its cities window saves a city into",
     "w_ww_zonas_int",
     "Sur",
     {QStringLiteral("select zona from zonas_int where zona = 2 for update"),
      QStringLiteral("insert into ciudades_x_zonas (zona, pais, ciudad) values (2, 'CHL', '2')")},
     "La zona ha sido borrada",
     "select ( select count(*) from zonas_int where zona = 2 ) + ( select count(*) from paises_x_zonas where zona = 2 )"
     " + ( select count(*) from ciudades_x_zonas where zona = 2 ) + ( select count(*) from tarifario_x_zona where zona = 2 )",
     0,
     1 + 1 + 2 + 1},
    {"the last city of a country, a locality the locality form saves into it",
     "w_ww_paises",
     "Chile",
     {QStringLiteral("select pais from paises where pais = 'CHL' for share"),
      QStringLiteral("insert into localidades_int (pais, ciudad, localidad, descripcion) values ('CHL', 1, 2, 'Providencia')")},
     "La ciudad ha sido borrada",
     "select ( select count(*) from paises where pais = 'CHL' ) + ( select count(*) from ciudades_int where pais = 'CHL' )"
     " + ( select count(*) from localidades_int where pais = 'CHL' )",
     0,
     1 + 1 + 2},
    {"the last city of a country, another city the country form adds (the country stays with it)",
     "w_ww_paises",
     "Chile",
     {QStringLiteral("select pais from paises where pais = 'CHL' for update"),
      QStringLiteral("insert into ciudades_int (pais, ciudad, descripcion) values ('CHL', 2, 'Valparaiso')")},
     "La ciudad ha sido borrada",
     "select ( select count(*) from paises where pais = 'CHL' ) + ( select count(*) from ciudades_int where pais = 'CHL' )"
     " + ( select count(*) from localidades_int where pais = 'CHL' )",
     1 + 1,
     1 + 2 + 1},
};

class DeleteUnderAnotherSaveTest : public zones_test::ZonesSuite
{
protected:
    void SetUp() override
    {
        ZonesSuite::SetUp();
        registerGeography();
    }
    void TearDown() override
    {
        closeBrowse();
        ZonesSuite::TearDown();
    }

    // Opens the browse over a zone and a country of one city, and selects the record's row as
    // the clerk finds it.
    void openOn(const OtherSaveCase &c)
    {
        admin(QStringLiteral(
            "TRUNCATE zonas_int, paises_x_zonas, ciudades_x_zonas, tarifario_x_zona, localidades_int, ciudades_int, "
            "paises CASCADE;"
            "INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina'), ('CHL', 'Chile');"
            "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('CHL', 1, 'Santiago');"
            "INSERT INTO localidades_int (pais, ciudad, localidad, descripcion) VALUES ('CHL', 1, 1, 'Centro');"
            "INSERT INTO zonas_int (zona, descripcion, moneda) VALUES (2, 'Sur', 1);"
            "INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('CHL', 2, 'N');"
            "INSERT INTO ciudades_x_zonas (zona, pais, ciudad) VALUES (2, 'CHL', '1');"
            "INSERT INTO tarifario_x_zona (zona, tipo, peso_base, monto_base) VALUES (2, 1, 0.5, 10)"));
        m_browse = WindowDriver::open(QString::fromLatin1(c.browse));
        ASSERT_TRUE(m_browse);
        m_browse->type(QStringLiteral("em_like"), QString::fromLatin1(c.search));
        if (QString::fromLatin1(c.browse) == QLatin1String("w_ww_paises"))
            m_browse->pressIn(QStringLiteral("em_like"), rt::vk::Enter);
        rt::DataGrid *list = m_browse->grid(QStringLiteral("dw_1"));
        ASSERT_EQ(list->RowCount(), 1);
        ASSERT_EQ(list->GetSelectedRow(0), 1);
    }
    void clickBorrar() { m_browse->click(QStringLiteral("cb_eliminar")); }
    static int rowsFound(const QString &sql) { return scalar(sql).toInt(); }
    void closeBrowse()
    {
        if (m_browse)
            m_browse->window()->closeWindow();
        WindowDriver::settle();
        m_browse.reset();
    }

private:
    std::unique_ptr<WindowDriver> m_browse;
};

// The other save holds the row when the clerk deletes and commits while the delete waits for it:
// the delete then takes what that save added too, or keeps what must stay, and leaves no row
// naming a record that is gone.
TEST_F(DeleteUnderAnotherSaveTest, ADeleteWaitingForAnotherSaveTakesTheRowsItAdded)
{
    for (const OtherSaveCase &c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openOn(c));
        OtherUserSave other(database().name(), c.otherSave, OtherUserSave::Commit::DuringTheWait);
        ASSERT_TRUE(other.ok()) << other.error().toStdString();
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Atencion"), kSure, 1)
                .expectMessage(QStringLiteral("Suceso"), QString::fromLatin1(c.deletedText));
            clickBorrar();
        }
        EXPECT_TRUE(other.committed());
        EXPECT_EQ(rowsFound(QString::fromLatin1(c.left)), c.leftAfterDelete);
        EXPECT_EQ(rowsFound(kOrphans), 0);
        EXPECT_FALSE(transactionOpen());
        closeBrowse();
    }
}

// The other save holds the row longer than the lock wait: the delete is refused with the
// runtime's word for it, deletes nothing, leaves nothing open, and the other save's rows stand.
TEST_F(DeleteUnderAnotherSaveTest, ADeleteThatWaitsOutTheLockIsRefusedAndDeletesNothing)
{
    for (const OtherSaveCase &c : {kCases[0], kCases[2]}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openOn(c));
        OtherUserSave other(database().name(), c.otherSave, OtherUserSave::Commit::AfterTheWait);
        ASSERT_TRUE(other.ok()) << other.error().toStdString();
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Atencion"), kSure, 1).expectMessage(QStringLiteral("SQL"), kHeldByAnother);
            clickBorrar();
        }
        EXPECT_TRUE(other.committed());
        EXPECT_EQ(rowsFound(QString::fromLatin1(c.left)), c.leftWhenRefused);
        EXPECT_EQ(rowsFound(kOrphans), 0);
        EXPECT_FALSE(transactionOpen());
        closeBrowse();
    }
}

} // namespace
