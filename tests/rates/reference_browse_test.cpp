/*
 * Runs the same scenarios over the fuel, insurance and shipment type tables, each described by a
 * BrowseCase. The fixture writes records 3 and 5 before it opens the browse; the tests then click
 * its buttons, fill the form it opens and compare the list with what the table holds. The browse
 * works on the shared m_sqlca transaction, so some tests also check what happens to other work
 * pending there. Expected message boxes are scripted before the click that raises them.
 */
#include <QPointer>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "rate_form_driver.h"
#include "rates/reference_browse.h"
#include "rates_fixture.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

// One of the three tables kept by the same browse and form.
struct BrowseCase
{
    // Becomes the end of the test name, so it may hold only letters, digits and underscores.
    const char *name;
    const char *browse;
    const char *form;
    const char *table;
    // Names the number both in the SQL table and in the list grid, so the two have to match.
    const char *key;
    // Text of the Suceso box that follows a successful delete.
    const char *deleted;
    // two records, numbered 3 and 5
    const char *rows;
    // fills the form of a new or loaded record with the given marker text or value
    std::function<void(WindowDriver &, const QString &)> fill;
    // the marker stored in a record
    const char *marker;
};

// Gives every record the same period, March 2026, later than both seeded ones; only valor differs
// between calls. Dates are typed day first.
void fillPeriod(WindowDriver &form, const QString &valor)
{
    rates_test::enterCell(form, QStringLiteral("dw_datos"), QStringLiteral("valor"), 1, valor);
    rates_test::enterCell(form, QStringLiteral("dw_datos"), QStringLiteral("desde"), 1, QStringLiteral("01/03/2026"));
    rates_test::enterCell(form, QStringLiteral("dw_datos"), QStringLiteral("hasta"), 1, QStringLiteral("31/03/2026"));
}

void fillType(WindowDriver &form, const QString &descripcion)
{
    rates_test::enterCell(form, QStringLiteral("dw_datos"), QStringLiteral("descripcion"), 1, descripcion);
    rates_test::enterCell(form, QStringLiteral("dw_datos"), QStringLiteral("sigla"), 1, QStringLiteral("NUE"));
}

// The seed rows name no columns, so they depend on the column order of each table, with the number
// first.
const BrowseCase kCases[] = {
    {"Fuel", "w_ww_fuel_int", "w_abm_fuel_int", "fuel_int", "fuel", "La tarifa ha sido borrada",
     "(3, 4.00, '2026-01-01', '2026-01-31'), (5, 6.00, '2026-02-01', '2026-02-28')",
     [](WindowDriver &form, const QString &v) { fillPeriod(form, v); }, "valor"},
    {"Insurance", "w_ww_seguros_int", "w_abm_seguros_int", "seguros_int", "seguro", "La tarifa ha sido borrada",
     "(3, 4.00, '2026-01-01', '2026-01-31'), (5, 6.00, '2026-02-01', '2026-02-28')",
     [](WindowDriver &form, const QString &v) { fillPeriod(form, v); }, "valor"},
    {"ShipmentType", "w_ww_tipo_envio_int", "w_abm_tipo_envio", "tipo_envio_int", "tipo",
     "El tipo de envio ha sido borrado", "(3, 'Documentos', 'DOC', NULL), (5, 'Paquetes', 'PAQ', NULL)",
     [](WindowDriver &form, const QString &v) { fillType(form, v); }, "descripcion"},
};

class ReferenceBrowseTest : public rates_test::RatesSuite, public ::testing::WithParamInterface<BrowseCase>
{
protected:
    void SetUp() override
    {
        RatesSuite::SetUp();
        // Written before the browse opens, because the tests expect records 3 and 5 in the list
        // without refreshing it.
        admin(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table(), QString::fromLatin1(GetParam().rows)));
        m_browse = WindowDriver::open(QString::fromLatin1(GetParam().browse));
        ASSERT_TRUE(m_browse);
    }

    QString table() const { return QString::fromLatin1(GetParam().table); }
    QString key() const { return QString::fromLatin1(GetParam().key); }
    WindowDriver &browse() { return *m_browse; }
    rt::DataGrid *list() { return m_browse->grid(QStringLiteral("dw_1")); }
    // The numbers the list shows, in its order.
    QList<int> shownKeys()
    {
        QList<int> keys;
        for (long row = 1; row <= list()->RowCount(); ++row)
            keys << int(list()->GetItemDecimal(row, key()).toDouble());
        return keys;
    }
    // The number of the first highlighted record, or 0 when there is none; no record used here is
    // numbered 0.
    int highlightedKey()
    {
        const long row = list()->GetSelectedRow(0);
        return row < 1 ? 0 : int(list()->GetItemDecimal(row, key()).toDouble());
    }
    void highlightKey(int wanted)
    {
        // indexOf counts from 0 and gives -1 when nothing matches, while grid rows count from 1.
        // With 3 and 5 shown, 5 gives row 2 and a missing number gives row 0, which the check
        // below catches.
        const long row = shownKeys().indexOf(wanted) + 1;
        ASSERT_GE(row, 1);
        browse().clickCell(QStringLiteral("dw_1"), QString::fromLatin1(GetParam().marker), row);
    }
    // The form the browse opened, driven until Aceptar; answers whether it closed.
    bool fillAndAccept(const QString &marker)
    {
        rt::Window *form = rt::WindowRegistry::find(QString::fromLatin1(GetParam().form));
        EXPECT_NE(form, nullptr);
        // An explicit return, because the ASSERT macros cannot be used in a function that returns
        // a value.
        if (!form)
            return false;
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        // Becomes null when the window is destroyed, so it can be asked after the click whether
        // the form has gone. A form that refuses to save stays open and the answer is false.
        QPointer<rt::Window> alive(form);
        WindowDriver driver(form);
        GetParam().fill(driver, marker);
        driver.click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        // back in the browse, which reads its list again
        browse().window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(browse().window()));
        WindowDriver::settle();
        return alive.isNull();
    }
    QString stored(int number)
    {
        // Names cannot be bound as parameters, so they are put into the text and only the number
        // is bound. The cast to text keeps the column's decimals, which is why 7,50 is expected
        // back as 7.50.
        return scalar(QStringLiteral("select %1::text from %2 where %3 = ?")
                          .arg(QString::fromLatin1(GetParam().marker), table(), key()),
                      {number})
            .toString();
    }
    // The comparison goes through QByteArray because == on two char pointers would compare
    // addresses. The value is typed with a decimal comma.
    QString newMarker() const { return GetParam().marker == QByteArray("valor") ? QStringLiteral("07,50") : QStringLiteral("Sobres"); }
    QString storedNewMarker() const { return GetParam().marker == QByteArray("valor") ? QStringLiteral("7.50") : QStringLiteral("Sobres"); }

private:
    std::unique_ptr<WindowDriver> m_browse;
};

// Follows one table through adding, changing and deleting. The new record gets 6, one above the
// highest number, and not the free 4.
TEST_P(ReferenceBrowseTest, AddsUnderTheNextNumberChangesAndDeletes)
{
    EXPECT_EQ(shownKeys(), (QList<int>{3, 5}));
    EXPECT_EQ(highlightedKey(), 3);

    browse().click(QStringLiteral("cb_2"));
    ASSERT_TRUE(fillAndAccept(newMarker()));
    EXPECT_EQ(stored(6), storedNewMarker());
    EXPECT_EQ(shownKeys().size(), 3);
    EXPECT_EQ(highlightedKey(), 6);   // the new record

    highlightKey(3);
    browse().click(QStringLiteral("cb_modificar"));
    ASSERT_TRUE(fillAndAccept(GetParam().marker == QByteArray("valor") ? QStringLiteral("04,25") : QStringLiteral("Cartas")));
    EXPECT_EQ(stored(3), GetParam().marker == QByteArray("valor") ? QStringLiteral("4.25") : QStringLiteral("Cartas"));

    highlightKey(5);
    {
        // The script has to exist before the click, because the boxes are answered while the click
        // is being handled. Answer 1 accepts the question.
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        script.expectMessage(QStringLiteral("Suceso"), QString::fromLatin1(GetParam().deleted));
        browse().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2 = 5").arg(table(), key())), 0);
    EXPECT_FALSE(shownKeys().contains(5));
}

TEST_P(ReferenceBrowseTest, AFailedDeleteIsUndoneAloneAndTheNextDeleteWorks)
{
    // The trigger refuses only record 3, so the same table gives one failing and one working
    // delete.
    admin(QStringLiteral("CREATE FUNCTION niega_borrado() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "RAISE EXCEPTION 'registro en uso'; END $$;"
                         "CREATE TRIGGER niega_borrado BEFORE DELETE ON %1 FOR EACH ROW WHEN (OLD.%2 = 3) "
                         "EXECUTE FUNCTION niega_borrado();")
              .arg(table(), key()));
    // another window's work, not yet committed on the shared transaction
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into monedas values (1, 'U$S', 'Dolar')")), 0);

    highlightKey(3);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        // Matched by a condition, since the box may hold more than the text raised by the trigger.
        script.expectMessageWhere(QStringLiteral("the database's text"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("registro en uso"));
        });
        browse().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(shownKeys(), (QList<int>{3, 5}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table())), 2);

    highlightKey(5);
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1);
        script.expectMessage(QStringLiteral("Suceso"), QString::fromLatin1(GetParam().deleted));
        browse().click(QStringLiteral("cb_eliminar"));
    }
    EXPECT_EQ(shownKeys(), (QList<int>{3}));
    // The highlight has moved to the record that is left, so the list is not without one after a
    // delete.
    EXPECT_EQ(highlightedKey(), 3);
    // the other window's work was kept and went in with this delete's COMMIT
    EXPECT_EQ(count(QStringLiteral("select count(*) from monedas")), 1);
}

TEST_P(ReferenceBrowseTest, WithNothingHighlightedModificarAndBorrarDoNothing)
{
    // Row 0 stands for all rows. The highlight must be cleared because the browse opens with its
    // first record highlighted.
    list()->SelectRow(0, false);
    browse().click(QStringLiteral("cb_modificar"));
    browse().click(QStringLiteral("cb_eliminar"));   // no box: DialogScript fails on any
    EXPECT_EQ(rt::WindowRegistry::find(QString::fromLatin1(GetParam().form)), nullptr);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table())), 2);
}

// Two workstations that read the highest number at the same time would both use it, so saving a
// new record takes a table lock first. The test holds that lock elsewhere, sees the save refused,
// then releases it and saves again from the same form.
TEST_P(ReferenceBrowseTest, ASecondUserNumberingWaitsForTheFirstAndAFailedNumberingStopsTheSave)
{
    // another workstation is saving a new record: it holds the numbering lock
    QSqlDatabase other = database().admin();
    QSqlQuery hold(other);
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
    // This mode conflicts with itself and with writes but not with plain reads, so the browse can
    // still list the table.
    ASSERT_TRUE(hold.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table())));
    // Without a timeout the save would wait for as long as the other connection holds the lock,
    // which is until later in this same test.
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("set lock_timeout = '300ms'")), 0);
    // PostgreSQL undoes a SET when its transaction is rolled back, so it is committed to outlast
    // the refused save.
    m_sqlca->commit();

    browse().click(QStringLiteral("cb_2"));
    rt::Window *form = rt::WindowRegistry::find(QString::fromLatin1(GetParam().form));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    WindowDriver driver(form);
    // Filled here and not through fillAndAccept, because after the refusal the form must still be
    // open.
    GetParam().fill(driver, newMarker());
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de grabacion"), rt::kDataInUseText);
        driver.click(QStringLiteral("cb_1"));
    }
    // nothing numbered 1 or saved, and the form still holds what was typed
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table())), 2);
    // An ASSERT, because the driver goes on using this window for the second attempt.
    ASSERT_EQ(rt::WindowRegistry::find(QString::fromLatin1(GetParam().form)), form);

    // The other workstation takes number 6 while it still holds the lock, and its COMMIT then
    // releases it.
    ASSERT_TRUE(hold.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (6)").arg(table(), key())));
    ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
    driver.click(QStringLiteral("cb_1"));
    // Getting 7 shows that the number is read anew on the second attempt, and storing the marker
    // shows that the typing survived the first.
    EXPECT_EQ(stored(7), storedNewMarker());   // after the other workstation's 6
}

// Names each instance after its case, so a failure shows the table concerned.
INSTANTIATE_TEST_SUITE_P(Tables, ReferenceBrowseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrowseCase> &info) { return std::string(info.param.name); });

} // namespace
