/*
 * Checks f_verifica_version, which compares the program's own build with the one published in the
 * table versiones and answers 1 to let start-up go on or -1 to stop it. Tests publish rows, call
 * the function and then look at its answer, the message boxes and two files: datos.xml in the
 * application folder and a launcher on the desktop. The function takes no arguments, so the
 * fixture connects globals::sqlca before each test. A test that expects a box sets up its
 * DialogScript before the call, because the box opens inside it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "runtime/desktop/desktop_launcher.h"
#include "shell/register.h"
#include "startup/f_verifica_version.h"
#include "startup/startup_environment.h"
#include "support/dialog_script.h"
#include "support/server_sessions.h"

using intl::test::DatabaseSuite;
using intl::test::DialogScript;
using startup_test::StartupEnvironment;

namespace {

// The placeholder takes the published build, so 3012 ends the second line with Build 3012.
const QString kNewVersionBox = QStringLiteral("Existe una nueva versión del Sistema:\nQuorvane (Zemlar) versión 1.0 "
                                              "Build %1\n\nEjecute el actualizador que se creo en su escritorio");

class VersionCheck : public DatabaseSuite
{
protected:
    // This function hides the base class's one of the same name, so the base set-up runs only
    // because it is called here.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        registerShell();
    }
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Starts from an empty table, so the rows a test publishes are the only ones the function
        // can find.
        database().exec(QStringLiteral("delete from versiones"));
        StartupEnvironment::connectAdmin(*globals::sqlca, database().name());
    }

    // User, directory and archive are fixed as upd, /d and a.zip; the XML expected further down
    // repeats these texts.
    static void publish(int item, const QString &product, const QVariant &build, const QString &server = QString(),
                        const QString &password = QString())
    {
        database().exec(QStringLiteral("insert into versiones (item, producto, build, servidor, usuario, cont, "
                                       "directorio, archivo) values (?, ?, ?, ?, 'upd', ?, '/d', 'a.zip')"),
                        {item, product, build, server, password});
    }
    QString dataFile() const { return env.appFolder() + QStringLiteral("/datos.xml"); }
    QString launcher() const { return env.desktop() + QStringLiteral("/actualizador.desktop"); }
    // The marker tells a file that cannot be opened from an empty one and shows up readably in a
    // failed comparison.
    static QString readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }

    StartupEnvironment env;
};

} // namespace

TEST_F(VersionCheck, StartUpGoesOnWithoutAnyFileWhenTheBuildIsCurrentOrUnknown)
{
    // The program's own build is 3011: an equal build, a null one and a missing row all mean that
    // there is nothing to update.
    const struct { const char *what; QVariant build; const char *product; } cases[] = {
        {"same build", 3011, "zemlar"},
        {"null build", QVariant(), "zemlar"},
        // another product's newer build is none of this program's business
        {"no row for the product", 9999, "otro"},
        {"empty table", {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run inside one test, so SetUp does not clear the table between them.
        database().exec(QStringLiteral("delete from versiones"));
        if (c.product)
            publish(1, QString::fromUtf8(c.product), c.build);
        EXPECT_EQ(f_verifica_version(), 1);
        EXPECT_FALSE(QFile::exists(dataFile()));
        EXPECT_FALSE(QFile::exists(launcher()));
    }
}

TEST_F(VersionCheck, AnotherBuildWritesOnlyTheProductsRowsEscapedForTheOwnerAndPutsTheLauncherOnTheDesktop)
{
    // The other product comes first, with a build and password of its own. A read that ignored the
    // product would announce build 1 and write that password to the file.
    publish(1, QStringLiteral("otro"), 1, QStringLiteral("otro.example"), QStringLiteral("clave-ajena"));
    // Server and password hold characters with a meaning in XML, which must come out as &lt;,
    // &amp;, &quot; and &apos; below.
    publish(2, QStringLiteral("zemlar"), 3012, QStringLiteral("a<b&c\"d"), QStringLiteral("p'UTF-16LE"));
    publish(3, QStringLiteral("zemlar"), 3013, QStringLiteral("segundo"), QStringLiteral("x"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Atención"), kNewVersionBox.arg(3012));   // the first row's build
    EXPECT_EQ(f_verifica_version(), -1);
    EXPECT_EQ(script.messages().front().icon, rt::MessageIcon::Exclamation);

    // Both rows of the product go into one document, one after the other with no element around
    // each row.
    EXPECT_EQ(readAll(dataFile()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><datos>"
                             "<server>a&lt;b&amp;c&quot;d</server><usuario>upd</usuario><pass>p&apos;UTF-16LE</pass>"
                             "<directorio>/d</directorio><archivo>a.zip</archivo>"
                             "<server>segundo</server><usuario>upd</usuario><pass>x</pass>"
                             "<directorio>/d</directorio><archivo>a.zip</archivo></datos>"));
    // it holds the updater's password: the owner's alone
    const QFile::Permissions permissions = QFileInfo(dataFile()).permissions();
    // The owner's read bit must be set and the four read and write bits of group and others clear.
    EXPECT_TRUE(permissions & QFile::ReadOwner);
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));

    const QString entry = readAll(launcher());
    // The command stands in quotes, so a folder with spaces in its name stays one argument. Folder
    // and program name are joined here with no separator added.
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"") + globals::vg_folder + QStringLiteral("updater.exe\"\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("Path=") + globals::vg_folder + QLatin1Char('\n')));
}

TEST_F(VersionCheck, AnEarlierHandOverIsReplaced)
{
    // The block closes the old file before the function runs, so its content is on disk by then.
    publish(1, QStringLiteral("zemlar"), 3012, QStringLiteral("nuevo"));
    {
        QFile old(dataFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("<viejo/>");
    }
    // It has the same launcher name as the one the function writes, so the old entry sits in the
    // very file that must be replaced.
    ASSERT_TRUE(rt::createDesktopLauncher({QStringLiteral("actualizador"), QStringLiteral("/viejo"), QStringLiteral("/")}));
    DialogScript script;
    script.expectMessage(QStringLiteral("Atención"), kNewVersionBox.arg(3012));
    EXPECT_EQ(f_verifica_version(), -1);
    EXPECT_TRUE(readAll(dataFile()).contains(QStringLiteral("<server>nuevo</server>")));
    EXPECT_FALSE(readAll(launcher()).contains(QStringLiteral("/viejo")));
}

TEST_F(VersionCheck, AFileThatCannotBeWrittenIsReportedInsteadOfSendingTheUserToTheUpdater)
{
    publish(1, QStringLiteral("zemlar"), 3012);
    // A folder of that name makes opening the file for writing fail whatever rights the test user
    // has.
    ASSERT_TRUE(QDir(env.appFolder()).mkdir(QStringLiteral("datos.xml")));   // in the file's way
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the failed write"), [this](const rt::MessageBoxRequest &box) {
        return box.title == QStringLiteral("Atención") && box.text.contains(dataFile())
               && !box.text.contains(QLatin1String("Ejecute el actualizador"));
    });
    // Start-up still stops, but no launcher appears, since the data it would need was not written.
    EXPECT_EQ(f_verifica_version(), -1);
    EXPECT_FALSE(QFile::exists(launcher()));
}

TEST_F(VersionCheck, AFailedReadLetsStartUpGoOnWithoutAMessage)
{
    publish(1, QStringLiteral("zemlar"), 3012);
    // Renaming the table makes the read fail with a database error. The checks that follow are
    // non-fatal, so the name is always restored for the tests that come after.
    database().exec(QStringLiteral("alter table versiones rename to versiones_oculta"));
    EXPECT_EQ(f_verifica_version(), 1);
    EXPECT_FALSE(QFile::exists(dataFile()));
    database().exec(QStringLiteral("alter table versiones_oculta rename to versiones"));
}

TEST_F(VersionCheck, TheReadLeavesTheSharedConnectionOutOfAnyTransaction)
{
    publish(1, QStringLiteral("zemlar"), 3011);
    EXPECT_EQ(f_verifica_version(), 1);
    // With autocommit off, a select opens a transaction that lasts until a commit or rollback. The
    // function has to end it, and the next check shows that autocommit is still off afterwards.
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
    EXPECT_FALSE(globals::sqlca->autocommit());
}
