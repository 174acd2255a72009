/*
 * Checks how launcher files are written to the user's desktop folder: where they land, their
 * permissions, their exact text and a name that is refused. Tests that touch the disk run on a
 * fixture that points the environment at a temporary home, so the folder is resolved there and not
 * on the real desktop. The escaping test needs no disk, as it builds the entry text directly.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "runtime/desktop/desktop_launcher.h"

namespace {

// The desktop folder follows $HOME (with no user-dirs file): each test gets a home of its own.
class DesktopHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_savedHome = qgetenv("HOME");
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Kept apart from the saved value so that a variable that was not set is removed again,
        // not left set to an empty string.
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
    }
    void TearDown() override
    {
        qputenv("HOME", m_savedHome);
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
    bool m_hadConfig = false;
};

} // namespace

TEST_F(DesktopHome, WritesAnOwnerOnlyLauncherReplacingAnEarlierOne)
{
    EXPECT_EQ(rt::desktopFolder(), home() + QStringLiteral("/Desktop"));
    const rt::DesktopLauncher launcher{QStringLiteral("actualizador"), QStringLiteral("/opt/intl/updater.exe"),
                                       QStringLiteral("/opt/intl/")};
    // Same name, so the same file: the second call must replace this content. The test never makes
    // the Desktop folder itself.
    ASSERT_TRUE(rt::createDesktopLauncher({QStringLiteral("actualizador"), QStringLiteral("/viejo"), QStringLiteral("/")}));
    QString error;
    ASSERT_TRUE(rt::createDesktopLauncher(launcher, &error)) << error.toStdString();

    const QString path = home() + QStringLiteral("/Desktop/actualizador.desktop");
    const QFileInfo info(path);
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(info.permissions() & QFile::ExeOwner);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("[Desktop Entry]\n"
                                                                "Type=Application\n"
                                                                "Name=actualizador\n"
                                                                "Exec=\"/opt/intl/updater.exe\"\n"
                                                                "Path=/opt/intl/\n"
                                                                "Terminal=false\n"));
}

TEST(DesktopEntryText, PathsCannotAddCommandsOrKeys)
{
    const rt::DesktopLauncher hostile{QStringLiteral("a\nExec=rm"), QStringLiteral("/x/\"$(rm -rf ~)\"%u\\b"),
                                      QStringLiteral("/w\nTerminal=true")};
    const QString text = rt::desktopEntryText(hostile);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // still exactly the six lines written, one key each
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(2), QStringLiteral("Name=a\\nExec=rm"));
    // Two layers of escaping meet here. Quoting puts a backslash before a quote, dollar or
    // backslash, and the string rule then doubles each backslash: a quote gets two in front, and a
    // single backslash becomes four. The percent is doubled so that %u stays text instead of a
    // field code.
    EXPECT_EQ(lines.at(3), QStringLiteral("Exec=\"/x/\\\\\"\\\\$(rm -rf ~)\\\\\"%%u\\\\\\\\b\""));
    EXPECT_EQ(lines.at(4), QStringLiteral("Path=/w\\nTerminal=true"));
    EXPECT_EQ(lines.at(5), QStringLiteral("Terminal=false"));
}

TEST_F(DesktopHome, RefusesANameThatIsAPath)
{
    QString error;
    // Joined to the folder, this name would land one level up, beside Desktop instead of in it.
    EXPECT_FALSE(rt::createDesktopLauncher({QStringLiteral("../x"), QStringLiteral("/p"), QStringLiteral("/")}, &error));
    EXPECT_FALSE(error.isEmpty());
}
