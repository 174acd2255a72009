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
#include "support/dialog_script.h"
#include "support/open_list.h"
#include "support/window_driver.h"

#include <algorithm>

using intl::test::WindowDriver;
using intl::test::TypingAtLeisure;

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

// Keys pressed in an open list, then letters typed (when any), then the key that chooses, or
// Escape, which leaves the cell as it was.
struct KeysInList
{
    const char *said;
    QList<Qt::Key> keys;
    const char *typed;
    const char *entry;   // the code of the entry the letters find, none when no row starts with them
    Qt::Key chooseWith = Qt::Key_Return;
};

// A plain list's highlighted row, counted from 0, -1 for none: a list opened on no entry shows
// none until a key highlights one.
struct PlainListRow
{
    int row = -1;
    bool highlighted() const { return row >= 0; }
};

// Where a plain list's highlight goes with `key`, within the list: a page key moves from the
// top of the page to the last row shown whole, as the list is shown when the key comes; with
// none highlighted, every key starts at the first row but End, at the last.
PlainListRow plainListAfter(PlainListRow current, Qt::Key key, const QComboBox &combo, int rowHeight)
{
    const int last = combo.count() - 1;
    if (!current.highlighted())
        return {key == Qt::Key_End ? last : 0};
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
    return {std::clamp(row, 0, last)};
}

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

// The text a key sends, as the window system gives it.
QString textOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    default: return QString();
    }
}

TEST_F(OpenListsTest, TheKeysMoveTheHighlightOfEveryOpenListAsInAPlainOneAndReturnOrTabChoosesOnlyTheRowHighlighted)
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
        {"Down", {Qt::Key_Down}, nullptr, nullptr},
        {"Down Down", {Qt::Key_Down, Qt::Key_Down}, nullptr, nullptr},
        {"Up", {Qt::Key_Up}, nullptr, nullptr},
        {"Down Down Down Up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, nullptr, nullptr},
        {"Home", {Qt::Key_Home}, nullptr, nullptr},
        {"End", {Qt::Key_End}, nullptr, nullptr},
        {"Down End", {Qt::Key_Down, Qt::Key_End}, nullptr, nullptr},
        {"Down End Up", {Qt::Key_Down, Qt::Key_End, Qt::Key_Up}, nullptr, nullptr},
        {"Down Home Down", {Qt::Key_Down, Qt::Key_Home, Qt::Key_Down}, nullptr, nullptr},
        {"Down PageDown Down", {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Down}, nullptr, nullptr},
        {"Down Home PageDown", {Qt::Key_Down, Qt::Key_Home, Qt::Key_PageDown}, nullptr, nullptr},
        {"Down End PageUp", {Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp}, nullptr, nullptr},
        {"Par", {}, "Par", "061"},
        {"Can", {}, "Can", "062"},
        {"Down Par", {Qt::Key_Down}, "Par", "061"},
        {"X, which no row starts with", {}, "X", nullptr},
        {"Down Down, Tab", {Qt::Key_Down, Qt::Key_Down}, nullptr, nullptr, Qt::Key_Tab},
        {"Par, Tab", {}, "Par", "061", Qt::Key_Tab},
        {"Up, Tab", {Qt::Key_Up}, nullptr, nullptr, Qt::Key_Tab},
        {"X, Tab", {}, "X", nullptr, Qt::Key_Tab},
        {"no key, Return", {}, nullptr, nullptr},
        {"no key, Tab", {}, nullptr, nullptr, Qt::Key_Tab},
        {"no key, Escape", {}, nullptr, nullptr, Qt::Key_Escape},
        {"Down Down, Escape", {Qt::Key_Down, Qt::Key_Down}, nullptr, nullptr, Qt::Key_Escape},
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
            const QString heldCode = grid->GetItemString(row, column).toString();
            const QString heldShown = grid->store().cellText(row, column);
            QComboBox *combo = driver->openListInGrid(gridName, column, row);
            ASSERT_NE(combo, nullptr);
            const intl::test::OpenList opened = intl::test::openListOf(*combo);
            ASSERT_GT(opened.rowHeight, 0);
            EXPECT_EQ(opened.highlighted.isEmpty(), heldCode.isEmpty()) << opened.highlighted.toStdString();
            // nothing current unshown either, for the view's own keys to step from
            EXPECT_EQ(combo->view()->currentIndex().isValid(), !heldCode.isEmpty());

            PlainListRow expected{opened.highlightedRow};
            for (const Qt::Key key : keys.keys) {
                expected = plainListAfter(expected, key, *combo, opened.rowHeight);
                WindowDriver::sendKey(combo->view(), key, Qt::NoModifier, QString());
            }
            if (keys.typed) {
                WindowDriver::sendText(combo->view(), QString::fromLatin1(keys.typed));
                if (keys.entry)
                    expected = {entryRow(*entries, keys.entry)};
            }
            const intl::test::OpenList moved = intl::test::openListOf(*combo);
            EXPECT_EQ(moved.highlightedRow, expected.row) << moved.highlighted.toStdString();
            EXPECT_EQ(moved.highlighted.isEmpty(), !expected.highlighted());   // shown when highlighted

            // Return, or Tab, chooses the entry shown highlighted, and with none leaves the cell
            // as it was, as Escape does; Tab goes on to the next cell, the row holding it
            const bool chosen = keys.chooseWith != Qt::Key_Escape && expected.highlighted();
            const QString code = chosen ? entries->GetItemString(expected.row + 1, QStringLiteral("pais")).toString() : heldCode;
            const QString shown = chosen ? combo->itemText(expected.row) : heldShown;
            const QPointer<QComboBox> cell = combo;
            const bool byTab = keys.chooseWith == Qt::Key_Tab;
            WindowDriver::sendKey(combo->view(), keys.chooseWith, Qt::NoModifier, textOf(keys.chooseWith));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(grid->GetItemString(row, column).toString(), code);
            EXPECT_EQ(grid->store().cellText(row, column), shown);
            if (byTab) {
                EXPECT_NE(grid->GetColumnName(), column) << "Tab stays in the list's cell";
            } else if (cell) {
                EXPECT_EQ(cell->currentText(), shown);
            }
            if (!chosen && !byTab) {
                EXPECT_EQ(grid->GetColumnName(), column);
                EXPECT_TRUE(cell && cell->hasFocus()) << "the clerk stays in the list's cell";
            }
            if (!byTab)
                driver->pressInGrid(gridName, rt::vk::Tab);
            EXPECT_EQ(grid->GetItemString(row, column).toString(), code);
            EXPECT_EQ(grid->store().cellText(row, column), shown);
            if (where.saves) {
                driver->click(QStringLiteral("cb_1"));
                QStringList stored{QStringLiteral("055")};
                if (where.newRow && !code.isEmpty())
                    stored << code;
                else if (!where.newRow)
                    stored = QStringList{code};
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

TEST_F(OpenListsTest, TypedLettersFindTheRowThatBeginsWithThemAllBeforeStepping)
{
    // two names of one initial before one that begins with it doubled
    admin(QStringLiteral("INSERT INTO paises (pais, descripcion) VALUES ('061', 'Laos'), ('062', 'Lituania'), "
                         "('063', 'Llanura'), ('064', 'Canadá'), ('065', 'Chile');"));
    const ListInForm plainOnCountry{"plain list on a country", "w_abm_localidadesint", "055*1", nullptr, false, "dw_datos", "pais", false};
    const ListInForm plainOnNone{"plain list on none", "w_abm_localidadesint", "", nullptr, false, "dw_datos", "pais", false};
    const ListInForm tableOnCountry{"export zone's country", "w_abm_tarifas_exportacion", "", "7", false, "dw_detalles",
                                    "destinos_pais_exportacion_pais", false};
    const ListInForm tableOnNone{"export zone's new country", "w_abm_tarifas_exportacion", "", "7", true, "dw_detalles",
                                 "destinos_pais_exportacion_pais", false};
    const struct
    {
        const ListInForm &where;
        const char *typed;
        const char *entry;   // the code of the entry found
    } cases[] = {
        // on no entry the first letters search from the first row
        {plainOnNone, "C", "064"},
        {tableOnNone, "0", "001"},
        {tableOnNone, "P", "001"},
        // a text a row begins with is found as typed: a code of one repeated digit, a doubled letter
        {tableOnNone, "00", "001"},
        {tableOnCountry, "00", "001"},
        {tableOnNone, "LL", "063"},
        {plainOnNone, "LL", "063"},
        // else a letter typed again steps to the next row it starts
        {tableOnCountry, "PP", "057"},
        {plainOnCountry, "PP", "057"},
        {plainOnNone, "CC", "065"},
    };
    const TypingAtLeisure typing;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.where.said) + ": " + c.typed);
        const QString parm = QString::fromLatin1(c.where.parm);
        std::unique_ptr<WindowDriver> driver = WindowDriver::open(
            QString::fromLatin1(c.where.form), parm.isEmpty() ? rt::WindowParm{} : rt::WindowParm::fromText(parm));
        ASSERT_TRUE(driver);
        const QString gridName = QString::fromLatin1(c.where.grid);
        const QString column = QString::fromLatin1(c.where.column);
        const long row = goToListRow(*driver, c.where);
        rt::DataGrid *grid = driver->grid(gridName);
        ASSERT_NE(grid, nullptr);
        const rt::DataStore *entries = grid->GetChild(column);
        ASSERT_NE(entries, nullptr);
        QComboBox *combo = driver->openListInGrid(gridName, column, row);
        ASSERT_NE(combo, nullptr);

        WindowDriver::sendText(combo->view(), QString::fromLatin1(c.typed));
        EXPECT_EQ(intl::test::openListOf(*combo).highlightedRow, entryRow(*entries, c.entry));
        WindowDriver::sendKey(combo->view(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(grid->GetItemString(row, column).toString(), QString::fromLatin1(c.entry));
        driver->window()->closeWindow();
        WindowDriver::settle();
    }
}

// Where the clerk is: the control with the focus, and the current column of each grid of the form.
QStringList whereTheFocusIs(WindowDriver &driver, const QStringList &grids)
{
    const QWidget *focus = QApplication::focusWidget();
    QStringList where{focus ? focus->objectName() : QStringLiteral("nothing")};
    for (const QString &name : grids) {
        if (rt::DataGrid *grid = driver.grid(name))
            where << name + QLatin1Char('.') + grid->GetColumnName() + (grid->isAncestorOf(focus) || grid == focus ? QStringLiteral(" (focus)") : QString());
    }
    return where;
}

// Opens the list of `column` in the localities' selector as the clerk does, types the start of an
// entry and chooses it with `key`.
void chooseInSelector(WindowDriver &driver, const QString &column, const QString &typed, Qt::Key key)
{
    QComboBox *list = driver.openListInGrid(QStringLiteral("dw_datos"), column, 1);
    ASSERT_NE(list, nullptr);
    {
        const TypingAtLeisure typing;
        WindowDriver::sendText(list->view(), typed);
    }
    WindowDriver::sendKey(list->view(), key, Qt::NoModifier, textOf(key));
}

TEST_F(OpenListsTest, TabAfterAChoiceThatMovesTheFormOnLandsWhereReturnDoes)
{
    admin(QStringLiteral("INSERT INTO paises (pais, descripcion) VALUES ('081', 'Uruguay');"
                         "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('081', 1, 'Montevideo');"));
    const QStringList grids{QStringLiteral("dw_datos"), QStringLiteral("dw_detalles")};
    // the form's own rule: a country clears the city and, as a city does, moves the clerk on to
    // the name of the city's first locality
    const QStringList onTheLocalityName{QStringLiteral("descripcion"), QStringLiteral("dw_datos.ciudad"),
                                        QStringLiteral("dw_detalles.descripcion (focus)")};
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Return");
        admin(QStringLiteral("DELETE FROM localidades_int"));
        std::unique_ptr<WindowDriver> driver = WindowDriver::open(QStringLiteral("w_abm_localidadesint"), {});
        ASSERT_TRUE(driver);
        const QPointer<rt::Window> form(driver->window());
        rt::DataGrid &selector = *driver->grid(QStringLiteral("dw_datos"));

        chooseInSelector(*driver, QStringLiteral("pais"), QStringLiteral("Uru"), key);
        EXPECT_EQ(selector.GetItemString(1, QStringLiteral("pais")).toString(), QStringLiteral("081"));
        EXPECT_TRUE(selector.GetItemDecimal(1, QStringLiteral("ciudad")).isNull());
        EXPECT_EQ(whereTheFocusIs(*driver, grids), onTheLocalityName);

        // back to the city the rule left empty, then a locality and Aceptar: stored, no box
        chooseInSelector(*driver, QStringLiteral("ciudad"), QStringLiteral("Mon"), key);
        EXPECT_EQ(selector.GetItemDecimal(1, QStringLiteral("ciudad")).toString(), QStringLiteral("1"));
        EXPECT_EQ(whereTheFocusIs(*driver, grids), onTheLocalityName);
        driver->typeKeys(QStringLiteral("Ciudad Vieja"));
        driver->click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(scalar(QStringLiteral("SELECT rtrim(descripcion) FROM localidades_int WHERE pais = '081' AND ciudad = 1 "
                                        "AND localidad = 1")).toString(),
                  QStringLiteral("Ciudad Vieja"));
        if (form)
            form->closeWindow();
        WindowDriver::settle();
    }
}

// Whether the clerk sees row `row` of `view`'s open list whole: inside its viewport, under none of
// the scroll arrows the combo box shows over the list.
bool showsWhole(const QAbstractItemView &view, int row)
{
    const QModelIndex index = view.model()->index(row, 0, view.rootIndex());
    if (!index.isValid())
        return false;
    const QWidget *popup = view.window();
    const QRect drawn = view.visualRect(index);
    const QRect shown(view.viewport()->mapTo(popup, drawn.topLeft()), drawn.size());
    const QRect viewport(view.viewport()->mapTo(popup, QPoint(0, 0)), view.viewport()->size());
    if (shown.top() < viewport.top() || shown.bottom() > viewport.bottom())
        return false;
    for (const QWidget *other : popup->findChildren<QWidget *>()) {
        if (other->isVisible() && other != &view && !view.isAncestorOf(other) && !other->isAncestorOf(&view)
            && QRect(other->mapTo(popup, QPoint(0, 0)), other->size()).intersects(shown))
            return false;
    }
    return true;
}

TEST_F(OpenListsTest, APageKeyInALongListOfSeveralColumnsStopsAtTheLastRowShownWhole)
{
    admin(QStringLiteral("INSERT INTO paises (pais, descripcion) SELECT lpad(n::text, 3, '0'), 'País ' || n "
                         "FROM generate_series(61, 80) n;"));
    const ListInForm countries{"export zone's country", "w_abm_tarifas_exportacion", "", "7", false, "dw_detalles",
                               "destinos_pais_exportacion_pais", false};
    std::unique_ptr<WindowDriver> driver = WindowDriver::open(QString::fromLatin1(countries.form), {});
    ASSERT_TRUE(driver);
    const long row = goToListRow(*driver, countries);
    QComboBox *combo = driver->openListInGrid(QString::fromLatin1(countries.grid), QString::fromLatin1(countries.column), row);
    ASSERT_NE(combo, nullptr);
    const QAbstractItemView &list = *combo->view();
    WindowDriver::sendKey(combo->view(), Qt::Key_Home, Qt::NoModifier, QString());
    // down to the end and back: each page key stops at the last (the first) row shown whole
    const Qt::Key keys[] = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_PageDown,
                            Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp};
    for (const Qt::Key key : keys) {
        WindowDriver::sendKey(combo->view(), key, Qt::NoModifier, QString());
        const int highlighted = list.currentIndex().row();
        SCOPED_TRACE(std::string(key == Qt::Key_PageDown ? "PageDown" : "PageUp") + " to row " + std::to_string(highlighted));
        EXPECT_TRUE(showsWhole(list, highlighted)) << list.visualRect(list.currentIndex()).y() << " of " << list.viewport()->height();
        const int beyond = key == Qt::Key_PageDown ? highlighted + 1 : highlighted - 1;
        if (beyond >= 0 && beyond < combo->count()) {
            EXPECT_FALSE(showsWhole(list, beyond));
        }
    }
    combo->hidePopup();
}

} // namespace
