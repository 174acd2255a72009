/*
 * Drives a store of registry-style keys and values kept in a settings file, through three
 * functions that find the file, set a value and get one. The fixture points INTL_REGISTRY at a
 * file in a new temporary folder before each test, and the code under test learns of the file by
 * that variable alone, so a test can change files midway by setting it again. Set and get answer 1
 * when they succeed and -1 when they fail. A failed get must also leave the caller's string as it
 * was, which is why several tests hand in a marker text and look at it afterwards.
 */
#include "runtime/desktop/registry.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\intl");

// Each test gets its own settings file through $INTL_REGISTRY, restored afterwards.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // the flag is kept beside the value. Both are taken before the ASSERT and before useFile
        // overwrites the variable; googletest runs TearDown even when SetUp fails, and it needs
        // them.
        m_saved = qgetenv("INTL_REGISTRY");
        m_hadValue = qEnvironmentVariableIsSet("INTL_REGISTRY");
        ASSERT_TRUE(m_dir.isValid());
        useFile(m_dir.filePath(QStringLiteral("intl.ini")));
    }
    void TearDown() override
    {
        if (m_hadValue)
            qputenv("INTL_REGISTRY", m_saved);
        else
            qunsetenv("INTL_REGISTRY");
    }

    static void useFile(const QString &path) { qputenv("INTL_REGISTRY", path.toUtf8()); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        // The file is closed as it goes out of scope, so the content is on disk before the store
        // reads it. A failed ASSERT here leaves only this helper, not the test that called it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    // googletest builds a new fixture object for each test, so the folder starts empty and is
    // removed with the object, after TearDown.
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_hadValue = false;
};

} // namespace

TEST_F(RegistryTest, EnvironmentVariableChoosesTheFile)
{
    EXPECT_EQ(rt::registryFile(), path(QStringLiteral("intl.ini")));
    EXPECT_EQ(rt::registrySet(kKey, QStringLiteral("last_user"), QStringLiteral("ana")), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("intl.ini"))));

    // Only the default path is asked for here and nothing is written to it, so the user's own
    // settings stay as they are.
    qunsetenv("INTL_REGISTRY");
    EXPECT_EQ(rt::registryFile(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                      + QStringLiteral("/Quorvane/intl.ini"));
}

TEST_F(RegistryTest, MissingFileKeyOrValueLeavesTheTargetUnchanged)
{
    // A marker that is not empty tells a target left alone from one that was cleared.
    QString target = QStringLiteral("previo");
    EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("db_name"), target), -1);   // no file yet
    EXPECT_EQ(target, QStringLiteral("previo"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("intl.ini"))));             // a read creates nothing

    ASSERT_EQ(rt::registrySet(kKey, QStringLiteral("db_server"), QStringLiteral("localhost")), 1);
    EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("db_name"), target), -1);    // no such value
    // The value name exists, but under another key: names belong to their key.
    EXPECT_EQ(rt::registryGet(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Otra"), QStringLiteral("db_server"), target), -1);
    EXPECT_EQ(target, QStringLiteral("previo"));

    EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("db_server"), target), 1);
    EXPECT_EQ(target, QStringLiteral("localhost"));
}

TEST_F(RegistryTest, AwkwardValuesRoundTrip)
{
    // Texts that an ini file can lose or split: outer blanks, commas, separators, quotes, a
    // trailing backslash, line breaks, section brackets and comment marks. The empty text must
    // come back as a value that exists, with answer 1.
    const char *values[] = {
        "", "  espacios alrededor  ", "a,b,c", "x=y;z", "\"comillas\"", "barra\\invertida\\", "línea1\nlínea2\r\n",
        "@String(x)", "%20%", "[seccion]", "tab\there", "ñandú € 日本", "#no es comentario", ";tampoco", "true", "19081182",
    };
    for (const char *value : values) {
        SCOPED_TRACE(value);
        const QString written = QString::fromUtf8(value);
        ASSERT_EQ(rt::registrySet(kKey, QStringLiteral("valor"), written), 1);
        // Set anew for each value, since a default QString equals the empty text and a get that
        // assigned nothing would then pass the first case.
        QString read = QStringLiteral("sin leer");
        EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("valor"), read), 1);
        EXPECT_EQ(read, written);
    }
}

TEST_F(RegistryTest, KeysAndNamesIgnoreLetterCase)
{
    ASSERT_EQ(rt::registrySet(kKey, QStringLiteral("applySkin"), QStringLiteral("false")), 1);
    QString read;
    EXPECT_EQ(rt::registryGet(QStringLiteral("hkey_local_machine\\software\\quorvane\\INTL"), QStringLiteral("APPLYSKIN"), read), 1);
    EXPECT_EQ(read, QStringLiteral("false"));

    ASSERT_EQ(rt::registrySet(kKey, QStringLiteral("applyskin"), QStringLiteral("true")), 1);   // the same value
    QFile file(path(QStringLiteral("intl.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The first letter is left out of the search, so the name counts however that letter was
    // stored. A sum of 1 means the second set replaced the entry, whichever spelling remains; 2
    // would mean that two entries differ only by case.
    EXPECT_EQ(content.count("pplySkin") + content.count("pplyskin"), 1) << content.toStdString();
}

TEST_F(RegistryTest, HandWrittenSectionForTheKeyIsRead)
{
    // Written without the store, with the key's backslashes plain in the section name. The
    // unquoted comma in lista must not turn the value into a list: it is read back as the one text
    // a,b.
    writeFile(path(QStringLiteral("intl.ini")),
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\intl]\n"
              "db_name=intl\n"
              "db_dbms=ODBC\n"
              "lista=a,b\n");
    QString read;
    EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("db_name"), read), 1);
    EXPECT_EQ(read, QStringLiteral("intl"));
    EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("lista"), read), 1);
    EXPECT_EQ(read, QStringLiteral("a,b"));

    ASSERT_EQ(rt::registrySet(kKey, QStringLiteral("db_port"), QStringLiteral("5432")), 1);
    EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("db_dbms"), read), 1);   // the rewrite keeps the rest
    EXPECT_EQ(read, QStringLiteral("ODBC"));
}

TEST_F(RegistryTest, UnreadableOrUnwritableFileAnswersMinusOne)
{
    // paths that fail for any user, root included: below a plain file, and a folder as the file
    writeFile(path(QStringLiteral("archivo")), "x");
    // An empty name makes filePath answer the temporary folder itself, which gives the second
    // case.
    const QString cases[] = {path(QStringLiteral("archivo/intl.ini")), path(QString())};
    for (const QString &file : cases) {
        SCOPED_TRACE(file.toStdString());
        useFile(file);
        EXPECT_EQ(rt::registrySet(kKey, QStringLiteral("last_user"), QStringLiteral("ana")), -1);
        QString target = QStringLiteral("previo");
        EXPECT_EQ(rt::registryGet(kKey, QStringLiteral("last_user"), target), -1);
        EXPECT_EQ(target, QStringLiteral("previo"));
    }
}

TEST_F(RegistryTest, ValueNamesThatWouldNameASubKeyAreRefused)
{
    // The third name holds a single backslash once C++ has read the literal. Slash and backslash
    // are both refused, in set and in get alike.
    const QString names[] = {QString(), QStringLiteral("a/b"), QStringLiteral("a\\b")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(rt::registrySet(kKey, name, QStringLiteral("x")), -1);
        QString target;
        EXPECT_EQ(rt::registryGet(kKey, name, target), -1);
    }
    // The key here is two backslashes, that is separators with no name between them.
    EXPECT_EQ(rt::registrySet(QStringLiteral("\\\\"), QStringLiteral("x"), QStringLiteral("x")), -1);   // no key
}
