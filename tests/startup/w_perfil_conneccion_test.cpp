/*
 * Checks the window that edits the connection profile: what it shows for a stored profile, what
 * its radio buttons do to the driver, and what saving or closing writes. The fixture points
 * INTL_REGISTRY at a file in a temporary directory, so tests prepare values with store(), work the
 * window through WindowDriver and read the outcome with stored(). cb_1 saves and closes the
 * window, while cb_cerrar closes it without writing. Windows may finish closing later, so settle()
 * comes before the checks that follow a close.
 */
#include "startup/register.h"

#include "runtime/desktop/registry.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

// The key under which the profile values live. The window must use the same one, which the first
// test confirms through globals::llave.
const QString kKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\intl");
const QString kWindow = QStringLiteral("w_perfil_conneccion");

// Each test reads and writes a settings file of its own.
class ProfileWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerStartup();
        // Saved before the assertion below, because TearDown runs even if SetUp fails and would
        // otherwise put back an empty value.
        m_savedRegistry = qgetenv("INTL_REGISTRY");
        ASSERT_TRUE(m_dir.isValid());
        qputenv("INTL_REGISTRY", m_dir.filePath(QStringLiteral("intl.ini")).toUtf8());
        globals::applyskin = false;
        globals::skinbackcolor = QStringLiteral("19081182");
        // These globals outlive a test. With llave empty at the start, finding the key in it later
        // proves that the window set it.
        globals::llave.clear();
    }
    void TearDown() override
    {
        // Windows are closed while INTL_REGISTRY still names the temporary file, so nothing they
        // do on closing reaches the real settings.
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
        qputenv("INTL_REGISTRY", m_savedRegistry);
    }

    static void store(const QString &name, const QString &value)
    {
        // registrySet answers 1 when the value was written; a test must not go on believing in a
        // value that is not there.
        ASSERT_EQ(rt::registrySet(kKey, name, value), 1);
    }
    // An absent value gives an empty optional, a value stored as empty text gives an optional
    // holding an empty string. Comparing with QString() is therefore true only for a value that
    // was really written.
    static std::optional<QString> stored(const QString &name) { return rt::readRegistryValue(kKey, name); }

    static rt::Window *openProfile()
    {
        const rt::OpenResult result = rt::WindowRegistry::open(kWindow);
        // ASSERT cannot be used in a function that returns a value, so a failed open is recorded
        // here and the window pointer is returned regardless.
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        return result.window;
    }
    static bool checked(WindowDriver &driver, const QString &name)
    {
        auto *button = driver.control<QRadioButton>(name);
        // A missing button counts as unchecked, so only a true result shows that the button
        // exists.
        return button && button->isChecked();
    }

    QTemporaryDir m_dir;

private:
    QByteArray m_savedRegistry;
};

TEST_F(ProfileWindowTest, WithoutAProfileShowsTheDefaults)
{
    WindowDriver driver(openProfile());
    EXPECT_EQ(driver.window()->windowTitle(), QStringLiteral("Perfil de Coneccion"));
    EXPECT_EQ(driver.text(QStringLiteral("db_driver")), QStringLiteral("org.postgresql.Driver"));
    EXPECT_EQ(driver.text(QStringLiteral("db_port")), QStringLiteral("5432"));
    EXPECT_EQ(driver.text(QStringLiteral("db_server")), QString());
    EXPECT_EQ(driver.text(QStringLiteral("db_name")), QString());
    EXPECT_TRUE(checked(driver, QStringLiteral("op_jdbc")));
    EXPECT_FALSE(checked(driver, QStringLiteral("op_odbc")));
    EXPECT_EQ(globals::llave, kKey);
}

TEST_F(ProfileWindowTest, ReadsTheFiveValuesAndWritesWhatTheUserTyped)
{
    store(QStringLiteral("db_name"), QStringLiteral("intl"));
    store(QStringLiteral("db_driver"), QStringLiteral("PostgreSQL Unicode"));
    store(QStringLiteral("db_server"), QStringLiteral("srv-01"));
    store(QStringLiteral("db_port"), QString());   // an empty value replaces the edit's text too
    store(QStringLiteral("db_dbms"), QStringLiteral("ODBC"));

    // Saving closes the window and may delete it. QPointer turns null in that case, which lets the
    // check at the end accept either a deleted window or a closed one.
    QPointer<rt::Window> window = openProfile();
    WindowDriver driver(window);
    EXPECT_EQ(driver.text(QStringLiteral("db_name")), QStringLiteral("intl"));
    EXPECT_EQ(driver.text(QStringLiteral("db_driver")), QStringLiteral("PostgreSQL Unicode"));
    EXPECT_EQ(driver.text(QStringLiteral("db_server")), QStringLiteral("srv-01"));
    EXPECT_EQ(driver.text(QStringLiteral("db_port")), QString());
    EXPECT_TRUE(checked(driver, QStringLiteral("op_odbc")));

    driver.type(QStringLiteral("db_name"), QStringLiteral("intl_prueba"));
    // The spaces around the address must come back from the settings too: the text is saved
    // untrimmed.
    driver.type(QStringLiteral("db_server"), QStringLiteral(" 10.0.0.7 "));
    driver.type(QStringLiteral("db_port"), QStringLiteral("abc"));   // written as it stands
    // The click also replaces the driver text, which is why the saved driver is
    // org.postgresql.Driver although nobody typed it.
    driver.click(QStringLiteral("op_jdbc"));
    driver.click(QStringLiteral("cb_1"));
    WindowDriver::settle();

    EXPECT_EQ(stored(QStringLiteral("db_name")), QStringLiteral("intl_prueba"));
    EXPECT_EQ(stored(QStringLiteral("db_driver")), QStringLiteral("org.postgresql.Driver"));
    EXPECT_EQ(stored(QStringLiteral("db_server")), QStringLiteral(" 10.0.0.7 "));
    EXPECT_EQ(stored(QStringLiteral("db_port")), QStringLiteral("abc"));
    EXPECT_EQ(stored(QStringLiteral("db_dbms")), QStringLiteral("JDBC"));
    EXPECT_TRUE(window.isNull() || !window->isOpen());
    EXPECT_EQ(rt::WindowRegistry::find(kWindow), nullptr);
}

TEST_F(ProfileWindowTest, StoredDbmsChoosesTheButtonWithoutTouchingTheDriver)
{
    // Null and empty text are separate cases: null stores nothing, empty text stores an empty
    // value. Take the third row: odbc is not exactly ODBC, so op_jdbc is chosen, Mi Driver stays
    // in the edit, and saving changes the stored dbms to JDBC.
    const struct
    {
        const char *dbms;     // null: no value stored
        const char *driver;   // null: none stored
        bool odbc;
        const char *driverShown;
        const char *dbmsSaved;
    } cases[] = {
        {"ODBC", "Mi Driver", true, "Mi Driver", "ODBC"},
        {"ODBC", nullptr, true, "org.postgresql.Driver", "ODBC"},   // an odd pair, kept as it is
        {"odbc", "Mi Driver", false, "Mi Driver", "JDBC"},           // exact comparison
        {"JDBC", nullptr, false, "org.postgresql.Driver", "JDBC"},
        {"", nullptr, false, "org.postgresql.Driver", "JDBC"},
        {nullptr, nullptr, false, "org.postgresql.Driver", "JDBC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dbms ? c.dbms : "(none)");
        // Removing the file drops the values saved by the case before; the rows that store no dbms
        // or driver depend on it.
        QFile::remove(rt::registryFile());
        store(QStringLiteral("db_server"), QStringLiteral("srv"));
        if (c.dbms)
            store(QStringLiteral("db_dbms"), QString::fromUtf8(c.dbms));
        if (c.driver)
            store(QStringLiteral("db_driver"), QString::fromUtf8(c.driver));

        WindowDriver driver(openProfile());
        EXPECT_EQ(checked(driver, QStringLiteral("op_odbc")), c.odbc);
        EXPECT_EQ(checked(driver, QStringLiteral("op_jdbc")), !c.odbc);
        EXPECT_EQ(driver.text(QStringLiteral("db_driver")), QString::fromUtf8(c.driverShown));
        driver.click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        EXPECT_EQ(stored(QStringLiteral("db_dbms")), QString::fromUtf8(c.dbmsSaved));
        // Saving writes the driver shown, even if none was stored: the second row ends with
        // org.postgresql.Driver beside ODBC.
        EXPECT_EQ(stored(QStringLiteral("db_driver")), QString::fromUtf8(c.driverShown));
    }
}

TEST_F(ProfileWindowTest, RadioButtonsReplaceTheTypedDriver)
{
    WindowDriver driver(openProfile());
    driver.type(QStringLiteral("db_driver"), QStringLiteral("otro driver"));
    driver.click(QStringLiteral("op_odbc"));
    EXPECT_TRUE(checked(driver, QStringLiteral("op_odbc")));
    EXPECT_FALSE(checked(driver, QStringLiteral("op_jdbc")));
    EXPECT_EQ(driver.text(QStringLiteral("db_driver")), QStringLiteral("PostgreSQL Legacy"));

    // Typed again so that the second click also has a hand-written driver to replace, not the text
    // the first click put there.
    driver.type(QStringLiteral("db_driver"), QStringLiteral("otro driver"));
    driver.click(QStringLiteral("op_jdbc"));
    EXPECT_TRUE(checked(driver, QStringLiteral("op_jdbc")));
    EXPECT_EQ(driver.text(QStringLiteral("db_driver")), QStringLiteral("org.postgresql.Driver"));
}

TEST_F(ProfileWindowTest, GuardarWithEmptyEditsWritesEmptyValues)
{
    // A value stored beforehand shows that saving an empty edit overwrites the old text instead of
    // leaving it.
    store(QStringLiteral("db_name"), QStringLiteral("intl"));
    WindowDriver driver(openProfile());
    // Has to come before the edits are emptied, since choosing a button fills in the driver again.
    driver.click(QStringLiteral("op_odbc"));
    for (const char *edit : {"db_name", "db_driver", "db_server", "db_port"}) {
        driver.type(QString::fromUtf8(edit), QString());   // selects what the edit holds
        // Typing an empty text leaves the content selected, and Delete then removes the selection.
        driver.press(rt::vk::Delete);
    }
    driver.click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    for (const char *name : {"db_name", "db_driver", "db_server", "db_port"})
        EXPECT_EQ(stored(QString::fromUtf8(name)), QString()) << name;
    EXPECT_EQ(stored(QStringLiteral("db_dbms")), QStringLiteral("ODBC"));
}

TEST_F(ProfileWindowTest, CerrarLeavesTheProfileUnchanged)
{
    store(QStringLiteral("db_name"), QStringLiteral("intl"));
    // Keeps the raw bytes of the file, so that any write shows, even one to a value this test does
    // not look at.
    const QByteArray before = [] {
        QFile file(rt::registryFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QPointer<rt::Window> window = openProfile();
    WindowDriver driver(window);
    driver.type(QStringLiteral("db_name"), QStringLiteral("otra"));
    // Both an edit and a button are changed, so the comparison would also catch a change written
    // at once instead of on saving.
    driver.click(QStringLiteral("op_odbc"));
    driver.click(QStringLiteral("cb_cerrar"));
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::find(kWindow), nullptr);
    QFile file(rt::registryFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(ProfileWindowTest, RefusedWriteIsReportedAndKeepsTheWindowOpen)
{
    // a settings file below a plain file cannot be written, whoever runs the test
    QFile blocker(m_dir.filePath(QStringLiteral("no-es-carpeta")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path treats a plain file as a folder, so the settings file can be neither read nor
    // created. The window must still open, and it is the save that fails.
    qputenv("INTL_REGISTRY", m_dir.filePath(QStringLiteral("no-es-carpeta/intl.ini")).toUtf8());

    WindowDriver driver(openProfile());
    driver.type(QStringLiteral("db_name"), QStringLiteral("intl"));
    DialogScript script;
    // The text has to name the value that was refused, here db_name. The match stops after that
    // part and leaves the rest of the message open.
    script.expectMessageWhere(QStringLiteral("the refused save"), [](const rt::MessageBoxRequest &box) {
        return box.title == QStringLiteral("Perfil de Coneccion") && box.icon == rt::MessageIcon::StopSign
               && box.text.startsWith(QStringLiteral("No se pudo guardar el perfil de conexión (valor db_name)"));
    });
    driver.click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    script.verify();
    ASSERT_NE(rt::WindowRegistry::find(kWindow), nullptr);
    // The typed text must survive the refused save, so that the user can try again without
    // entering it a second time.
    EXPECT_EQ(driver.text(QStringLiteral("db_name")), QStringLiteral("intl"));
}

} // namespace
