/*
 * Supplies the grid tests with data objects over the clientes table, five fixed customers, a
 * connected transaction and a window holding one grid. The transaction is made once per suite,
 * published through globals::sqlca and dropped before the database is. Data objects are registered
 * again before each test. The free helpers read a column as texts, choose from a pop-up menu and
 * drag a row with simulated mouse events.
 */
#include "grid_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "grid/register.h"
#include "runtime/value/builtins.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/transaction_paths.h"
#include "globals/globals.h"
#include "startup/uo_transaction.h"

using namespace Qt::StringLiterals;

namespace grid_test {

namespace {

rt::DataObject customers(const QString &name, rt::Presentation presentation, const QString &sort = QString())
{
    rt::DataObjectBuilder b(name, presentation);
    b.select(u"SELECT clientes, descripcion, telefono, limite, estado, ruc, mail FROM clientes ORDER BY clientes"_s);
    if (!sort.isEmpty())
        b.sort(sort);
    b.band(u"header"_s, 72).band(u"detail"_s, 76);
    const auto place = [](rt::ColumnBuilder column, const QString &caption, int x, int width) {
        column.label(caption, x, 4, width, 64).at(x, 4, width, 68);
    };
    place(b.column(u"clientes"_s, u"decimal(0)"_s), u"Codigo"_s, 5, 250);
    place(b.column(u"descripcion"_s, u"char(150)"_s), u"Descripcion"_s, 260, 700);
    place(b.column(u"telefono"_s, u"char(15)"_s), u"Telefono"_s, 965, 400);
    // Laid out without place, which sets neither a number format nor right alignment; its caption
    // is therefore a separate text.
    b.column(u"limite"_s, u"decimal(2)"_s).format(u"#,##0.00"_s).alignment(rt::Alignment::Right).at(1370, 4, 400, 68);
    b.text(u"limite_t"_s, u"Limite"_s).at(1370, 4, 400, 64).alignment(rt::Alignment::Right);
    place(b.column(u"estado"_s, u"char(1)"_s).codeTable({{u"Activo"_s, u"A"_s}, {u"Inactivo"_s, u"I"_s}}),
          u"Estado"_s, 1775, 350);
    b.column(u"ruc"_s, u"char(15)"_s).at(2130, 4, 300, 68);   // shown, without a caption
    b.column(u"mail"_s, u"char(75)"_s);                         // carried, not shown
    return b.build();
}

// Holds null until SetUpTestSuite fills it and again after TearDownTestSuite; in between it owns
// the object that globals::sqlca points to.
std::unique_ptr<uo_transaction> &suiteTransaction()
{
    static std::unique_ptr<uo_transaction> tx;
    return tx;
}

} // namespace

void registerTestObjects()
{
    registerGrid();
    rt::registerDataObject(customers(u"t_clientes"_s, rt::Presentation::Grid));
    rt::registerDataObject(customers(u"t_clientes_orden"_s, rt::Presentation::Grid, u"descripcion A"_s));
    rt::registerDataObject(customers(u"t_clientes_ficha"_s, rt::Presentation::Freeform, u"clientes A"_s));
}

void insertCustomers(intl::test::ScratchDatabase &db)
{
    // Contains ties and gaps: O'Brien, 1500.50 and '021 555' each occur twice, two telephones and
    // one limit are null, and ruc and mail are left out of every row.
    db.exec(u"INSERT INTO clientes (clientes, descripcion, telefono, limite, estado) VALUES "
            "(1, 'O''Brien', '099 111', 1500.50, 'A'), (2, 'Zapata', NULL, 250.00, 'I'), "
            "(3, 'Alvarez', '021 555', 1500.50, 'A'), (4, 'O''Brien', NULL, 99.90, 'A'), "
            "(5, 'Benitez', '021 555', NULL, 'I')"_s);
}

void GridSuite::SetUpTestSuite()
{
    DatabaseSuite::SetUpTestSuite();
    if (!database().isValid())
        return;
    insertCustomers(database());
    suiteTransaction() = std::make_unique<uo_transaction>();
    transaction_test::configureAdmin(*suiteTransaction(), transaction_test::Path::Native, database().name());
    suiteTransaction()->connect();
    globals::sqlca = suiteTransaction().get();
}

void GridSuite::TearDownTestSuite()
{
    // The global pointer goes first so that it never points to a destroyed transaction.
    globals::sqlca = nullptr;
    suiteTransaction().reset();
    DatabaseSuite::TearDownTestSuite();
}

void GridSuite::SetUp()
{
    DatabaseSuite::SetUp();
    registerTestObjects();
    // SetUpTestSuite does not look at the outcome of connect, so a failed connection is reported
    // here, with the server's text.
    ASSERT_EQ(sqlca().sqlcode(), 0) << sqlca().sqlerrtext().toStdString();
}

uo_transaction &GridSuite::sqlca()
{
    return *suiteTransaction();
}

GridHost::GridHost(const QString &dataObject, QSize size, bool retrieve) : m_window(std::make_unique<rt::Window>())
{
    m_window->resize(size);
    // The window is the parent and deletes the grid along with itself, so the grid must not be
    // used after the window is gone.
    m_grid = new u_base_datagrid(m_window.get(), dataObject);
    m_grid->setObjectName(u"dw_1"_s);
    m_grid->setGeometry(QRect(QPoint(0, 0), size));
    if (retrieve) {
        EXPECT_GE(m_grid->Retrieve(), 0);
    }
    m_window->show();
    m_window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_driver = std::make_unique<intl::test::WindowDriver>(m_window.get());
}

GridHost::~GridHost() = default;

QStringList columnTexts(const rt::DataGrid &grid, const QString &column)
{
    QStringList texts;
    for (long row = 1; row <= grid.RowCount(); ++row) {
        const rt::Value value = grid.GetItem(row, column);
        // A null gets a text of its own, so that it can be told from an empty string.
        texts << (value.isNull() ? u"<null>"_s : rt::String(value).toString());
    }
    return texts;
}

QStringList chooseFromPopup(intl::test::WindowDriver &driver, const QString &grid, const QString &object, long row,
                            const QString &caption)
{
    QStringList shown;
    int ticks = 0;
    QTimer watcher;
    watcher.setInterval(5);
    // A pop-up menu may run its own event loop and hold up the right click below until it closes.
    // The timer is therefore started beforehand and works the menu from inside that loop.
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            // At 5 ms a tick, the watcher gives up after about two seconds without a visible menu.
            if (++ticks > 400)
                watcher.stop();
            return;
        }
        // Stopped before the menu is touched, so that no later tick handles it a second time.
        watcher.stop();
        for (QAction *action : menu->actions())
            shown << (action->isSeparator() ? u"-"_s : action->text());
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (!caption.isEmpty() && action->text() == caption)
                chosen = action;
        }
        // An empty caption only lists the items. A missing one also fails the test, but either way
        // Escape closes the menu so that the waiting click can return.
        if (!chosen) {
            if (!caption.isEmpty())
                ADD_FAILURE() << "The pop-up menu has no item " << caption.toStdString();
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        intl::test::WindowDriver::clickAt(menu, menu->actionGeometry(chosen).center());
    });
    watcher.start();
    driver.clickCell(grid, object, row, Qt::RightButton);
    watcher.stop();
    return shown;
}

void dragRow(rt::DataGrid *from, long fromRow, rt::DataGrid *to, long toRow)
{
    const QRect start = from->objectRect(u"column_desc"_s, fromRow);
    // The assertion returns from this helper only; the calling test carries on after the failure.
    ASSERT_FALSE(start.isEmpty()) << "no row " << fromRow << " to drag";
    QTest::mousePress(from->viewport(), Qt::LeftButton, Qt::NoModifier, start.center());
    // A toRow of 0 or less drops near the lower left corner, 3 pixels above the bottom edge, which
    // lies below the last row when the rows do not fill the grid.
    const QPoint end = toRow > 0 ? to->objectRect(u"column_desc"_s, toRow).center()
                                 : QPoint(10, to->viewport()->height() - 3);
    QTest::mouseRelease(to->viewport(), Qt::LeftButton, Qt::NoModifier, end);
}

} // namespace grid_test
