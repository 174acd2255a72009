/*
 * Tests the window that browses countries with their cities: searching, selecting, deleting, and
 * opening the form for a row. Each test starts with the window open and its list empty, over a few
 * countries whose codes begin with Q0. A search in one of the two boxes fills the list, and the
 * buttons then act on the selected row. Boxes are scripted before the click that raises them, and
 * the tables are counted afterwards to see what was deleted or rolled back.
 */
#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "country_fixture.h"
#include "geography/dw_ww_paises.h"
#include "runtime/datastore/datastore.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/value/text_order.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kBrowse = QStringLiteral("w_ww_paises");
const QString kSure = QStringLiteral("Esta seguro?");
const QString kDeleted = QStringLiteral("La ciudad ha sido borrada");

// SetUp opens the window but searches nothing, so a test has to call search or selectRow before it
// reads rows.
class CountryBrowseTest : public geography_test::CountrySuite
{
protected:
    void SetUp() override
    {
        CountrySuite::SetUp();
        // The trigger goes first, because one left by an earlier test would refuse the delete of
        // Q03 below. Cities are deleted before the countries they belong to, and the Q0 prefix
        // keeps other countries out of the cleanup.
        admin(QStringLiteral("DROP TRIGGER IF EXISTS refuse_delete ON paises"));
        admin(QStringLiteral("DELETE FROM ciudades_int WHERE pais LIKE 'Q0%'"));
        admin(QStringLiteral("DELETE FROM paises WHERE pais LIKE 'Q0%'"));
        // Q01 has two cities, Q02 none and Q03 one. A delete can thus remove just a city, just a
        // country, or a city together with its country.
        admin(QStringLiteral("INSERT INTO paises VALUES ('Q01', 'Quimeria'), ('Q02', 'Quimeria Menor'), "
                             "('Q03', 'Zzlandia')"));
        admin(QStringLiteral("INSERT INTO ciudades_int VALUES ('Q01', 1, 'Beta Q'), ('Q01', 3, 'Alfa Q'), "
                             "('Q03', 1, 'Solitaria')"));
        m_driver = WindowDriver::open(kBrowse);
        ASSERT_TRUE(m_driver);
    }

    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *list() { return m_driver->grid(QStringLiteral("dw_1")); }
    QString cell(long row, const QString &column) { return list()->GetItemString(row, column).toString(); }
    bool enabled(const QString &button) { return m_driver->control<QPushButton>(button)->isEnabled(); }

    // Types a text into a search box and confirms it with Enter.
    void search(const QString &box, const QString &text)
    {
        driver().type(box, text);
        driver().pressIn(box, rt::vk::Enter);
    }
    // Lists the Quimeria countries and selects the row of the city (or country) named.
    void selectRow(const QString &country, const QString &city)
    {
        // The country argument is any search text. An empty city picks a country without cities,
        // because its null city reads as empty text.
        search(QStringLiteral("em_like"), country);
        for (long row = 1; row <= list()->RowCount(); ++row) {
            if (cell(row, QStringLiteral("ciudades_int_descripcion")) == city) {
                driver().clickCell(QStringLiteral("dw_1"), QStringLiteral("paises_descripcion"), row);
                ASSERT_EQ(list()->GetSelectedRow(0), row);
                return;
            }
        }
        FAIL() << "no row for " << city.toStdString();
    }
    // Waits for the rest of a long answer the list reads while the first screen shows.
    void waitForTheWholeAnswer()
    {
        QElapsedTimer waited;
        waited.start();
        // The remaining rows arrive while events are processed, so the wait has to run the event
        // loop. After 10 seconds it gives up and the assertion below fails.
        while (list()->store().isRetrieving() && waited.elapsed() < 10000)
            QCoreApplication::processEvents();
        ASSERT_FALSE(list()->store().isRetrieving());
    }
    // Every row listed, as "country / city".
    QStringList listed()
    {
        QStringList rows;
        for (long row = 1; row <= list()->RowCount(); ++row)
            rows << cell(row, QStringLiteral("paises_descripcion")).trimmed() + QStringLiteral(" / ")
                        + cell(row, QStringLiteral("ciudades_int_descripcion")).trimmed();
        return rows;
    }
    static int cities(const QString &pais)
    {
        return count(QStringLiteral("select count(*) from ciudades_int where pais = ?"), {pais});
    }
    static int countries(const QString &pais)
    {
        return count(QStringLiteral("select count(*) from paises where pais = ?"), {pais});
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(CountryBrowseTest, OpensEmptyAndSearchesByCountryThenByCity)
{
    EXPECT_EQ(list()->RowCount(), 0);
    EXPECT_FALSE(enabled(QStringLiteral("cb_modificar")));
    EXPECT_FALSE(enabled(QStringLiteral("cb_eliminar")));
    EXPECT_EQ(QApplication::focusWidget(), driver().control(QStringLiteral("em_like")));

    // typing alone does not search
    driver().type(QStringLiteral("em_like"), QStringLiteral("QUIMER"));
    EXPECT_EQ(list()->RowCount(), 0);
    // Three rows come from two countries: Q01 once for each of its cities and Q02 once without
    // any. The capitals typed also find names in mixed case.
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Enter);
    ASSERT_EQ(list()->RowCount(), 3);
    // by country, then city; a country without cities once with an empty city
    EXPECT_EQ(cell(1, QStringLiteral("ciudades_int_descripcion")), QStringLiteral("Alfa Q"));
    EXPECT_EQ(cell(2, QStringLiteral("ciudades_int_descripcion")), QStringLiteral("Beta Q"));
    EXPECT_EQ(cell(3, QStringLiteral("paises_pais")), QStringLiteral("Q02"));
    EXPECT_TRUE(list()->GetItem(3, QStringLiteral("ciudades_int_ciudad")).isNull());
    EXPECT_TRUE(enabled(QStringLiteral("cb_modificar")));
    EXPECT_TRUE(enabled(QStringLiteral("cb_eliminar")));

    // a country text wins over the city text
    search(QStringLiteral("em_ciudad"), QStringLiteral("solitar"));
    // Had the city text counted, the list would show Solitaria's country instead of the same three
    // rows.
    EXPECT_EQ(list()->RowCount(), 3);
    // only the city text: cities that contain it, each with its country
    driver().control<QLineEdit>(QStringLiteral("em_like"))->clear();
    // Blanks count as no country text, so the search falls back on the text still standing in
    // em_ciudad.
    search(QStringLiteral("em_like"), QStringLiteral("   "));
    ASSERT_EQ(list()->RowCount(), 1);
    EXPECT_EQ(cell(1, QStringLiteral("paises_descripcion")), QStringLiteral("Zzlandia"));
}

// Texts of blanks select nothing, a leading space is part of what is looked for, and each box
// refuses the 27th character typed.
TEST_F(CountryBrowseTest, BlankLeadingSpaceAndOverlongSearchTexts)
{
    // The text is looked for as typed, anywhere in the name. " menor" occurs inside Quimeria
    // Menor, " quimeria" nowhere because the names begin with that word, and "quimeria " in Q02
    // but not in Q01, whose name ends there.
    const struct
    {
        const char *typed;
        QStringList countries;
    } cases[] = {
        {"   ", {}},
        {" menor", {QStringLiteral("Q02")}},
        {" quimeria", {}},
        {"quimeria ", {QStringLiteral("Q02")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        search(QStringLiteral("em_like"), QString::fromLatin1(c.typed));
        QStringList found;
        for (long row = 1; row <= list()->RowCount(); ++row)
            found << cell(row, QStringLiteral("paises_pais"));
        EXPECT_EQ(found, c.countries);
    }
    for (const QString &box : {QStringLiteral("em_like"), QStringLiteral("em_ciudad")}) {
        driver().type(box, QString(27, QLatin1Char('q')));
        EXPECT_EQ(driver().text(box), QString(26, QLatin1Char('q'))) << box.toStdString();
    }
}

// The keys go to the search box, yet the selection moves in the list. Moving down needs a second
// row, and this search gives three.
TEST_F(CountryBrowseTest, ArrowKeysInTheBoxMoveTheSelection)
{
    search(QStringLiteral("em_like"), QStringLiteral("quimer"));
    const long first = list()->GetSelectedRow(0);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Down);
    EXPECT_EQ(list()->GetSelectedRow(0), first + 1);
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Up);
    EXPECT_EQ(list()->GetSelectedRow(0), first);
}

TEST_F(CountryBrowseTest, DeletingOneOfSeveralCitiesKeepsTheCountry)
{
    selectRow(QStringLiteral("quimer"), QStringLiteral("Beta Q"));
    DialogScript script;
    // The 1 answers the question with its first button, which confirms. The cancel test answers 2.
    script.expectMessage(QStringLiteral("Atencion"), kSure, 1).expectMessage(QStringLiteral("Suceso"), kDeleted);
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ciudades_int where pais = 'Q01' and ciudad = 1")), 0);
    EXPECT_EQ(cities(QStringLiteral("Q01")), 1);
    EXPECT_EQ(countries(QStringLiteral("Q01")), 1);
    // the list and both boxes are emptied
    EXPECT_EQ(list()->RowCount(), 0);
    EXPECT_TRUE(driver().text(QStringLiteral("em_like")).isEmpty());
    EXPECT_FALSE(enabled(QStringLiteral("cb_eliminar")));
}

// Both cases end with the country gone: Q03 goes with its single city, and Q02 has no city to
// lose. The closing message is the same for both.
TEST_F(CountryBrowseTest, DeletingTheLastCityOrAnEmptyCountryDeletesTheCountry)
{
    const struct
    {
        QString country, city, code;
    } cases[] = {
        {QStringLiteral("zzland"), QStringLiteral("Solitaria"), QStringLiteral("Q03")},
        {QStringLiteral("quimeria menor"), QString(), QStringLiteral("Q02")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        selectRow(c.country, c.city);
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), kSure, 1).expectMessage(QStringLiteral("Suceso"), kDeleted);
        driver().click(QStringLiteral("cb_eliminar"));
        script.verify();
        EXPECT_EQ(cities(c.code), 0);
        EXPECT_EQ(countries(c.code), 0);
    }
}

// The list keeps its row after a cancel, whereas a completed delete empties it, so the user can go
// on from the same search.
TEST_F(CountryBrowseTest, CancelChangesNothing)
{
    selectRow(QStringLiteral("zzland"), QStringLiteral("Solitaria"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), kSure, 2);
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(cities(QStringLiteral("Q03")), 1);
    EXPECT_EQ(list()->RowCount(), 1);
}

TEST_F(CountryBrowseTest, AFailedCountryDeleteRollsBackTheCityAndTheNextDeleteWorks)
{
    // OR REPLACE is needed because SetUp drops the trigger but not this function, which may still
    // exist from an earlier run.
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'borrado rechazado'; END $$"));
    admin(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON paises FOR EACH ROW "
                         "WHEN (OLD.pais = 'Q03') EXECUTE FUNCTION refuse_delete()"));
    selectRow(QStringLiteral("zzland"), QStringLiteral("Solitaria"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), kSure, 1)
        .expectMessageWhere(QStringLiteral("the SQL box"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("borrado rechazado"));
        });
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    // the city's delete was undone with the country's; the list and the search stay
    EXPECT_EQ(cities(QStringLiteral("Q03")), 1);
    EXPECT_EQ(countries(QStringLiteral("Q03")), 1);
    EXPECT_EQ(list()->RowCount(), 1);
    EXPECT_FALSE(driver().text(QStringLiteral("em_like")).isEmpty());

    driver().control<QLineEdit>(QStringLiteral("em_like"))->clear();
    // Alfa Q is one of two cities, so this delete leaves the country alone and does not meet the
    // trigger. It would fail if the first error had left the transaction unusable.
    selectRow(QStringLiteral("quimer"), QStringLiteral("Alfa Q"));
    script.expectMessage(QStringLiteral("Atencion"), kSure, 1).expectMessage(QStringLiteral("Suceso"), kDeleted);
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(cities(QStringLiteral("Q01")), 1);
}

// The trigger puts a new city under Q03 while the country is being deleted, so the delete cannot
// go through. Rolling back the whole transaction would also lose the pending Q09 on the same
// connection, so the window has to undo just its own statements.
TEST_F(CountryBrowseTest, AFailedDeleteUndoesOnlyItsOwnStatementsAndExplainsACityAddedMeanwhile)
{
    // another user's city reaches the country while it is being deleted
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION city_meanwhile() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN INSERT INTO ciudades_int VALUES (OLD.pais, 7, 'Recien llegada'); RETURN OLD; END $$;"
                         "CREATE TRIGGER city_meanwhile BEFORE DELETE ON paises FOR EACH ROW WHEN (OLD.pais = 'Q03') "
                         "EXECUTE FUNCTION city_meanwhile()"));
    // work another window left pending on the shared connection
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into paises values ('Q09', 'Pendiente')")), 0);
    selectRow(QStringLiteral("zzland"), QStringLiteral("Solitaria"));
    {
        DialogScript script;
        // The window tells this failure apart from other database errors and explains it in its
        // own words instead of showing the SQL box.
        script.expectMessage(QStringLiteral("Atencion"), kSure, 1)
            .expectMessage(QStringLiteral("Atención"),
                           QStringLiteral("Otro usuario agregó una ciudad a este país mientras se borraba; no se borró nada."));
        driver().click(QStringLiteral("cb_eliminar"));
    }
    // the shared connection's work ends first: dropping the trigger waits for it
    ASSERT_EQ(m_sqlca->commit(), 0);
    // SetUp drops only refuse_delete, so this test removes its own trigger, which would otherwise
    // disturb later deletes of Q03.
    admin(QStringLiteral("DROP TRIGGER city_meanwhile ON paises; DROP FUNCTION city_meanwhile()"));
    EXPECT_EQ(countries(QStringLiteral("Q09")), 1);   // the other window's work was not undone
    EXPECT_EQ(cities(QStringLiteral("Q03")), 1);      // nor kept half of this delete
    EXPECT_EQ(countries(QStringLiteral("Q03")), 1);
    admin(QStringLiteral("DELETE FROM paises WHERE pais = 'Q09'"));
}

TEST_F(CountryBrowseTest, TheSkinControlSitsInsideTheWindowAndDrawsNothing)
{
    const auto *skin = driver().window()->findChild<QFrame *>(QStringLiteral("ole_skin"));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(skin->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(driver().window()->rect().contains(skin->geometry()));
    // Drawing nothing is not enough: a control lying over a button could still take the clicks
    // meant for it.
    for (const char *button : {"cb_2", "cb_modificar", "cb_eliminar", "cb_5"})
        EXPECT_FALSE(skin->geometry().intersects(driver().control(QString::fromLatin1(button))->geometry())) << button;
}

// Row 2 is Beta Q, a city of Q01, so the form must show Quimeria.
TEST_F(CountryBrowseTest, DoubleClickOpensTheFormOnTheRowsCountry)
{
    search(QStringLiteral("em_like"), QStringLiteral("quimer"));
    driver().doubleClickCell(QStringLiteral("dw_1"), QStringLiteral("ciudades_int_descripcion"), 2);
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_paises"));
    ASSERT_NE(form, nullptr);
    auto *master = form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos"));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Quimeria"));
}

} // namespace

namespace {

// The list still holds a row but none is selected, so neither the confirmation box nor the form
// may appear.
TEST_F(CountryBrowseTest, WithoutASelectedRowTheButtonsDoNothing)
{
    search(QStringLiteral("em_like"), QStringLiteral("zzland"));
    ASSERT_EQ(list()->RowCount(), 1);
    list()->SelectRow(0, false);   // as when the pop-up filter hides the highlighted row
    driver().click(QStringLiteral("cb_eliminar"));   // an unscripted box would fail the test
    driver().click(QStringLiteral("cb_modificar"));
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_abm_paises")), nullptr);
    EXPECT_EQ(cities(QStringLiteral("Q03")), 1);
}

} // namespace

namespace {

// The answers have three, three, one and three rows, so the highlight has to be set anew when the
// list shrinks and when it grows.
TEST_F(CountryBrowseTest, EverySearchHighlightsItsFirstRowSoTheButtonsAct)
{
    const char *searches[] = {"quimer", "quimeria", "zzland", "quimer"};
    for (const char *text : searches) {
        SCOPED_TRACE(text);
        search(QStringLiteral("em_like"), QString::fromLatin1(text));
        ASSERT_GE(list()->RowCount(), 1);
        EXPECT_EQ(list()->GetRow(), 1);
        EXPECT_EQ(list()->GetSelectedRow(0), 1);
    }
    driver().click(QStringLiteral("cb_modificar"));
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_paises"));
    ASSERT_NE(form, nullptr);
    auto *master = form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos"));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Quimeria"));
}

} // namespace

namespace {

// The server orders the list: accents and case only break ties, and "ñ" is a letter after "n",
// as in the program's own sorts.
TEST_F(CountryBrowseTest, CountriesAndCitiesComeInTheOrderTheProgramSortsIn)
{
    // By character codes alone, Bélgica would follow Brasil, because é lies above r, and Países
    // Bajos would follow Paraguay. Ñemby closes Bélgica's cities although e comes before u, since
    // ñ ranks as a letter after n.
    admin(QStringLiteral("INSERT INTO paises VALUES ('Q04', 'Paraguay Q'), ('Q05', 'Brasil Q'), ('Q06', 'Países Bajos Q'), "
                         "('Q07', 'Bélgica Q')"));
    admin(QStringLiteral("INSERT INTO ciudades_int VALUES ('Q04', 1, 'Asunción zq'), ('Q05', 1, 'Río zq'), "
                         "('Q06', 1, 'Ámsterdam zq'), ('Q07', 1, 'Ñemby zq'), ('Q07', 2, 'Nube zq'), ('Q07', 3, 'nube zq'), "
                         "('Q07', 4, 'Nueva zq')"));
    const QStringList expected = {
        QStringLiteral("Bélgica Q / nube zq"),        QStringLiteral("Bélgica Q / Nube zq"),
        QStringLiteral("Bélgica Q / Nueva zq"),       QStringLiteral("Bélgica Q / Ñemby zq"),
        QStringLiteral("Brasil Q / Río zq"),          QStringLiteral("Países Bajos Q / Ámsterdam zq"),
        QStringLiteral("Paraguay Q / Asunción zq"),
    };
    // the program's sort puts them so
    QStringList sorted = expected;
    // Reversing first makes the sort restore the order. A list already in order could pass even
    // with a comparison that did nothing.
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        const QStringList x = a.split(QStringLiteral(" / ")), y = b.split(QStringLiteral(" / "));
        const int byCountry = rt::compareTextsForSort(x[0], y[0]);
        return byCountry != 0 ? byCountry < 0 : rt::compareTextsForSort(x[1], y[1]) < 0;
    });
    ASSERT_EQ(sorted, expected);

    search(QStringLiteral("em_ciudad"), QStringLiteral("ZQ"));
    waitForTheWholeAnswer();
    EXPECT_EQ(listed(), expected);
}

TEST_F(CountryBrowseTest, ALongAnswerShowsItsFirstScreenWhileTheRestArrives)
{
    // Rows go in from 300 down to 1, so the insert order cannot pass for sorting. Codes run from
    // 101 to 400, clear of Q01's cities 1 and 3, and padding to three digits, as in 007, makes
    // text order match number order.
    admin(QStringLiteral("INSERT INTO ciudades_int SELECT 'Q01', 100 + n, 'Villa zq ' || lpad(n::text, 3, '0') "
                         "FROM generate_series(300, 1, -1) n"));
    QStringList expected;
    for (int n = 1; n <= 300; ++n)
        expected << QStringLiteral("Quimeria / Villa zq %1").arg(n, 3, 10, QLatin1Char('0'));

    // the list's retrieve returns with the first screen, in order, the rest still to come
    rt::DataStore store(kDwWwPaises);
    store.SetTransObject(m_sqlca.get());
    // The count returned covers the rows read so far and not the total, so a caller has to ask
    // isRetrieving whether more will come.
    EXPECT_LT(store.Retrieve(QString(), QStringLiteral("villa zq")), 300);
    EXPECT_TRUE(store.isRetrieving());
    EXPECT_EQ(store.GetItemString(1, QStringLiteral("ciudades_int_descripcion")).toString().trimmed(), QStringLiteral("Villa zq 001"));
    store.Reset();

    search(QStringLiteral("em_ciudad"), QStringLiteral("villa zq"));
    // Checked before the wait, because the first row has to be highlighted without the whole
    // answer being in.
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    waitForTheWholeAnswer();
    EXPECT_EQ(listed(), expected);
}

} // namespace
