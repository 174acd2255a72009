// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of a base grid with its arrows, the
// pop-up menu and the sort dialog over the demo data; skipped otherwise. Run under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_grid --gtest_filter='Screenshots.*'
// (one command line).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "startup/uo_transaction.h"
#include "support/dialog_script.h"

using namespace Qt::StringLiterals;

namespace {

// Drives a base grid over demo data and saves three pictures: the grid after a header click and a
// row click, the same window with its pop-up menu, and the sort dialog. The fixture connects a
// transaction and publishes it through the globals before the grid is created, then clears the
// globals afterwards. The menu and the dialog hold up the code that opens them, so the code that
// photographs and closes each one is set up beforehand.
constexpr std::int64_t kHeaderBack = 9789980;   // RGB(28, 98, 149)
// Colours keep red in the lowest byte: 28 + 98 * 256 + 149 * 65536 = 9789980.
constexpr std::int64_t kWhite = 16777215;

void registerBrowseObject()
{
    rt::DataObjectBuilder b(u"t_ww_clientes"_s);
    b.select(u"SELECT clientes, descripcion, telefono, direccion FROM clientes WHERE clientes <= 40 ORDER BY clientes"_s);
    b.band(u"header"_s, 80, QString::number(kHeaderBack)).band(u"detail"_s, 72);
    // Caption and cell share x and width, so they line up. Each column starts 9 units after the
    // one before ends: 9 + 260 + 9 = 278, then 278 + 1280 + 9 = 1567.
    const auto place = [](rt::ColumnBuilder column, const QString &caption, int x, int width) {
        column.label(caption, x, 8, width, 64).at(x, 4, width, 64).font(u"DejaVu Sans"_s, 8);
    };
    place(b.column(u"clientes"_s, u"decimal(0)"_s), u"Codigo"_s, 9, 260);
    place(b.column(u"descripcion"_s, u"char(150)"_s), u"Descripcion"_s, 278, 1280);
    place(b.column(u"telefono"_s, u"char(15)"_s), u"Telefono"_s, 1567, 420);
    place(b.column(u"direccion"_s, u"char(75)"_s), u"Direccion"_s, 1996, 900);
    for (const char *caption : {"clientes_t", "descripcion_t", "telefono_t", "direccion_t"})
        b.text(QString::fromUtf8(caption), QString());
    rt::DataObject object = b.build();
    // Turns the captions, recognised by their "_t" ending, white and bold against the dark header.
    // This has to happen before the object is registered.
    for (rt::LayoutObject &o : object.objects) {
        if (o.name.endsWith(u"_t"_s)) {
            o.props.insert(u"color"_s, QString::number(kWhite));
            o.props.insert(u"font.weight"_s, u"700"_s);
        }
    }
    rt::registerDataObject(object);
}

class Screenshots : public intl::test::DatabaseSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(u"intl_demo_template"_s); }

    void SetUp() override
    {
        m_folder = qEnvironmentVariable("INTL_SCREENSHOT_DIR");
        // The skip returns from SetUp before any database work and the test body does not run.
        // TearDown still does, so it must cope with globals that were never set.
        if (m_folder.isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        DatabaseSuite::SetUp();
        grid_test::registerTestObjects();
        registerBrowseObject();
        transaction_test::configureAdmin(m_sqlca, transaction_test::Path::Native, database().name());
        ASSERT_EQ(m_sqlca.connect(), 0);
        globals::sqlca = &m_sqlca;
        globals::skinbackcolor = u"19081182"_s;   // the application's default back colour
    }

    void TearDown() override
    {
        // The global points at a member of this fixture and would dangle once the fixture is
        // destroyed.
        globals::sqlca = nullptr;
        globals::skinbackcolor.clear();
    }

    void save(const QImage &image, const QString &name) const
    {
        // Creates missing parent folders too; QImage takes the format from the file name's
        // extension.
        QDir().mkpath(m_folder);
        EXPECT_TRUE(image.save(m_folder + u'/' + name));
    }

    QString m_folder;
    uo_transaction m_sqlca;
};

} // namespace

TEST_F(Screenshots, BaseGridPopupMenuAndSortDialog)
{
    grid_test::GridHost host(u"t_ww_clientes"_s, QSize(700, 300));
    u_base_datagrid *grid = host.grid();
    // Row 0 stands for the header, so this click sorts; the next one makes row 4 current.
    host.driver().clickCell(u"dw_1"_s, u"descripcion_t"_s, 0);
    host.driver().clickCell(u"dw_1"_s, u"descripcion"_s, 4);
    QTest::qWait(100);
    save(host.window()->grab().toImage(), u"u_base_datagrid.png"_s);

    // the pop-up menu over its grid, as the user sees it after a right click
    QImage withMenu;
    QTimer watcher;
    watcher.setInterval(20);
    // Runs inside the menu's own event loop, while the right click below has not yet returned.
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped before waiting, because qWait processes events and the 20 ms timer would enter
        // this code again.
        watcher.stop();
        QTest::qWait(100);
        withMenu = host.window()->grab().toImage();
        QPainter painter(&withMenu);
        // The menu is a top-level window of its own and is missing from the host's picture, so it
        // is painted in at its place.
        painter.drawPixmap(host.window()->mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        // Closing the menu lets clickCell return.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    watcher.start();
    host.driver().clickCell(u"dw_1"_s, u"telefono"_s, 2, Qt::RightButton);
    ASSERT_FALSE(withMenu.isNull());
    save(withMenu, u"m_gridpopup.png"_s);

    ASSERT_EQ(grid->SetSort(u"descripcion A, telefono D"_s), 1);
    intl::test::DialogScript script;
    script.driveResponse(u"w_dwsort"_s, [this](rt::Window *dialog) {
        intl::test::WindowDriver d(dialog);
        d.doubleClickCell(u"dw_source"_s, u"column_desc"_s, 1);
        d.clickCell(u"dw_select"_s, u"column_desc"_s, 2);
        QTest::qWait(100);
        save(dialog->grab().toImage(), u"w_dwsort.png"_s);
        // Without this click the dialog would stay open and openResponse would not return.
        d.click(u"cb_cancel"_s);
    });
    rt::WindowRegistry::openResponse(u"w_dwsort"_s, host.window(), rt::WindowParm::fromObject(grid));
}
