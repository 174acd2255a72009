/*
 * Drives a master-detail maintenance form with typing, clicks and answered message boxes, and
 * checks the result both in the grids and in the database. A small descendant of w_abm_doble binds
 * the two inherited grids to data objects over two tables made for the suite. The fixture creates
 * the tables once, then registers the objects and the form and resets the rows before each test,
 * all of which must come before openForm(). The save tests enter a key in the master, fill both
 * grids, press cb_1 and compare what is stored, what the grids still hold and whether a
 * transaction is left open.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "basewindows/w_abm_doble.h"
#include "basewindows/window_grid.h"
#include "maintenance_fixture.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/grid_typing.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_prueba_doble");
const QString kMaster = QStringLiteral("dw_datos");
const QString kDetail = QStringLiteral("dw_detalles");

// A master of our own with numbered lines whose text the table requires.
void registerTestObjects()
{
    {
        // The inner block ends this builder's life, so the detail object below can use the name b
        // again. The key column codigo is also the retrieval argument, so one typed number is
        // enough to find the record.
        rt::DataObjectBuilder b(QStringLiteral("d_abm_maestro"), rt::Presentation::Freeform);
        b.select(QStringLiteral("select codigo, nombre from abm_maestro where codigo = :codigo"))
            .argument(QStringLiteral("codigo"), QStringLiteral("number"))
            .update(QStringLiteral("abm_maestro"))
            .band(QStringLiteral("detail"), 200);
        b.column(QStringLiteral("codigo"), QStringLiteral("decimal(0)")).key().edit().tab(10).at(400, 20, 300, 70);
        b.column(QStringLiteral("nombre"), QStringLiteral("char(30)")).edit().tab(20).at(400, 110, 900, 70);
        rt::registerDataObject(b.build());
    }
    rt::DataObjectBuilder b(QStringLiteral("d_abm_detalle"), rt::Presentation::Grid);
    b.select(QStringLiteral("select codigo, linea, texto from abm_detalle where codigo = :codigo order by linea"))
        .argument(QStringLiteral("codigo"), QStringLiteral("number"))
        .update(QStringLiteral("abm_detalle"))
        .band(QStringLiteral("header"), 72)
        .band(QStringLiteral("detail"), 76);
    // The detail's codigo has no tab order, unlike linea and texto. The tests never type it, yet
    // they find saved lines by it, so the form has to carry the master's key into the detail rows.
    b.column(QStringLiteral("codigo"), QStringLiteral("decimal(0)")).key().edit().label(QStringLiteral("Codigo"), 5, 4, 300, 64)
        .at(5, 4, 300, 68);
    b.column(QStringLiteral("linea"), QStringLiteral("decimal(0)")).key().edit().tab(10)
        .label(QStringLiteral("Linea"), 310, 4, 300, 64).at(310, 4, 300, 68);
    b.column(QStringLiteral("texto"), QStringLiteral("char(30)")).edit().tab(20)
        .label(QStringLiteral("Texto"), 615, 4, 900, 64).at(615, 4, 900, 68);
    rt::registerDataObject(b.build());
}

// Gives w_abm_doble the data objects it needs to run and exposes its two grids, so that tests can
// read rows and statuses directly instead of through the screen.
class w_abm_prueba_doble : public w_abm_doble
{
public:
    w_abm_prueba_doble()
    {
        // Both names must already be registered when the form is built; SetUp() calls
        // registerTestObjects() before a test can reach openForm().
        dw_datos->setDataObject(QStringLiteral("d_abm_maestro"));
        dw_detalles->setDataObject(QStringLiteral("d_abm_detalle"));
    }
    WindowGrid *master() const { return dw_datos; }
    WindowGrid *detail() const { return dw_detalles; }
};

class MasterDetailFormTest : public basewindows_test::MaintenanceSuite
{
protected:
    // The base suite is set up first because database() is needed for the two statements that
    // follow. The tables are created once and shared by the tests, so SetUp() has to reset their
    // contents.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        transaction_test::adminExec(database(),
            QStringLiteral("CREATE TABLE abm_maestro (codigo numeric(10,0) PRIMARY KEY, nombre varchar(30))"));
        // NOT NULL on texto is what lets a test make the detail fail after the master row was
        // accepted. The key spans codigo and linea, so the same line number may occur under
        // different masters.
        transaction_test::adminExec(database(),
            QStringLiteral("CREATE TABLE abm_detalle (codigo numeric(10,0) NOT NULL, linea numeric(10,0) NOT NULL, "
                           "texto varchar(30) NOT NULL, PRIMARY KEY (codigo, linea))"));
    }

    // Restores the same start for each test: master 3 with two lines and master 4 with none. Keys
    // such as 5, 6 and 9 are absent, which is why the tests use them for new records. The commit
    // comes last so that no transaction is pending on m_sqlca when the form opens and the later
    // transactionOpen() checks speak of the form's own work.
    void SetUp() override
    {
        MaintenanceSuite::SetUp();
        registerTestObjects();
        rt::WindowRegistry::registerClass<w_abm_prueba_doble>(kForm);
        admin(QStringLiteral("DELETE FROM abm_detalle"));
        admin(QStringLiteral("DELETE FROM abm_maestro"));
        admin(QStringLiteral("INSERT INTO abm_maestro VALUES (3, 'Tres'), (4, 'Cuatro')"));
        admin(QStringLiteral("INSERT INTO abm_detalle VALUES (3, 1, 'Tres uno'), (3, 2, 'Tres dos')"));
        m_sqlca->commit();
    }

    w_abm_prueba_doble *openForm() { return MaintenanceSuite::openForm<w_abm_prueba_doble>(kForm); }
    // Rows count from 1. The helper also leaves the cell, which matters for codigo: the record is
    // loaded or started once the key has been accepted.
    void enter(const QString &grid, const QString &column, long row, const QString &text)
    {
        intl::test::enterCell(driver(), grid, column, row, text);
    }

    // Counts stored lines with a query, not the rows of the grid, so a test can tell a pending
    // change from a saved one. A codigo without lines gives 0.
    static int detailRows(int codigo)
    {
        return scalar(QStringLiteral("select count(*) from abm_detalle where codigo = ?"), {codigo}).toInt();
    }
};

// Sizes and positions are in the layout units returned by rt::unitGeometry. With a width of 402,
// cb_1 covers 247 to 649 and cb_2 starts at 686, so the buttons do not touch; cb_5 ends at 3501,
// inside the window's 3771.
TEST_F(MasterDetailFormTest, StandsAtItsSizeWithTheMasterOverTheDetailAndOneRowOfButtons)
{
    w_abm_prueba_doble *form = openForm();
    EXPECT_EQ(rt::unitGeometry(form).size(), QSize(3771, 2548));
    const struct
    {
        const char *button;
        const char *caption;
        int x;
    } row[] = {{"cb_1", "Aceptar", 247}, {"cb_2", "Eliminar", 686}, {"cb_3", "Eliminar Item", 1138},
               {"cb_4", "Cancelar", 1609}, {"cb_5", "Cerrar", 3099}};
    for (const auto &b : row) {
        SCOPED_TRACE(b.button);
        const QString name = QString::fromLatin1(b.button);
        EXPECT_EQ(rt::unitGeometry(driver().control(name)), QRect(b.x, 2204, 402, 112));
        EXPECT_EQ(driver().text(name), QString::fromUtf8(b.caption));
    }
    const QRect master = rt::unitGeometry(driver().control(kMaster));
    const QRect detail = rt::unitGeometry(driver().control(kDetail));
    EXPECT_EQ(master.left(), detail.left());
    EXPECT_LT(master.bottom(), detail.top());
    // 2204 is the top of the button row checked above, so the detail must end before the buttons
    // begin.
    EXPECT_LT(detail.bottom(), 2204);
}

TEST_F(MasterDetailFormTest, SavesMasterAndFilledDetailsTogetherSkippingTheEmptyRow)
{
    w_abm_prueba_doble *form = openForm();
    // Key 5 is not stored, so the form keeps the typed number and offers one empty detail row
    // instead of loading anything.
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("5"));
    EXPECT_EQ(form->master()->GetItem(1, QStringLiteral("codigo")).toLong(), 5);
    EXPECT_EQ(form->detail()->RowCount(), 1);
    enter(kMaster, QStringLiteral("nombre"), 1, QStringLiteral("Cinco"));

    enter(kDetail, QStringLiteral("linea"), 1, QStringLiteral("1"));
    // No cell is named here: enter() left linea by Tab, and texto is next in the tab order, so the
    // text goes into the cell that is now current.
    driver().typeInGrid(kDetail, QStringLiteral("Primera"));
    driver().pressInGrid(kDetail, rt::vk::Enter);   // adds the placeholder row the user leaves empty
    ASSERT_EQ(form->detail()->RowCount(), 2);
    // The status New, as opposed to NewModified, marks a row nobody has typed in. The save relies
    // on that difference: inserting this row would fail, because its linea and texto are null and
    // the table refuses both.
    EXPECT_EQ(form->detail()->GetRowStatus(2), rt::ItemStatus::New);

    driver().click(QStringLiteral("cb_1"));

    EXPECT_EQ(scalar(QStringLiteral("select nombre from abm_maestro where codigo = 5")).toString(), QStringLiteral("Cinco"));
    EXPECT_EQ(detailRows(5), 1);
    EXPECT_EQ(scalar(QStringLiteral("select texto from abm_detalle where codigo = 5 and linea = 1")).toString(),
              QStringLiteral("Primera"));
    EXPECT_FALSE(transactionOpen());
    // back to a new record: one empty row in each grid
    EXPECT_EQ(form->master()->RowCount(), 1);
    EXPECT_TRUE(form->master()->GetItem(1, QStringLiteral("codigo")).isNull());
    EXPECT_EQ(form->detail()->RowCount(), 1);
}

// The master insert succeeds and the detail insert fails, so the two must share one transaction:
// if the master were committed on its own, the count for codigo 6 would be 1 instead of 0.
TEST_F(MasterDetailFormTest, AFailedDetailUndoesTheMasterAndKeepsEverythingPending)
{
    w_abm_prueba_doble *form = openForm();
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("6"));
    enter(kMaster, QStringLiteral("nombre"), 1, QStringLiteral("Seis"));
    enter(kDetail, QStringLiteral("linea"), 1, QStringLiteral("1"));   // no text: the table refuses it
    // Starts as true so that the check after the click also fails if the callback below never
    // runs.
    bool lockedWhileShown = true;
    {
        // The boxes are expected in this order, first the one with the SQL error and then the
        // form's own message. The block limits the script to the failing save; the retry further
        // down expects no box.
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"),
                                  [&lockedWhileShown](const rt::MessageBoxRequest &box) {
                                      // the master row written is undone before the box
                                      lockedWhileShown = transactionOpen();
                                      return box.title == QLatin1String("SQL");
                                  })
            .expectMessage(QStringLiteral("Error de grabacion"),
                           QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
        driver().click(QStringLiteral("cb_1"));
    }
    EXPECT_FALSE(lockedWhileShown);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_maestro where codigo = 6")).toInt(), 0);
    EXPECT_FALSE(transactionOpen());
    // Both rows must still count as new and unsaved. If the master had been marked as stored after
    // its insert was undone, the retry would not insert it again and codigo 6 would be missing.
    EXPECT_EQ(form->master()->GetRowStatus(1), rt::ItemStatus::NewModified);
    EXPECT_EQ(form->detail()->GetRowStatus(1), rt::ItemStatus::NewModified);

    enter(kDetail, QStringLiteral("texto"), 1, QStringLiteral("Seis uno"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select nombre from abm_maestro where codigo = 6")).toString(), QStringLiteral("Seis"));
    EXPECT_EQ(detailRows(6), 1);
}

TEST_F(MasterDetailFormTest, ARefusedCommitIsReportedAndKeepsBothGrids)
{
    // Here the inserts themselves are accepted and the error arrives at the commit, a later point
    // than in the previous test. The record uses 9 as its key because that is the value the helper
    // has refused.
    refuseNinesAtCommit(QStringLiteral("abm_detalle"));
    w_abm_prueba_doble *form = openForm();
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("9"));
    enter(kMaster, QStringLiteral("nombre"), 1, QStringLiteral("Nueve"));
    enter(kDetail, QStringLiteral("linea"), 1, QStringLiteral("1"));
    enter(kDetail, QStringLiteral("texto"), 1, QStringLiteral("Nueve uno"));
    saveExpectingRefusedCommit();
    // The refusal is lifted before the second cb_1, so the retry differs from the first attempt
    // only in the server's answer, not in anything the user typed.
    acceptNines(QStringLiteral("abm_detalle"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_maestro where codigo = 9")).toInt(), 0);
    EXPECT_FALSE(transactionOpen());
    EXPECT_EQ(form->master()->GetItemString(1, QStringLiteral("nombre")).toString(), QStringLiteral("Nueve"));
    ASSERT_EQ(form->detail()->RowCount(), 1);
    EXPECT_EQ(form->detail()->GetItemString(1, QStringLiteral("texto")).toString(), QStringLiteral("Nueve uno"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(detailRows(9), 1);
}

TEST_F(MasterDetailFormTest, LoadsTheMasterWithItsDetails)
{
    w_abm_prueba_doble *form = openForm();
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("3"));
    EXPECT_EQ(form->master()->GetItemString(1, QStringLiteral("nombre")).toString(), QStringLiteral("Tres"));
    // The detail query sorts by linea, so row 2 is the line numbered 2.
    ASSERT_EQ(form->detail()->RowCount(), 2);
    EXPECT_EQ(form->detail()->GetItemString(2, QStringLiteral("texto")).toString(), QStringLiteral("Tres dos"));
    EXPECT_FALSE(transactionOpen());

    // a master without details offers one empty row; reading alone leaves no transaction open
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("4"));
    EXPECT_EQ(form->master()->GetItemString(1, QStringLiteral("nombre")).toString(), QStringLiteral("Cuatro"));
    EXPECT_EQ(form->detail()->RowCount(), 1);
    EXPECT_EQ(form->detail()->GetRowStatus(1), rt::ItemStatus::New);
    EXPECT_FALSE(transactionOpen());
}

TEST_F(MasterDetailFormTest, RemovesDetailRowsOnlyWhenSaved)
{
    w_abm_prueba_doble *form = openForm();
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("3"));
    // The click makes row 1 current before cb_3 is pressed. Once it is removed, the former second
    // line has become row 1, which is why the same row is clicked again below.
    driver().clickCell(kDetail, QStringLiteral("texto"), 1);
    driver().click(QStringLiteral("cb_3"));
    EXPECT_EQ(form->detail()->RowCount(), 1);
    EXPECT_EQ(detailRows(3), 2);   // nothing is saved by Eliminar Item
    driver().clickCell(kDetail, QStringLiteral("texto"), 1);
    driver().click(QStringLiteral("cb_3"));
    // the last one gone, the grid offers a new empty row
    ASSERT_EQ(form->detail()->RowCount(), 1);
    EXPECT_EQ(form->detail()->GetRowStatus(1), rt::ItemStatus::New);

    // Saving now deletes both stored lines, from 2 to 0, while the empty New row is not inserted
    // and the master itself stays.
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(detailRows(3), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_maestro where codigo = 3")).toInt(), 1);
}

TEST_F(MasterDetailFormTest, DeletesTheMasterAfterConfirmation)
{
    w_abm_prueba_doble *form = openForm();
    // Master 4 has no lines, so this covers the deletion of the master row alone.
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("4"));
    {
        DialogScript script;
        // The last argument is the number of the button the script answers with; 1 confirms the
        // deletion.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        driver().click(QStringLiteral("cb_2"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_maestro where codigo = 4")).toInt(), 0);
    EXPECT_FALSE(transactionOpen());
    EXPECT_EQ(form->master()->RowCount(), 1);
    EXPECT_TRUE(form->master()->GetItem(1, QStringLiteral("codigo")).isNull());
}

TEST_F(MasterDetailFormTest, CancelarDropsPendingEdits)
{
    w_abm_prueba_doble *form = openForm();
    enter(kMaster, QStringLiteral("codigo"), 1, QStringLiteral("9"));
    enter(kMaster, QStringLiteral("nombre"), 1, QStringLiteral("Nueve"));
    driver().click(QStringLiteral("cb_4"));
    EXPECT_EQ(form->master()->RowCount(), 1);
    EXPECT_TRUE(form->master()->GetItem(1, QStringLiteral("codigo")).isNull());
    EXPECT_EQ(form->detail()->RowCount(), 1);
    // Key 9 was never stored, so the count shows that cancelling does not save the typed record on
    // its way to the empty one.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_maestro where codigo = 9")).toInt(), 0);
}

} // namespace
