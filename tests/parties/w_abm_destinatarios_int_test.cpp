/*
 * Checks the rules for a recipient's description and number, first as plain functions over tables
 * of cases and then through the recipient form itself. The form tests open
 * w_abm_destinatarios_int, fill row 1 of dw_datos with enter() and pick(), click cb_1 through
 * accept(), and compare what the grid holds with what stored() reads from destinatarios_int. The
 * fixture's highest number is 41, so a new recipient without a number of its own is looked for
 * under 42. Fields are filled from first to last, because moving forward past an empty required
 * one raises a message.
 */
#include <QApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include "parties/recipient_rules.h"
#include "parties_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/grid_typing.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_destinatarios_int");
const QString kGrid = QStringLiteral("dw_datos");

// The result is optional: a text to put in the description, or nullopt to leave the description as
// it is. A missing first name gives nullopt even when there is a surname, while a missing surname
// gives the first name alone.
TEST(RecipientDescription, SurnamesCommaFirstNamesTrimmedAndCutToTheColumn)
{
    const rt::Value none = rt::Value::null(rt::ValueType::String);
    const struct
    {
        rt::Value nombres, apellidos;
        // Surname, comma, blank and first names share this width. With 75 letters in each name, 75
        // + 2 leaves 73 of the 75 first-name letters within 150.
        int width;
        // For the emoji cases, 75 + 2 + 72 + 1 is 150, so the emoji stays. With 73 letters before
        // it, it would be character 151 and is dropped. A QString holds an emoji as two units, so
        // a cut by size() would give another result.
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("Ana "), QStringLiteral(" Diaz"), 150, QStringLiteral("Diaz, Ana")},
        {QStringLiteral("Ana"), none, 150, QStringLiteral("Ana")},
        {none, QStringLiteral("Diaz"), 150, std::nullopt},   // keeps what it held
        // an erased field holds an empty text: no surname, no name
        {QStringLiteral("Ana"), QStringLiteral(""), 150, QStringLiteral("Ana")},
        {QStringLiteral("Ana"), QStringLiteral("  "), 150, QStringLiteral("Ana")},
        {QStringLiteral(""), QStringLiteral("Diaz"), 150, std::nullopt},
        {QString(75, QLatin1Char('n')), QString(75, QLatin1Char('a')), 150,
         QString(75, QLatin1Char('a')) + QStringLiteral(", ") + QString(73, QLatin1Char('n'))},
        // the column counts characters: an emoji is one, kept whole or left out whole
        {QString(72, QLatin1Char('n')) + QStringLiteral("🚚"), QString(75, QLatin1Char('a')), 150,
         QString(75, QLatin1Char('a')) + QStringLiteral(", ") + QString(72, QLatin1Char('n')) + QStringLiteral("🚚")},
        {QString(73, QLatin1Char('n')) + QStringLiteral("🚚"), QString(75, QLatin1Char('a')), 150,
         QString(75, QLatin1Char('a')) + QStringLiteral(", ") + QString(73, QLatin1Char('n'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nombres.toString().toStdString());
        // Compares optionals, so an empty text returned in place of nullopt fails the case.
        EXPECT_EQ(recipientDescription(c.nombres, c.apellidos, c.width), c.expected);
    }
}

// The next number is one above the highest, but not below 1. An empty table gives a null highest
// and so 1, and -3 also gives 1, where plain addition would give -2.
TEST(RecipientNumbering, FollowsTheHighestStoredNumber)
{
    const struct
    {
        rt::Value highest;
        long long next;
    } cases[] = {
        {rt::Value::null(rt::ValueType::Decimal), 1},
        {rt::Value(rt::Decimal(41)), 42},
        {rt::Value(rt::Decimal(0)), 1},
        {rt::Value(rt::Decimal(-3)), 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextRecipientNumber(c.highest), c.next) << c.highest.toString().toStdString();
}

class RecipientFormTest : public parties_test::PartiesSuite
{
protected:
    // Returns the window, or null when it did not open. The check is an EXPECT because the ASSERT
    // macros return without a value and do not compile in a function that has a result.
    rt::Window *openForm(const rt::WindowParm &parm = {})
    {
        m_driver = WindowDriver::open(kForm, parm);
        EXPECT_TRUE(m_driver);
        m_form = m_driver ? m_driver->window() : nullptr;
        return m_driver ? m_driver->window() : nullptr;
    }
    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *grid() { return m_driver->grid(kGrid); }
    QString item(const char *column) { return grid()->GetItemString(1, QString::fromLatin1(column)).toString(); }
    bool formOpen() const { return !m_form.isNull(); }
    // Clicks a field and types into it; Tab takes the text.
    void enter(const char *column, const QString &text)
    {
        driver().clickCell(kGrid, QString::fromLatin1(column), 1);
        driver().typeInGrid(kGrid, text);
        driver().pressInGrid(kGrid, rt::vk::Tab);
    }
    // Chooses by the text the list shows, while the item stores a code: "Argentina" is saved as
    // 032 and "Cordoba" as 2.
    void pick(const char *column, const QString &shown)
    {
        driver().pickInGrid(kGrid, QString::fromLatin1(column), 1, shown);
    }
    // Fills every required field but the ones the test leaves out.
    void fillRecipient(const QString &nombres, const QString &apellidos)
    {
        enter("nombres", nombres);
        enter("apellidos", apellidos);
        enter("direccion", QStringLiteral("Av. Siempre Viva 742"));
        enter("mail", QStringLiteral("ana@mail.com"));
        enter("telefono", QStringLiteral("0800"));
        // The country goes before the city, because choosing a country empties the city and
        // changes the cities on offer.
        pick("pais", QStringLiteral("Argentina"));
        pick("ciudad", QStringLiteral("Cordoba"));
    }
    void accept() { driver().click(QStringLiteral("cb_1")); WindowDriver::settle(); }
    // A column name cannot be bound as a parameter, so it is put into the statement text; the
    // number is bound.
    static QVariant stored(const char *column, int destinatario)
    {
        return scalar(QStringLiteral("select %1 from destinatarios_int where destinatario = ?").arg(QString::fromLatin1(column)),
                      {destinatario});
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
    QPointer<rt::Window> m_form;
};

TEST_F(RecipientFormTest, ANewRecipientIsNumberedAfterTheHighestAndSavedWithCountryCityAndDescription)
{
    openForm();
    fillRecipient(QStringLiteral("Ana "), QStringLiteral(" Diaz"));
    // The description is already composed on the form, before saving, with the blanks around both
    // names trimmed.
    EXPECT_EQ(item("descripcion"), QStringLiteral("Diaz, Ana"));
    accept();
    EXPECT_FALSE(formOpen());   // closed once committed
    EXPECT_EQ(stored("descripcion", 42).toString(), QStringLiteral("Diaz, Ana"));
    // Compared as text, so the leading zero of the country code counts.
    EXPECT_EQ(stored("pais", 42).toString(), QStringLiteral("032"));
    EXPECT_EQ(stored("ciudad", 42).toString(), QStringLiteral("2"));
    EXPECT_EQ(stored("telefono", 42).toString(), QStringLiteral("0800"));
}

// An erased field holds an empty text: a surname typed and erased is no surname, and an erased
// first name is missing.
TEST_F(RecipientFormTest, ANameTypedAndErasedIsNoName)
{
    openForm();
    fillRecipient(QStringLiteral("Ana"), QStringLiteral("Diaz"));
    EXPECT_EQ(item("descripcion"), QStringLiteral("Diaz, Ana"));
    intl::test::eraseCell(driver(), kGrid, QStringLiteral("apellidos"), 1);
    // Erasing the surname composes the description again, from "Diaz, Ana" to "Ana".
    EXPECT_EQ(item("descripcion"), QStringLiteral("Ana"));

    {
        // neither the caret nor Aceptar passes it
        DialogScript script;
        // The two messages differ by one word: "la nombre" comes from the guard on leaving the
        // field, "el nombre" from the check made by Aceptar.
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar la nombre del Destinatario"));
        intl::test::eraseCell(driver(), kGrid, QStringLiteral("nombres"), 1);
        script.verify();
        // Announced after the first verify(), so each message is tied to the step that raises it.
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar el nombre del Destinatario"));
        accept();
        script.verify();
    }
    EXPECT_TRUE(formOpen());
    // 42 is the number this recipient would have been given, so its absence shows that the refused
    // save stored nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from destinatarios_int where destinatario = 42")), 0);

    enter("nombres", QStringLiteral("Ana"));
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(stored("descripcion", 42).toString(), QStringLiteral("Ana"));
    // The erased surname reaches the table as null, not as an empty text.
    EXPECT_TRUE(stored("apellidos", 42).isNull());
}

TEST_F(RecipientFormTest, TheFirstRecipientGetsNumberOne)
{
    // Emptied before the form opens, so there is no highest number to follow and numbering starts
    // at 1.
    admin(QStringLiteral("DELETE FROM destinatarios_int"));
    openForm();
    fillRecipient(QStringLiteral("Ana"), QStringLiteral("Diaz"));
    accept();
    EXPECT_EQ(stored("nombres", 1).toString(), QStringLiteral("Ana"));
}

TEST_F(RecipientFormTest, ALongNameAndSurnameAreSavedWithTheDescriptionCutToItsColumn)
{
    openForm();
    const QString nombres(75, QLatin1Char('N'));
    const QString apellidos(75, QLatin1Char('A'));
    fillRecipient(nombres, apellidos);
    accept();
    EXPECT_FALSE(formOpen());
    // The full text would be 75 + 2 + 75 = 152 characters, so the last two letters of the first
    // names are cut. The name columns themselves keep all 75.
    EXPECT_EQ(stored("descripcion", 42).toString(), (apellidos + QStringLiteral(", ") + nombres).left(150));
}

TEST_F(RecipientFormTest, AnEmojiThatFitsTheDescriptionIsSavedWhole)
{
    openForm();
    // 72 letters and an emoji make 73 characters, and 75 + 2 + 73 is exactly 150, so nothing is
    // cut.
    const QString nombres = QString(72, QLatin1Char('N')) + QStringLiteral("🚚");
    const QString apellidos(75, QLatin1Char('A'));
    fillRecipient(nombres, apellidos);
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(stored("nombres", 42).toString(), nombres);
    EXPECT_EQ(stored("descripcion", 42).toString(), apellidos + QStringLiteral(", ") + nombres);
}

// A name is one line: a tab or a line break copied with it is a blank in the field and in the
// table, never a character of the name.
TEST_F(RecipientFormTest, APastedTabOrLineBreakInANameIsABlank)
{
    openForm();
    // Both names get a filler first, so that no required field is empty when the cases click from
    // one to another.
    fillRecipient(QStringLiteral("x"), QStringLiteral("x"));
    const struct
    {
        const char *column;
        // A carriage return with a line feed becomes one blank, not two. A lone carriage return
        // and the separator U+2028 become one blank each.
        const char *pasted;
        const char *kept;
    } cases[] = {
        {"nombres", "Ana\tMar\u00eda", "Ana Mar\u00eda"},
        {"apellidos", "D\u00edaz\r\nPaz", "D\u00edaz Paz"},
        {"direccion", "Calle 1\u2028Piso 2\rDepto 3", "Calle 1 Piso 2 Depto 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        // Announces no box and is there to count beeps: the pasted text must be taken without one.
        DialogScript script;
        driver().clickCell(kGrid, QString::fromLatin1(c.column), 1);
        driver().typeInGrid(kGrid, QString());
        // Read as UTF-8, because the accented letters take two bytes there and would come out as
        // two characters if read as Latin-1.
        driver().paste(QString::fromUtf8(c.pasted));
        driver().pressInGrid(kGrid, rt::vk::Tab);
        EXPECT_EQ(script.beeps(), 0);
        EXPECT_EQ(item(c.column), QString::fromUtf8(c.kept));
    }
    // The description is composed from the names as the fields keep them, so it has blanks where
    // the breaks were.
    EXPECT_EQ(item("descripcion"), QStringLiteral("Díaz Paz, Ana María"));
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(stored("nombres", 42).toString(), QStringLiteral("Ana María"));
    EXPECT_EQ(stored("apellidos", 42).toString(), QStringLiteral("Díaz Paz"));
    EXPECT_EQ(stored("direccion", 42).toString(), QStringLiteral("Calle 1 Piso 2 Depto 3"));
    EXPECT_EQ(stored("descripcion", 42).toString(), QStringLiteral("Díaz Paz, Ana María"));
}

TEST_F(RecipientFormTest, AFailedSaveKeepsTheFormOpenWithWhatWasTypedAndASecondTryWorks)
{
    openForm(rt::WindowParm::fromNumber(70));   // not on file: a new recipient numbered 70
    fillRecipient(QStringLiteral("Ana"), QStringLiteral("Diaz"));
    // The other user takes number 70 after the form has looked it up and found it free, so the
    // form's own insert collides with this row.
    admin(QStringLiteral("INSERT INTO destinatarios_int (destinatario, nombres) VALUES (70, 'Otro usuario')"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                  return box.title == QStringLiteral("SQL");
              })
            .expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        accept();
    }
    ASSERT_TRUE(formOpen());
    // The failed save must not reset the grid, since the second try sends these same values.
    EXPECT_EQ(item("nombres"), QStringLiteral("Ana"));
    EXPECT_EQ(item("descripcion"), QStringLiteral("Diaz, Ana"));
    // The other user's row is untouched: the collision did not turn the insert into an update.
    EXPECT_EQ(stored("nombres", 70).toString(), QStringLiteral("Otro usuario"));

    // With the number free again, a second click is enough. It works because the failed save left
    // the form and its session usable.
    admin(QStringLiteral("DELETE FROM destinatarios_int WHERE destinatario = 70"));
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(stored("nombres", 70).toString(), QStringLiteral("Ana"));
}

TEST_F(RecipientFormTest, WhenTheHighestNumberCannotBeReadTheSaveStopsInsteadOfNumberingOne)
{
    // Set on the form's own session. The lock below is released after accept() returns, so without
    // a time limit the form's read would wait for it forever and the test would hang.
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("SET lock_timeout = '200ms'")), 0);
    // Opened and filled before the table is locked, so the lock is met by the save and not by the
    // opening.
    openForm();
    fillRecipient(QStringLiteral("Ana"), QStringLiteral("Diaz"));
    {
        // another session holds the table: the read of the highest number times out
        QSqlDatabase locker = QSqlDatabase::cloneDatabase(database().admin(), QStringLiteral("parties_locker"));
        ASSERT_TRUE(locker.open());
        // A table lock lasts until its transaction ends, so one must be open to hold it across
        // accept().
        ASSERT_TRUE(locker.transaction());
        QSqlQuery lock(locker);
        // ACCESS EXCLUSIVE is the one PostgreSQL lock mode that blocks a plain SELECT; a weaker
        // one would let the highest number be read.
        ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLE destinatarios_int IN ACCESS EXCLUSIVE MODE")));
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("\"SQL\" box"), [](const rt::MessageBoxRequest &box) {
                  return box.title == QStringLiteral("SQL");
              })
            .expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        accept();
        script.verify();
        // Releases the lock, so that the second accept() below can read the table.
        locker.rollback();
        locker.close();
    }
    // Outside the block on purpose: Qt wants no QSqlDatabase or QSqlQuery left on a connection
    // when it is removed, and both objects end with the block.
    QSqlDatabase::removeDatabase(QStringLiteral("parties_locker"));
    ASSERT_TRUE(formOpen());
    // A failed read must not pass for an empty table, which would number this recipient 1. The
    // number stays null and the next save works it out again.
    EXPECT_TRUE(grid()->GetItemDecimal(1, 1).isNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from destinatarios_int")), 5);
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(stored("nombres", 42).toString(), QStringLiteral("Ana"));
}

TEST_F(RecipientFormTest, OpensAStoredRecipientWithItsCityAndKeepsItsNumberWhenSaved)
{
    openForm(rt::WindowParm::fromNumber(2));
    EXPECT_EQ(item("nombres"), QStringLiteral("vanesa"));
    // The item holds the city's code. The name is found only if the city list was loaded for the
    // stored country when the form opened.
    EXPECT_EQ(grid()->LookUpDisplay(QStringLiteral("ciudad"), 1), QStringLiteral("Cordoba"));
    enter("telefono", QStringLiteral("999"));
    EXPECT_EQ(item("descripcion"), QStringLiteral("Ortiz, vanesa"));
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(stored("telefono", 2).toString(), QStringLiteral("999"));
    // Still five rows: the save updated recipient 2 and added no other.
    EXPECT_EQ(count(QStringLiteral("select count(*) from destinatarios_int")), 5);
}

TEST_F(RecipientFormTest, ChoosingAnotherCountryEmptiesTheCityAndListsThatCountrysCities)
{
    openForm(rt::WindowParm::fromNumber(1));
    pick("pais", QStringLiteral("Brasil"));
    // The old city belongs to the country that was left, so keeping it would pair Brasil with a
    // city of Argentina.
    EXPECT_TRUE(grid()->GetItemString(1, QStringLiteral("ciudad")).isNull());
    // The list behind the city field. The same pointer is read again after the second country, so
    // the test relies on the list being refilled in place.
    rt::DataStore *cities = grid()->GetChild(QStringLiteral("ciudad"));
    ASSERT_NE(cities, nullptr);
    ASSERT_EQ(cities->RowCount(), 1);
    EXPECT_EQ(cities->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Sao Paulo"));

    // a country without cities leaves nothing to choose: Aceptar asks for the city
    pick("pais", QStringLiteral("Chile"));
    EXPECT_EQ(cities->RowCount(), 0);
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar la ciudad del Destinatario"));
    accept();
    EXPECT_TRUE(formOpen());
    // The refused save leaves the stored country at 032, whatever was picked on the form.
    EXPECT_EQ(stored("pais", 1).toString(), QStringLiteral("032"));
}

// Several fields are missing in each of the first two cases, but one message is expected, for the
// first of them in the order nombres, direccion, pais.
TEST_F(RecipientFormTest, AceptarNamesTheFirstMissingRequiredField)
{
    const struct
    {
        // Which fields are filled in. With nombres alone, for instance, the message is about
        // direccion and says nothing of pais.
        bool nombres, direccion, pais;
        const char *message;
        const char *focused;
    } cases[] = {
        {false, false, false, "Debe especificar el nombre del Destinatario", "nombres"},
        {true, false, false, "Debe especificar la direccion del Destinatario", "direccion"},
        {true, true, false, "Debe especificar el pais del Destinatario", "pais"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        openForm();
        {
            // the guards fire while moving forward past a missing field: fill in order
            DialogScript quiet;
            if (c.nombres)
                enter("nombres", QStringLiteral("Ana"));
            if (c.direccion)
                enter("direccion", QStringLiteral("Calle"));
            if (c.pais)
                pick("pais", QStringLiteral("Brasil"));
        }
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), QString::fromLatin1(c.message));
        accept();
        script.verify();
        // The caret waits in the field the message names.
        EXPECT_EQ(grid()->GetColumnName(), QString::fromLatin1(c.focused));
        // The form stays open after a refusal, so it is closed here for the next case to start
        // with an empty one.
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from destinatarios_int")), 5);
}

TEST_F(RecipientFormTest, MovingForwardPastAnEmptyRequiredFieldBringsTheCaretBack)
{
    openForm();
    {
        DialogScript script;
        // This is the guard on leaving the field, worded "la nombre"; Aceptar is not involved.
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar la nombre del Destinatario"));
        driver().clickCell(kGrid, QStringLiteral("nombres"), 1);
        driver().pressInGrid(kGrid, rt::vk::Tab);
        script.verify();
    }
    EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("nombres"));
    enter("nombres", QStringLiteral("Ana"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error"), QStringLiteral("Debe especificar la direccion del Destinatario"));
        // The click jumps from the names to telefono, over the empty direccion. The surname is
        // empty too but is not required, so direccion is the one named.
        driver().clickCell(kGrid, QStringLiteral("telefono"), 1);
        script.verify();
    }
    EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("direccion"));
    // moving backwards never complains
    driver().clickCell(kGrid, QStringLiteral("apellidos"), 1);
    // direccion is still empty at this point, yet going back to apellidos is allowed. Otherwise a
    // clerk could not correct an earlier field.
    EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("apellidos"));
}

TEST_F(RecipientFormTest, BadInputIsHeldToTheColumnsAndNothingIsSavedHalf)
{
    openForm();
    enter("nombres", QString(300, QLatin1Char('x')));
    // 300 letters are held to the 75 the column takes, already in the field and not just when
    // saving.
    EXPECT_EQ(item("nombres").size(), 75);
    enter("apellidos", QStringLiteral("Diaz"));
    enter("direccion", QStringLiteral("Calle"));
    // An address without an at sign is accepted as typed; the form checks that the field is
    // filled, not its shape.
    enter("mail", QStringLiteral("sin-arroba"));
    enter("telefono", QStringLiteral("llamar de noche por favor"));
    EXPECT_EQ(item("telefono"), QStringLiteral("llamar de noche"));   // 15 characters
    // Nothing is written while the fields are being filled; the sixth row appears with accept().
    EXPECT_EQ(count(QStringLiteral("select count(*) from destinatarios_int")), 5);
    pick("pais", QStringLiteral("Argentina"));
    pick("ciudad", QStringLiteral("Buenos Aires"));
    accept();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(stored("mail", 42).toString(), QStringLiteral("sin-arroba"));
    EXPECT_EQ(stored("telefono", 42).toString(), QStringLiteral("llamar de noche"));
    EXPECT_EQ(stored("nombres", 42).toString(), QString(75, QLatin1Char('x')));
}

} // namespace
