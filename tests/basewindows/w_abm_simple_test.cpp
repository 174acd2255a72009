/*
 * Drives a maintenance form with one freeform record through loading, saving, changing and
 * deleting, and checks both the grid and the table behind it. A descendant of w_abm_simple
 * supplies the data object and counts calls to ue_nuevo, while the fixture resets the table to two
 * known records before each test. Typing a key and leaving the column makes the form read that
 * record or start a new one, and cb_1 then saves it. Other tests cover failed reads, layout and
 * the highlight of the current column. The last one checks, without a window, how a column's type
 * text selects the way its key is read.
 */
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "basewindows/key_column.h"
#include "basewindows/w_abm_simple.h"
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

const QString kForm = QStringLiteral("w_abm_prueba");
const QString kGrid = QStringLiteral("dw_datos");

// One record of a small table of our own, shown freeform: the key, a text, an amount the table
// refuses below zero, and a check box.
void registerTestObject()
{
    // The columns are chosen to give the tests different edit styles: plain edits, an edit mask
    // and a check box storing S or N. They share the background 16777215, the value the highlight
    // test expects a column to return to when it loses the highlight.
    rt::DataObjectBuilder b(QStringLiteral("d_abm_prueba"), rt::Presentation::Freeform);
    b.select(QStringLiteral("select codigo, descripcion, importe, activo from abm_prueba where codigo = :codigo"))
        .argument(QStringLiteral("codigo"), QStringLiteral("number"))
        .update(QStringLiteral("abm_prueba"))
        .band(QStringLiteral("detail"), 400);
    b.column(QStringLiteral("codigo"), QStringLiteral("decimal(0)")).key().edit().tab(10).background(16777215)
        .at(400, 20, 300, 70);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(30)")).edit().tab(20).background(16777215)
        .at(400, 110, 900, 70);
    b.column(QStringLiteral("importe"), QStringLiteral("decimal(2)")).editMask(QStringLiteral("###,##0.00"))
        .tab(30).background(16777215).at(400, 200, 400, 70);
    b.column(QStringLiteral("activo"), QStringLiteral("char(1)")).checkBox(QStringLiteral("S"), QStringLiteral("N"))
        .tab(40).background(16777215).at(400, 290, 300, 70);
    rt::registerDataObject(b.build());
}

// The smallest descendant form: it gives the grid its data object and counts the calls that
// must reach its own version of ue_nuevo.
class w_abm_prueba : public w_abm_simple
{
public:
    // The data object must be registered before the form is built, which SetUp() takes care of.
    w_abm_prueba()
    {
        setWindowTitle(QStringLiteral("Prueba"));
        dw_datos->setDataObject(QStringLiteral("d_abm_prueba"));
    }
    // Counts completed calls of the override below; tests compare differences, not totals.
    int nuevos = 0;

    // The base version runs first, so the count rises only after the empty record has been
    // prepared. A call that bypassed the override would still clear the form but leave the count
    // unchanged.
    void ue_nuevo() override
    {
        w_abm_simple::ue_nuevo();
        ++nuevos;
    }
    WindowGrid *grid() const { return dw_datos; }
};

class SingleGridFormTest : public basewindows_test::MaintenanceSuite
{
protected:
    // Created once for the suite. The CHECK on importe is the means of making a save fail: -5 is
    // refused when the row is written, while 5 passes.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        transaction_test::adminExec(database(),
            QStringLiteral("CREATE TABLE abm_prueba (codigo numeric(10,0) PRIMARY KEY, descripcion varchar(30), "
                           "importe numeric(12,2) CHECK (importe >= 0), activo varchar(1))"));
    }

    // Leaves records 1 and 2 in the table, so keys 7, 8 and 9 are free for tests of new records.
    // The final commit makes sure no transaction is pending on m_sqlca before the form does its
    // own work.
    void SetUp() override
    {
        MaintenanceSuite::SetUp();
        registerTestObject();
        rt::WindowRegistry::registerClass<w_abm_prueba>(kForm);
        admin(QStringLiteral("DELETE FROM abm_prueba"));
        admin(QStringLiteral("INSERT INTO abm_prueba VALUES (1, 'Uno', 10, 'S'), (2, 'Dos', 20, 'N')"));
        m_sqlca->commit();
    }

    w_abm_prueba *openForm() { return MaintenanceSuite::openForm<w_abm_prueba>(kForm); }
    // Types into a column of the form's one row and leaves it with Tab, as a user does.
    void enter(const QString &column, const QString &text) { intl::test::enterCell(driver(), kGrid, column, 1, text); }
};

TEST_F(SingleGridFormTest, OpensOnOneEmptyRecord)
{
    w_abm_prueba *form = openForm();
    EXPECT_EQ(form->grid()->RowCount(), 1);
    // Columns can be addressed by number as well as by name, counted from 1; the first one is
    // codigo.
    EXPECT_TRUE(form->grid()->GetItem(1, 1).isNull());
    EXPECT_EQ(driver().text(QStringLiteral("cb_1")), QStringLiteral("Aceptar"));
    EXPECT_EQ(driver().text(QStringLiteral("cb_4")), QStringLiteral("Cerrar"));
}

TEST_F(SingleGridFormTest, LoadsARecordByItsKeyAndCommitsTheRead)
{
    w_abm_prueba *form = openForm();
    enter(QStringLiteral("codigo"), QStringLiteral("2"));
    EXPECT_EQ(form->grid()->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Dos"));
    // Column 0 asks for the status of the row as a whole. NotModified shows that the loaded
    // values, including the key the user typed, do not count as changes to save.
    EXPECT_EQ(form->grid()->GetItemStatus(1, 0), rt::ItemStatus::NotModified);
    EXPECT_FALSE(transactionOpen());
    // While a cell is being edited the focus may sit on an editor inside the grid instead of on
    // the grid itself, so both are accepted.
    EXPECT_TRUE(form->grid()->hasFocus() || form->grid()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(SingleGridFormTest, KeyNotOnFileStartsANewRecordThatSavesWithCommit)
{
    w_abm_prueba *form = openForm();
    // Key 7 is not stored. The form must keep the number in the new record, as the user would
    // otherwise have to type it twice.
    enter(QStringLiteral("codigo"), QStringLiteral("7"));
    const rt::Value key = form->grid()->GetItem(1, QStringLiteral("codigo"));
    EXPECT_EQ(key.toLong(), 7);
    EXPECT_TRUE(form->grid()->GetItem(1, QStringLiteral("descripcion")).isNull());
    EXPECT_FALSE(transactionOpen());   // a read that found nothing holds no transaction open

    enter(QStringLiteral("descripcion"), QStringLiteral("Siete"));
    // The comma is typed as the decimal separator. The value has to arrive as seventy and a half,
    // and the query below reads it as text, so the two decimals of numeric(12,2) show as 70.50
    // without passing through a floating-point number.
    enter(QStringLiteral("importe"), QStringLiteral("70,5"));
    // Opening the form and entering an unknown key may already have called ue_nuevo, so the count
    // is taken just before saving and must rise by exactly one.
    const int nuevosBefore = form->nuevos;
    driver().click(QStringLiteral("cb_1"));

    EXPECT_EQ(scalar(QStringLiteral("select descripcion from abm_prueba where codigo = 7")).toString(),
              QStringLiteral("Siete"));
    EXPECT_EQ(scalar(QStringLiteral("select importe::text from abm_prueba where codigo = 7")).toString(),
              QStringLiteral("70.50"));
    EXPECT_FALSE(transactionOpen());
    // the same window shows a fresh empty record, through the descendant's ue_nuevo
    EXPECT_EQ(form->nuevos, nuevosBefore + 1);
    EXPECT_EQ(form->grid()->RowCount(), 1);
    EXPECT_TRUE(form->grid()->GetItem(1, QStringLiteral("codigo")).isNull());
}

TEST_F(SingleGridFormTest, FailedSaveRollsBackAndKeepsTheUsersDataForARetry)
{
    w_abm_prueba *form = openForm();
    enter(QStringLiteral("codigo"), QStringLiteral("8"));
    enter(QStringLiteral("descripcion"), QStringLiteral("Ocho"));
    // The negative amount breaks the table's CHECK, so the error comes from the server and not
    // from the entry in the grid.
    enter(QStringLiteral("importe"), QStringLiteral("-5"));
    // Begins as true so that a callback that never runs cannot pass for a finished rollback.
    bool lockedWhileShown = true;
    {
        DialogScript script;
        // The first box must carry the server's own message, recognised by the table name in it.
        // The text \"No change\" would mean the error was read after the rollback had replaced it,
        // so the form has to keep the message before undoing the work.
        script.expectMessageWhere(QStringLiteral("\"SQL\" box with the server's text"),
                                  [&lockedWhileShown](const rt::MessageBoxRequest &box) {
                                      // undone before the box: no other user waits while it is open
                                      lockedWhileShown = transactionOpen();
                                      return box.title == QLatin1String("SQL") && box.text.contains(QLatin1String("abm_prueba"))
                                          && !box.text.contains(QLatin1String("No change"))
                                          && box.icon == rt::MessageIcon::StopSign;
                                  })
            .expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        driver().click(QStringLiteral("cb_1"));
    }
    EXPECT_FALSE(lockedWhileShown);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_prueba where codigo = 8")).toInt(), 0);
    EXPECT_FALSE(transactionOpen());
    EXPECT_EQ(form->grid()->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Ocho"));
    // NewModified keeps the row marked for an insert. Any status that means stored would make the
    // retry look for a record 8 that the rollback removed.
    EXPECT_EQ(form->grid()->GetRowStatus(1), rt::ItemStatus::NewModified);

    // corrected, the same pending record saves
    enter(QStringLiteral("importe"), QStringLiteral("5"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from abm_prueba where codigo = 8")).toString(),
              QStringLiteral("Ocho"));
}

TEST_F(SingleGridFormTest, ARefusedCommitIsReportedAndKeepsTheInput)
{
    // The refusal comes at the commit, after the insert has been accepted, so a form that looked
    // only at the result of the update would wrongly treat the record as saved. Key 9 is what
    // triggers it.
    refuseNinesAtCommit(QStringLiteral("abm_prueba"));
    w_abm_prueba *form = openForm();
    enter(QStringLiteral("codigo"), QStringLiteral("9"));
    enter(QStringLiteral("descripcion"), QStringLiteral("Nueve"));
    saveExpectingRefusedCommit();
    // Lifted before the retry, so that the second cb_1 can succeed with unchanged input.
    acceptNines(QStringLiteral("abm_prueba"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_prueba where codigo = 9")).toInt(), 0);
    EXPECT_FALSE(transactionOpen());
    // not cleared as if saved: the same Aceptar stores it once the server takes it
    EXPECT_EQ(form->grid()->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Nueve"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from abm_prueba where codigo = 9")).toString(),
              QStringLiteral("Nueve"));
}

TEST_F(SingleGridFormTest, ChangesAStoredRecord)
{
    w_abm_prueba *form = openForm();
    // The key loads record 1, so the save has to be an update: inserting a second row with codigo
    // 1 would break the primary key.
    enter(QStringLiteral("codigo"), QStringLiteral("1"));
    enter(QStringLiteral("descripcion"), QStringLiteral("Uno cambiado"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select descripcion from abm_prueba where codigo = 1")).toString(),
              QStringLiteral("Uno cambiado"));
    // An update ends like an insert, with the form back on an empty record.
    EXPECT_TRUE(form->grid()->GetItem(1, QStringLiteral("codigo")).isNull());
}

TEST_F(SingleGridFormTest, DeletesOnlyAfterConfirmation)
{
    w_abm_prueba *form = openForm();
    enter(QStringLiteral("codigo"), QStringLiteral("2"));
    {
        DialogScript script;
        // The script answers with button 2, which is Cancel in an OKCancel box; the record must
        // stay both in the table and on the screen. The second script answers 1, which is OK.
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 2);
        form->triggerEvent(QStringLiteral("ue_borrar"));
        // Stops the test here if no box was shown, since the lines below read the first message.
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].buttons, rt::MessageButtons::OKCancel);
        // The default is Cancel, so pressing Enter by reflex does not delete the record.
        EXPECT_EQ(script.messages()[0].defaultButton, 2);
        EXPECT_EQ(script.messages()[0].icon, rt::MessageIcon::StopSign);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_prueba where codigo = 2")).toInt(), 1);
    EXPECT_EQ(form->grid()->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Dos"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        form->triggerEvent(QStringLiteral("ue_borrar"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from abm_prueba where codigo = 2")).toInt(), 0);
    EXPECT_EQ(form->grid()->RowCount(), 1);
    EXPECT_TRUE(form->grid()->GetItem(1, QStringLiteral("codigo")).isNull());
}

TEST_F(SingleGridFormTest, AFailedReadIsReportedAndRolledBack)
{
    w_abm_prueba *form = openForm();
    // Renaming the table makes the form's select fail although the connection works. The data
    // object still names abm_prueba, so the read finds no such table.
    admin(QStringLiteral("ALTER TABLE abm_prueba RENAME TO abm_prueba_fuera"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"),
                                  [](const rt::MessageBoxRequest &box) { return box.title == QLatin1String("SQL"); })
            .expectMessage(QStringLiteral("Atencion"), QStringLiteral("Se ha producido un error durante la lectura de datos"));
        enter(QStringLiteral("codigo"), QStringLiteral("1"));
    }
    // The name must be restored within the test: the table is created once for the suite, and the
    // next SetUp() deletes from abm_prueba.
    admin(QStringLiteral("ALTER TABLE abm_prueba_fuera RENAME TO abm_prueba"));
    EXPECT_FALSE(transactionOpen());
    // Zero rows tell a failed read from a key that is not on file, which gives one row ready for
    // input.
    EXPECT_EQ(form->grid()->RowCount(), 0);   // no new record is started after a failed read
}

TEST_F(SingleGridFormTest, PutsAceptarAndCerrarSideBySideUnderTheGrid)
{
    w_abm_prueba *form = openForm();
    // Placed at the origin because the controls' positions are relative to the window; only its
    // size matters for the containment checks.
    const QRect window(QPoint(0, 0), rt::unitGeometry(form).size());
    const QRect grid = rt::unitGeometry(driver().control(kGrid));
    const QRect aceptar = rt::unitGeometry(driver().control(QStringLiteral("cb_1")));
    const QRect cerrar = rt::unitGeometry(driver().control(QStringLiteral("cb_4")));
    EXPECT_EQ(aceptar.size(), QSize(402, 112));
    EXPECT_EQ(cerrar.size(), QSize(402, 112));
    EXPECT_EQ(aceptar.top(), cerrar.top());
    EXPECT_LT(aceptar.right(), cerrar.left());
    // QRect::right() is left plus width minus 1, so two buttons that touch would give a difference
    // of 1, not 0. Any gap below 100 units passes.
    EXPECT_LT(cerrar.left() - aceptar.right(), 100);   // beside each other, not at both ends
    EXPECT_LT(grid.bottom(), aceptar.top());
    EXPECT_TRUE(window.contains(grid));
    EXPECT_TRUE(window.contains(cerrar));
}

TEST_F(SingleGridFormTest, AChangeOutsideTheKeyColumnLoadsNothing)
{
    w_abm_prueba *form = openForm();
    // The text 1 is also the key of a stored record. If the form took a change in any column for a
    // key, it would load record 1 and the description would read Uno.
    enter(QStringLiteral("descripcion"), QStringLiteral("1"));
    EXPECT_EQ(form->grid()->RowCount(), 1);
    EXPECT_TRUE(form->grid()->GetItem(1, QStringLiteral("codigo")).isNull());
    EXPECT_EQ(form->grid()->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("1"));
}

TEST_F(SingleGridFormTest, HighlightsTheFocusedTextColumn)
{
    w_abm_prueba *form = openForm();
    // Describe returns the colour as text, so the expected values are strings as well.
    const auto background = [form](const char *column) {
        return form->grid()->Describe(QString::fromUtf8(column) + QStringLiteral(".Background.Color"));
    };
    const QString grey = QStringLiteral("13160660");
    const QString white = QStringLiteral("16777215");

    driver().clickCell(kGrid, QStringLiteral("activo"), 1);   // the first highlight takes any style
    EXPECT_EQ(background("activo"), grey);
    // The form remembers the highlighted column and its edit style, which it needs to restore that
    // column when the focus moves on.
    EXPECT_EQ(form->ls_old_col, QStringLiteral("activo"));
    EXPECT_EQ(form->ls_old_estilo, QStringLiteral("checkbox"));

    driver().clickCell(kGrid, QStringLiteral("descripcion"), 1);
    EXPECT_EQ(background("activo"), white);
    EXPECT_EQ(background("descripcion"), grey);

    // Each move has two effects, the old column back to white and the new one to grey, so both are
    // checked.
    driver().clickCell(kGrid, QStringLiteral("importe"), 1);   // an edit mask is a text column too
    EXPECT_EQ(background("descripcion"), white);
    EXPECT_EQ(background("importe"), grey);

    driver().clickCell(kGrid, QStringLiteral("activo"), 1);   // a check box takes no highlight
    EXPECT_EQ(background("importe"), white);
    EXPECT_EQ(background("activo"), white);
    // The remembered column stays importe, although it is white again: a column that takes no
    // highlight does not replace it. This differs from the first click above, where nothing was
    // remembered yet and the check box was highlighted.
    EXPECT_EQ(form->ls_old_col, QStringLiteral("importe"));
    EXPECT_EQ(form->ls_old_estilo, QStringLiteral("editmask"));
}

// Calls the rule directly, so it needs neither the fixture nor a database. The number in
// parentheses makes no difference for decimal and char, but the type name must match as a whole:
// datetime is not read as date, nor numbers as number. A type without a rule gives Unset.
TEST(KeyColumnRule, ReadsTheKeyByTheColumnsTypeText)
{
    const struct
    {
        const char *lstipo;
        KeyReading reading;
    } cases[] = {
        {"number", KeyReading::Number},   {"long", KeyReading::Number},     {"integer", KeyReading::Number},
        {"decimal(0)", KeyReading::Number}, {"decimal(6)", KeyReading::Number}, {"char(13)", KeyReading::Text},
        {"char(10)", KeyReading::Text},   {"date", KeyReading::Date},       {"datetime", KeyReading::Unset},
        {"time", KeyReading::Unset},      {"!", KeyReading::Unset},         {"numbers", KeyReading::Unset},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lstipo);
        EXPECT_EQ(keyReadingFor(QString::fromUtf8(c.lstipo)), c.reading);
    }
}

} // namespace
