// Drop-down lists as a clerk opens them in the forms: as many rows as the screen holds, the
// chosen one among them, the others a scroll away; a list of several columns shows every
// column whole under its heading, and the keys choose in it as they do in a plain list; Tab
// chooses as Return does, and goes on.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>

#include <gtest/gtest.h>

#include "rate_form_driver.h"
#include "rates_fixture.h"
#include "support/open_list.h"
#include "support/window_driver.h"

#include <algorithm>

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

// A drop-down of a form as the clerk reaches it.
struct ListInForm
{
    const char *said;
    const char *form;
    const char *parm;
    const char *zone;   // typed first, when the form reads a zone
    bool newRow;        // in a row added with Enter after the zone's first one, nothing chosen yet
    const char *grid;
    const char *column;
    bool saves;         // Aceptar stores the zone's countries
};

// Keys pressed in an open list, then letters typed (when any), then the key that chooses.
struct KeysInList
{
    const char *said;
    QList<Qt::Key> keys;
    const char *typed;
    const char *entry;   // the code of the entry the letters find
    Qt::Key chooseWith = Qt::Key_Return;
};

// A plain list's current row, and whether it shows as highlighted: a list opened on no entry
// takes its first row as current, highlighted once a key moves from it.
struct PlainListRow
{
    int row = 0;
    bool highlighted = false;
};

PlainListRow plainListOpenedOn(int row)
{
    return {std::max(row, 0), row >= 0};
}

// Where a plain list's current row goes with `key`, within the list: a page key moves from the
// top of the page to the last row shown whole, as the list is shown when the key comes.
PlainListRow plainListAfter(PlainListRow current, Qt::Key key, const QComboBox &combo, int rowHeight)
{
    const int last = combo.count() - 1;
    const int page = combo.view()->viewport()->height() / rowHeight - 1;
    int row = current.row;
    switch (key) {
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = last; break;
    default: break;
    }
    row = std::clamp(row, 0, last);
    return {row, current.highlighted || row != current.row};
}

// Letters typed close together make one search, however slow the machine.
class TypingAtLeisure
{
public:
    TypingAtLeisure() : m_interval(QApplication::keyboardInputInterval()) { QApplication::setKeyboardInputInterval(60000); }
    ~TypingAtLeisure() { QApplication::setKeyboardInputInterval(m_interval); }

private:
    int m_interval;
};

// Opens the form of `where` and goes to the row whose list is meant, as the clerk does: its number.
long goToListRow(WindowDriver &driver, const ListInForm &where)
{
    if (where.zone)
        rates_test::enterCell(driver, QStringLiteral("dw_datos"), QStringLiteral("zona"), 1, QString::fromLatin1(where.zone));
    if (!where.newRow)
        return 1;
    driver.clickCell(QString::fromLatin1(where.grid), QStringLiteral("destinos_pais_exportacion_todas"), 1);
    driver.pressInGrid(QString::fromLatin1(where.grid), rt::vk::Enter);
    return 2;
}

// The row of the entry whose code is `code`.
int entryRow(const rt::DataStore &entries, const char *code)
{
    for (long r = 1; r <= entries.RowCount(); ++r) {
        if (entries.GetItemString(r, QStringLiteral("pais")).toString() == QLatin1String(code))
            return int(r - 1);
    }
    ADD_FAILURE() << "No entry " << code;
    return -1;
}

TEST_F(OpenListsTest, TheKeysMoveTheHighlightOfEveryOpenListAsInAPlainOneAndReturnOrTabChoosesIt)
{
    // two more countries than the screen's, each found by its first letters
    admin(QStringLiteral("INSERT INTO paises (pais, descripcion) VALUES ('061', 'Paraguay'), ('062', 'Canadá');"));
    const ListInForm lists[] = {
        // the localities' country: a plain list of names, on a country and on none
        {"plain list on a country", "w_abm_localidadesint", "055*1", nullptr, false, "dw_datos", "pais", false},
        {"plain list on none", "w_abm_localidadesint", "", nullptr, false, "dw_datos", "pais", false},
        // "Tarifas Export": code and name, on the zone's country, on a new row's and on a city's
        {"export zone's country", "w_abm_tarifas_exportacion", "", "7", false, "dw_detalles",
         "destinos_pais_exportacion_pais", true},
        {"export zone's new country", "w_abm_tarifas_exportacion", "", "7", true, "dw_detalles",
         "destinos_pais_exportacion_pais", true},
        {"export city's country", "w_abm_tarifas_exportacion", "", "7", false, "dw_detalles2",
         "destinos_ciudad_exportacion_pais", false},
    };
    const KeysInList keyCases[] = {
        {"Down Down", {Qt::Key_Down, Qt::Key_Down}, nullptr, nullptr},
        {"Up", {Qt::Key_Up}, nullptr, nullptr},
        {"Down Down Down Up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, nullptr, nullptr},
        {"Home", {Qt::Key_Home}, nullptr, nullptr},
        {"Down End", {Qt::Key_Down, Qt::Key_End}, nullptr, nullptr},
        {"Down End Up", {Qt::Key_Down, Qt::Key_End, Qt::Key_Up}, nullptr, nullptr},
        {"Down Home Down", {Qt::Key_Down, Qt::Key_Home, Qt::Key_Down}, nullptr, nullptr},
        {"Down PageDown Down", {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Down}, nullptr, nullptr},
        {"Down Home PageDown", {Qt::Key_Down, Qt::Key_Home, Qt::Key_PageDown}, nullptr, nullptr},
        {"Down End PageUp", {Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp}, nullptr, nullptr},
        {"Par", {}, "Par", "061"},
        {"Can", {}, "Can", "062"},
        {"Down Par", {Qt::Key_Down}, "Par", "061"},
        {"Down Down, Tab", {Qt::Key_Down, Qt::Key_Down}, nullptr, nullptr, Qt::Key_Tab},
        {"Par, Tab", {}, "Par", "061", Qt::Key_Tab},
    };
    const TypingAtLeisure typing;
    for (const ListInForm &where : lists) {
        for (const KeysInList &keys : keyCases) {
            SCOPED_TRACE(std::string(where.said) + ": " + keys.said);
            const QString parm = QString::fromLatin1(where.parm);
            std::unique_ptr<WindowDriver> driver = WindowDriver::open(
                QString::fromLatin1(where.form), parm.isEmpty() ? rt::WindowParm{} : rt::WindowParm::fromText(parm));
            ASSERT_TRUE(driver);
            const QString gridName = QString::fromLatin1(where.grid);
            const QString column = QString::fromLatin1(where.column);
            const long row = goToListRow(*driver, where);
            rt::DataGrid *grid = driver->grid(gridName);
            ASSERT_NE(grid, nullptr);
            const rt::DataStore *entries = grid->GetChild(column);
            ASSERT_NE(entries, nullptr);
            QComboBox *combo = driver->openListInGrid(gridName, column, row);
            ASSERT_NE(combo, nullptr);
            const intl::test::OpenList opened = intl::test::openListOf(*combo);
            ASSERT_GT(opened.rowHeight, 0);

            PlainListRow expected = plainListOpenedOn(opened.highlightedRow);
            for (const Qt::Key key : keys.keys) {
                expected = plainListAfter(expected, key, *combo, opened.rowHeight);
                WindowDriver::sendKey(combo->view(), key, Qt::NoModifier, QString());
            }
            if (keys.typed) {
                WindowDriver::sendText(combo->view(), QString::fromLatin1(keys.typed));
                expected = {entryRow(*entries, keys.entry), true};
            }
            const intl::test::OpenList moved = intl::test::openListOf(*combo);
            EXPECT_EQ(moved.highlightedRow, expected.highlighted ? expected.row : -1) << moved.highlighted.toStdString();
            EXPECT_EQ(moved.highlighted.isEmpty(), !expected.highlighted);   // shown when highlighted

            // Return, or Tab, chooses the highlighted entry; Tab goes on to the next cell, the
            // row holding it
            const QString code = entries->GetItemString(expected.row + 1, QStringLiteral("pais")).toString();
            const QString shown = combo->itemText(expected.row);
            const QPointer<QComboBox> cell = combo;
            const bool byTab = keys.chooseWith == Qt::Key_Tab;
            WindowDriver::sendKey(combo->view(), keys.chooseWith, Qt::NoModifier, byTab ? QStringLiteral("\t") : QStringLiteral("\r"));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(grid->GetItemString(row, column).toString(), code);
            EXPECT_EQ(grid->store().cellText(row, column), shown);
            if (byTab) {
                EXPECT_NE(grid->GetColumnName(), column) << "Tab stays in the list's cell";
            } else if (cell) {
                EXPECT_EQ(cell->currentText(), shown);
            }
            if (!byTab)
                driver->pressInGrid(gridName, rt::vk::Tab);
            EXPECT_EQ(grid->GetItemString(row, column).toString(), code);
            EXPECT_EQ(grid->store().cellText(row, column), shown);
            if (where.saves) {
                driver->click(QStringLiteral("cb_1"));
                QStringList stored{code};
                if (where.newRow)
                    stored << QStringLiteral("055");
                stored.sort();
                EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(pais, ',' ORDER BY pais) FROM destinos_pais_exportacion WHERE zona = 7")).toString(),
                          stored.join(QLatin1Char(',')));
                admin(QStringLiteral("DELETE FROM destinos_pais_exportacion WHERE zona = 7;"
                                     "INSERT INTO destinos_pais_exportacion VALUES ('055', 'S', 7);"));
            }
            driver->window()->closeWindow();
            WindowDriver::settle();
        }
    }
}

} // namespace
