// What every record browse shares through its base: Modificar and Borrar do nothing while no row
// is selected, and a delete the database refuses is undone alone, keeping the work another window
// has pending on the shared transaction. The browses' own tests cover the rest.

#include <gtest/gtest.h>

#include <memory>

#include "basewindows/register.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"
#include "support/windows/window_suite.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

// One browse with the rows it needs. The fixture inserts the rows, opens the browse and deletes
// the rows at the end, so a new case needs only an entry in kCases.
struct BrowseCase
{
    const char *name;
    const char *browse;
    // Tested as a condition, so 0 gives the browse an empty parameter and cannot be passed on as a
    // number.
    double openedWith;   // the number the browse is opened with; 0 for none
    const char *form;    // the form Modificar opens
    const char *records; // the browse's records, inserted before it opens
    // Runs after the refusing trigger is dropped. Child rows go before their parents, as contactos
    // before clientes.
    const char *removal; // their removal afterwards
    // Null when the list shows the record without a search.
    const char *search;  // typed into em_like and confirmed with Enter before the list shows them
    const char *keyColumn;
    const char *key;     // the record chosen, as the list shows its key
    // The table that gets the refusing trigger and whose rows are counted. It must hold a row that
    // the browse's delete reaches, since a row trigger does not fire for a delete that finds
    // nothing.
    const char *refusingTable;
    bool asks;           // Borrar asks "Esta seguro?" first
};

// Each case adds its own rows under keys such as 990 or QZX. Countries puts the refusal on a child
// table: deleting country QZX has to reach its city 1 in ciudades_int, and the trigger raises
// there. Contacts opens on customer 990, so its key is the contact number, 1.
const BrowseCase kCases[] = {
    {"Zones", "w_ww_zonas_int", 0, "w_abm_zonas_int",
     "INSERT INTO zonas_int (zona, descripcion, moneda) VALUES (990, 'Qzx zona', 1);"
     "INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('QZX', 990, 'S')",
     "DELETE FROM paises_x_zonas WHERE zona = 990; DELETE FROM zonas_int WHERE zona = 990", nullptr,
     "zonas_int_zona", "990", "zonas_int", true},
    {"Agents", "w_ww_agentes_int", 0, "w_abm_agentes_int",
     "INSERT INTO agentes_int (agente, descripcion) VALUES (990, 'Qzx agente')",
     "DELETE FROM agentes_int WHERE agente = 990", nullptr, "agentes_int_agente", "990", "agentes_int", true},
    {"Currencies", "w_ww_monedas", 0, "w_abm_monedas",
     "INSERT INTO monedas (moneda, simbolo, descripcion) VALUES (990, 'QZ', 'Qzx moneda')",
     "DELETE FROM monedas WHERE moneda = 990", nullptr, "moneda", "990", "monedas", true},
    {"ShipmentTypes", "w_ww_tipo_envio_int", 0, "w_abm_tipo_envio",
     "INSERT INTO tipo_envio_int (tipo, descripcion, sigla) VALUES (990, 'Qzx tipo', 'QZ')",
     "DELETE FROM tipo_envio_int WHERE tipo = 990", nullptr, "tipo", "990", "tipo_envio_int", true},
    {"Contacts", "w_ww_contactos", 990, "w_abm_contactos",
     "INSERT INTO clientes (clientes, descripcion) VALUES (990, 'Qzx cliente');"
     "INSERT INTO contactos (clientes, contacto, nombres, apellidos) VALUES (990, 1, 'Qzx', 'Contacto')",
     "DELETE FROM contactos WHERE clientes = 990; DELETE FROM clientes WHERE clientes = 990", nullptr, "contacto",
     "1", "contactos", true},
    {"PlainCustomers", "w_ww_simple", 0, "w_abm_clientes",
     "INSERT INTO clientes (clientes, descripcion) VALUES (990, 'Qzx cliente')",
     "DELETE FROM clientes WHERE clientes = 990", nullptr, "clientes", "990", "clientes", true},
    {"Countries", "w_ww_paises", 0, "w_abm_paises",
     "INSERT INTO paises (pais, descripcion) VALUES ('QZX', 'Qzxlandia');"
     "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('QZX', 1, 'Qzxciudad')",
     "DELETE FROM ciudades_int WHERE pais = 'QZX'; DELETE FROM paises WHERE pais = 'QZX'", "Qzxlandia", "paises_pais",
     "QZX", "ciudades_int", true},
    {"Waybills", "w_ww_guias_int", 0, "w_abm_guias_int",
     "INSERT INTO guias_internacionales (guia, remi_desc) VALUES ('QZX0000000001', 'Qzx remitente')",
     "DELETE FROM guias_internacionales WHERE guia = 'QZX0000000001'", "QZX", "guias_internacionales_guia",
     "QZX0000000001", "guias_internacionales", false},
};

// Stands in for every browse's form: counts the openings.
class FormProbe : public rt::Window
{
public:
    // Static because the registry creates the window and the test never holds the instance. It
    // outlives each window, so SetUp sets it back to 0.
    static inline int openings = 0;

protected:
    void open() override { ++openings; }
};

class RecordBrowseTest : public intl::test::WindowSuite, public ::testing::WithParamInterface<BrowseCase>
{
protected:
    // The order counts: classes are registered and rows inserted before the browse opens, and the
    // search is typed once it is open.
    void SetUp() override
    {
        WindowSuite::SetUp();
        registerZevadizoduvov();
        registerBaseWindows();
        // Comes after registerBaseWindows so that the form's name leads to the probe, and
        // Modificar is seen as a count instead of a real form.
        rt::WindowRegistry::registerClass<FormProbe>(QString::fromLatin1(GetParam().form));
        FormProbe::openings = 0;
        admin(QString::fromLatin1(GetParam().records));
        m_driver = WindowDriver::open(QString::fromLatin1(GetParam().browse),
                                      GetParam().openedWith ? rt::WindowParm::fromNumber(GetParam().openedWith)
                                                            : rt::WindowParm());
        ASSERT_TRUE(m_driver);
        if (GetParam().search) {
            m_driver->type(QStringLiteral("em_like"), QString::fromLatin1(GetParam().search));
            m_driver->pressIn(QStringLiteral("em_like"), rt::vk::Enter);
        }
    }

    // The window and the suite are taken down before the trigger is dropped, because DROP TRIGGER
    // needs an exclusive lock on the table and would wait for any transaction still using it.
    void TearDown() override
    {
        m_driver.reset();
        WindowSuite::TearDown();
        // IF EXISTS covers the test that never creates the trigger. It must be gone before the
        // removal below, whose DELETE on the same table it would refuse.
        admin(QStringLiteral("DROP TRIGGER IF EXISTS refuse_browse_delete ON %1; DROP FUNCTION IF EXISTS "
                             "refuse_browse_delete()")
                  .arg(QString::fromLatin1(GetParam().refusingTable)));
        admin(QString::fromLatin1(GetParam().removal));
    }

    rt::DataGrid *list() { return m_driver->grid(QStringLiteral("dw_1")); }

    // The list's row of the case's record, selected alone; 0 when it is not listed.
    long selectRecord()
    {
        for (long row = 1; row <= list()->RowCount(); ++row) {
            // Trimmed so that a key the list pads with blanks still matches.
            if (list()->GetItemString(row, QString::fromLatin1(GetParam().keyColumn)).toString().trimmed()
                == QLatin1String(GetParam().key)) {
                // Row 0 stands for all rows: the selection is cleared first, so that the record
                // ends up as the only selected row.
                list()->SelectRow(0, false);
                list()->SelectRow(row, true);
                return row;
            }
        }
        return 0;
    }

    // Looks the record up as selectRecord() does but leaves the selection alone, so it can be used
    // after a click without changing what is being checked.
    bool recordListed()
    {
        for (long row = 1; row <= list()->RowCount(); ++row) {
            if (list()->GetItemString(row, QString::fromLatin1(GetParam().keyColumn)).toString().trimmed()
                == QLatin1String(GetParam().key))
                return true;
        }
        return false;
    }

    std::unique_ptr<WindowDriver> m_driver;
};

TEST_P(RecordBrowseTest, WithNoSelectedRowModificarAndBorrarDoNothing)
{
    const QString stored = QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(GetParam().refusingTable));
    const int before = count(stored);
    // the grid's pop-up filter can leave the rows listed with none selected
    ASSERT_GT(selectRecord(), 0);
    // Finding the record first proves that the list is filled. Without that, the buttons could do
    // nothing merely because there were no rows.
    list()->SelectRow(0, false);
    m_driver->click(QStringLiteral("cb_eliminar"));   // an unscripted question would fail the test
    m_driver->click(QStringLiteral("cb_modificar"));
    EXPECT_EQ(FormProbe::openings, 0);
    EXPECT_TRUE(recordListed());
    EXPECT_EQ(count(stored), before);
}

TEST_P(RecordBrowseTest, ARefusedDeleteIsUndoneAloneAndKeepsAnotherWindowsPendingWork)
{
    const QString table = QString::fromLatin1(GetParam().refusingTable);
    const int before = count(QStringLiteral("select count(*) from %1").arg(table));
    // Raises BEFORE DELETE, so the refusal comes from the delete statement itself and not from a
    // later commit. It is created before the pending insert below, while the test has no work of
    // its own open.
    admin(QStringLiteral("CREATE FUNCTION refuse_browse_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'borrado rechazado'; END $$;"
                         "CREATE TRIGGER refuse_browse_delete BEFORE DELETE ON %1 FOR EACH ROW "
                         "EXECUTE FUNCTION refuse_browse_delete()")
              .arg(table));
    const long row = selectRecord();
    ASSERT_GT(row, 0);
    // Taken after the search has filled the list, to show later that the refused delete removed no
    // row from the screen.
    const long rows = list()->RowCount();
    // work another window has pending on the shared transaction
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into fuel_int (fuel, valor) values (991, 1)")), 0);
    {
        DialogScript script;
        // Waybills deletes without asking, so the question is scripted only for the cases that
        // show it. It comes before the server's refusal, and the answer 1 lets the delete go on.
        if (GetParam().asks)
            script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        script.expectMessageWhere(QStringLiteral("\"SQL\" box with the server's reason"),
                                  [](const rt::MessageBoxRequest &box) {
                                      return box.title == QLatin1String("SQL")
                                          && box.text.contains(QLatin1String("borrado rechazado"));
                                  });
        m_driver->click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), before);
    EXPECT_EQ(list()->RowCount(), rows);
    EXPECT_TRUE(recordListed());
    // still pending: seen inside the shared transaction, not yet outside it
    rt::Value pending = rt::Value::null(rt::ValueType::Long);
    // An error aborts a whole PostgreSQL transaction unless it is rolled back to a savepoint. That
    // this select succeeds at all shows that the shared transaction is still usable after the
    // refusal.
    ASSERT_EQ(m_sqlca->selectInto(QStringLiteral("select count(*) from fuel_int where fuel = 991"), {}, {&pending}), 0);
    EXPECT_EQ(pending.toLong(), 1);
    // Inside 1 and outside 0 means still pending. A full rollback would give 0 and 0, a commit 1
    // and 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from fuel_int where fuel = 991")), 0);
    // Drops fuel 991, which the case's removal does not cover.
    m_sqlca->rollback();
}

// The case name ends the test's name, as in Browses/RecordBrowseTest.…/Zones, so it must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Browses, RecordBrowseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrowseCase> &info) { return info.param.name; });

} // namespace
