// The grid control over a real database: retrieve, the events around it, database errors.
#include "datagrid_fixture.h"

#include "runtime/window/virtual_keys.h"
#include "support/database.h"
#include "support/dialog_script.h"
#include "support/text_recorder.h"
#include "transaction_paths.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using intl::test::DialogScript;
using intl::test::GridWindow;

namespace {

// The table and the data objects are made once for the suite, while each test gets its own fixture
// object and so its own connection in tx. Tests only read the table, so its three rows hold for
// all of them.
class DataGridDatabase : public intl::test::DatabaseSuite
{
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // Without a valid database there is nowhere to create the table, so the set-up stops
        // before any statement is sent.
        if (!database().isValid())
            return;
        transaction_test::adminExec(database(), u"create table gd_items (id integer primary key, name varchar(40), amount numeric(12,2))"_s);
        // Gives ids 1 to 3 with amounts 10.50, 21.00 and 31.50. The row counts and texts expected
        // below come from these.
        transaction_test::adminExec(database(), u"insert into gd_items select g, 'Articulo ' || g, g * 10.5 from generate_series(1, 3) g"_s);
        // The argument desde becomes the lower bound on id, so Retrieve with 1, 2 or 3 brings 3, 2
        // or 1 rows, and 9 brings none.
        rt::DataObjectBuilder b(u"t_gd_items"_s, rt::Presentation::Grid);
        b.select(u"SELECT id, name, amount FROM gd_items WHERE id >= :desde ORDER BY id"_s)
            .argument(u"desde"_s, u"long"_s)
            .update(u"gd_items"_s)
            .band(u"header"_s, 60)
            .band(u"detail"_s, 70);
        b.column(u"id"_s, u"long"_s).key().tab(10).label(u"Id"_s, 5, 0, 200, 56).at(5, 0, 200, 66);
        b.column(u"name"_s, u"char(40)"_s).tab(20).label(u"Nombre"_s, 210, 0, 700, 56).at(210, 0, 700, 66);
        b.column(u"amount"_s, u"decimal(2)"_s).format(u"#,##0.00"_s).tab(30).at(915, 0, 400, 66);
        rt::registerDataObject(b.build());
        // Registered without trouble although its table does not exist: the error comes from the
        // server when a grid retrieves.
        rt::DataObjectBuilder broken(u"t_gd_roto"_s, rt::Presentation::Grid);
        broken.select(u"SELECT id FROM gd_no_existe"_s);
        broken.column(u"id"_s, u"long"_s).at(5, 0, 200, 66);
        rt::registerDataObject(broken.build());
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        transaction_test::configureAdmin(tx, transaction_test::Path::Native, database().name());
        // A fatal failure in SetUp keeps the test body from running, so no test works on an
        // unconnected transaction.
        ASSERT_EQ(tx.connect(), rt::Transaction::success) << tx.sqlerrtext().toStdString();
    }

    rt::Transaction tx;
};

} // namespace

TEST_F(DataGridDatabase, RetrieveShowsTheRowsAndRaisesItsEvents)
{
    GridWindow w(u"t_gd_items"_s);
    w.grid()->SetTransObject(&tx);
    // The spy has to exist before Retrieve, as it counts only the signals sent after its creation.
    QSignalSpy rowsChanged(w.grid(), &rt::DataGrid::rowsChanged);
    EXPECT_EQ(w.grid()->Retrieve(rt::Value::fromLong(2)), 2);
    EXPECT_EQ(w.grid()->GetRow(), 1);
    EXPECT_GE(rowsChanged.count(), 1);
    EXPECT_TRUE(w.grid()->log.contains(u"rowfocuschanged 1"_s));
    intl::test::TextRecorder recorder(w.grid()->viewport()->size());
    // Painting into a recorder lets the test look for the drawn texts. The 31,50 is the amount of
    // id 3, 3 * 10.5, shown through the column's format with a decimal comma.
    w.grid()->viewport()->render(&recorder);
    EXPECT_TRUE(recorder.contains(u"Articulo 2"_s));
    EXPECT_TRUE(recorder.contains(u"31,50"_s));
}

TEST_F(DataGridDatabase, HandlerThatRetrievesItsOwnGridKeepsItConsistent)
{
    GridWindow w(u"t_gd_items"_s);
    w.grid()->SetTransObject(&tx);
    ASSERT_EQ(w.grid()->Retrieve(rt::Value::fromLong(1)), 3);
    // The handler swaps the rows while the edit that raised it is still being accepted. Retrieving
    // from 3 leaves one row, so row 2, where the typing was done, no longer exists when the answer
    // 0 accepts the text.
    w.grid()->onItemChanged = [&](long, const rt::GridObject &, const QString &) {
        w.grid()->Retrieve(rt::Value::fromLong(3));
        return 0L;
    };
    w.driver().clickCell(u"dw_1"_s, u"name"_s, 2);
    w.driver().typeInGrid(u"dw_1"_s, u"Cambiado"_s);
    w.driver().pressInGrid(u"dw_1"_s, rt::vk::Tab);
    ASSERT_EQ(w.grid()->RowCount(), 1);
    // The row keeps the text from the database and counts as unmodified, so the accepted text was
    // not written to a row that took the old one's place.
    EXPECT_EQ(w.grid()->GetItemString(1, u"name"_s).toString(), u"Articulo 3"_s);
    EXPECT_EQ(w.grid()->ModifiedCount(), 0);
}

TEST_F(DataGridDatabase, DbErrorAnsweringZeroShowsTheRuntimeBox)
{
    // Answer 0 leaves the error to the runtime, which shows its box; answer 1 means the handler
    // dealt with it. Retrieve gives -1 and the event is raised once either way.
    for (const long answer : {0L, 1L}) {
        SCOPED_TRACE(answer);
        GridWindow w(u"t_gd_roto"_s);
        w.grid()->SetTransObject(&tx);
        w.grid()->dberrorAnswer = answer;
        DialogScript script;
        if (answer == 0) {
            script.expectMessageWhere(u"the database error box"_s, [](const rt::MessageBoxRequest &box) {
                // 42P01 is PostgreSQL's code for an undefined table. Only the start of the text is
                // compared, as the server's own message may vary.
                return box.title == u"Error de base de datos"_s && box.text.startsWith(u"SQLSTATE = 42P01"_s);
            });
        }
        EXPECT_EQ(w.grid()->Retrieve(), -1);
        script.verify();
        EXPECT_EQ(w.grid()->events(u"dberror"_s).size(), 1);
        // PostgreSQL refuses further statements in a transaction after an error until it is rolled
        // back, and the next pass uses the same tx.
        tx.rollback();
    }
}

TEST_F(DataGridDatabase, ColumnsKeepTheirAttributesAcrossRetrieve)
{
    GridWindow w(u"t_gd_items"_s);
    w.grid()->SetTransObject(&tx);
    // One call sets several attributes, and an empty answer means all were taken. The colour 65280
    // is 255 * 256, pure green, which the pixel check at the end looks for.
    ASSERT_EQ(w.grid()->Modify(u"name.background.mode=0 name.background.color=65280 amount.protect=1 id.visible=0"_s), QString());
    ASSERT_EQ(w.grid()->Retrieve(rt::Value::fromLong(1)), 3);
    ASSERT_EQ(w.grid()->Retrieve(rt::Value::fromLong(2)), 2);
    EXPECT_EQ(w.grid()->Describe(u"name.background.color amount.protect id.visible"_s), u"65280\n1\n0"_s);
    // The protection still works after two retrieves and is not merely reported by Describe: the
    // column refuses to become current.
    EXPECT_EQ(w.grid()->SetColumn(u"amount"_s), -1);
    const QRect cell = w.grid()->objectRect(u"name"_s, 1);
    EXPECT_EQ(w.grid()->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.bottom() - 3), QColor(0, 255, 0));
}

TEST_F(DataGridDatabase, EveryRetrieveRaisesRowFocusChangedForItsFirstRow)
{
    // a browse highlights its current row in rowfocuschanged: a second search that leaves row 1
    // current must raise it again, the rows being other rows
    GridWindow w(u"t_gd_items"_s);
    w.grid()->SetTransObject(&tx);
    // The raised figures add up over the whole test because the log is not cleared. Retrieving
    // from 2 twice brings the same rows yet raises the event again, from 2 to 3; from 9 brings no
    // rows, so the count stays at 3 until the last retrieve makes it 4.
    const struct
    {
        long from;
        long rows;
        int raised;   // rowfocuschanged 1 so far
    } retrieves[] = {{1, 3, 1}, {2, 2, 2}, {2, 2, 3}, {9, 0, 3}, {3, 1, 4}};
    for (const auto &r : retrieves) {
        SCOPED_TRACE(r.from);
        EXPECT_EQ(w.grid()->Retrieve(rt::Value::fromLong(r.from)), r.rows);
        EXPECT_EQ(w.grid()->events(u"rowfocuschanged"_s).count(u"rowfocuschanged 1"_s), r.raised);
    }
    // a sort keeps the rows: no row focus change of its own
    w.grid()->SetSort(u"id D"_s);
    w.grid()->Sort();
    EXPECT_EQ(w.grid()->events(u"rowfocuschanged"_s).count(u"rowfocuschanged 1"_s), 4);
}

TEST_F(DataGridDatabase, RowsArrivingBelowAFullScreenLeaveItUnpainted)
{
    rt::DataObjectBuilder b(u"t_gd_muchos"_s, rt::Presentation::Grid);
    // With retrieve.asneeded the 3000 rows come in batches, some after Retrieve has returned, and
    // far more of them than one screen can show.
    b.select(u"SELECT g AS id, 'Articulo ' || g AS name FROM generate_series(1, 3000) g"_s)
        .property(u"retrieve.asneeded"_s, u"yes"_s)
        .band(u"detail"_s, 70);
    b.column(u"id"_s, u"long"_s).at(5, 0, 200, 66);
    b.column(u"name"_s, u"char(40)"_s).at(210, 0, 700, 66);
    rt::registerDataObject(b.build());
    GridWindow w(u"t_gd_muchos"_s);
    w.grid()->SetTransObject(&tx);
    intl::test::WindowDriver::settle();
    w.grid()->Retrieve();
    // the first screen is painted once; the batches after it fall below the screen
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Counts paint events and lets them through, since answering false passes the event on
            // to the viewport.
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    w.grid()->viewport()->installEventFilter(&counter);
    // The remaining batches arrive while events are processed, so the test waits on the store and
    // not on the return of Retrieve.
    intl::test::WindowDriver::waitFor([&] { return !w.grid()->store().isRetrieving(); }, 20000);
    intl::test::WindowDriver::settle();
    EXPECT_EQ(w.grid()->RowCount(), 3000);
    // One paint is allowed because the first screen may still be waiting to be drawn when the
    // filter is installed. Repainting for each batch would go past it.
    EXPECT_LE(counter.paints, 1);
}
