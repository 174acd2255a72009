/*
 * Checks how n_mutex tells whether the application is already running, first with real processes
 * and then with configured system answers. For the real case the test program starts itself again:
 * Instance launches a copy with the variable set, and SecondInstance takes over that copy before
 * its tests run and prints one answer, which answer() reads back. The application name ties the
 * processes together, so the fixture sets a fresh one before a test asks a lock. The later tests
 * pass in FakeMutexExternals, so no system name is involved.
 */
#include "shell/n_mutex.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr char kSecondInstanceVariable[] = "INTL_TEST_SECOND_INSTANCE";

// Started again as a second instance (the variable names the application), this program asks
// the lock once, prints the answer and holds the name until its standard input closes.
class SecondInstance : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString name = qEnvironmentVariable(kSecondInstanceVariable);
        if (name.isEmpty())
            return;
        QCoreApplication::setApplicationName(name);
        n_mutex lock;
        std::printf("running=%d\n", lock.of_apprunning() ? 1 : 0);
        // Standard output is a pipe here and so fully buffered; without the flush the parent would
        // wait in answer() while this process waits for its input to close.
        std::fflush(stdout);
        char buffer[64];
        // Input is discarded; read returns 0 once the parent closes its end, and an error also
        // ends the loop.
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        // Leaves before the selected test can run, and without static destructors.
        std::_Exit(EXIT_SUCCESS);
    }
};
// The initialiser registers the environment before main runs; GoogleTest then owns and deletes the
// object.
[[maybe_unused]] ::testing::Environment *const secondInstance =
    ::testing::AddGlobalTestEnvironment(new SecondInstance);

// Another instance of the application, alive until stop().
class Instance
{
public:
    explicit Instance(const QString &appName)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSecondInstanceVariable), appName);
        m_process.setProcessEnvironment(environment);
        // The filter has to match a test, since GoogleTest sets up environments only when there is
        // something to run.
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=MutexTest.NoApplicationObjectAnswersFalseWithoutALock")});
    }
    ~Instance() { stop(); }

    // What the instance's of_apprunning answered: 1 true, 0 false, -1 no answer.
    int answer()
    {
        // Output can still be buffered after the process has ended, so both conditions count.
        // GoogleTest's own lines are skipped, and the ten seconds apply to each wait, not to the
        // whole loop.
        while (m_process.state() != QProcess::NotRunning || m_process.bytesAvailable() > 0) {
            if (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("running="))
                    return line.endsWith('1') ? 1 : 0;
                continue;
            }
            if (!m_process.waitForReadyRead(10000))
                break;
        }
        return -1;
    }
    // Waits for the exit, so that the name is released before the caller goes on. A second call
    // does nothing, which lets the destructor follow an explicit stop().
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

private:
    QProcess m_process;
};

// Each test uses a name of its own: tests run side by side in several processes.
class MutexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedName = QCoreApplication::applicationName();
        appName = QStringLiteral("intl-prueba-") + QUuid::createUuid().toString(QUuid::Id128);
        QCoreApplication::setApplicationName(appName);
    }
    void TearDown() override { QCoreApplication::setApplicationName(m_savedName); }

    QString appName;

private:
    QString m_savedName;
};

TEST_F(MutexTest, FirstInstanceIsAloneAndLaterCallsSeeItself)
{
    n_mutex lock;
    EXPECT_FALSE(lock.of_apprunning());
    // the process's own first handle still holds the name
    EXPECT_TRUE(lock.of_apprunning());
    EXPECT_TRUE(n_mutex().of_apprunning());
}

TEST_F(MutexTest, SecondInstanceSeesTheFirst)
{
    ASSERT_FALSE(n_mutex().of_apprunning());
    Instance second(appName);
    EXPECT_EQ(second.answer(), 1);
}

TEST_F(MutexTest, NameIsFreeOnlyOnceEveryInstanceHasEnded)
{
    Instance first(appName);
    ASSERT_EQ(first.answer(), 0);
    Instance second(appName);
    ASSERT_EQ(second.answer(), 1);
    first.stop();
    // the second instance's handle keeps the name taken
    Instance third(appName);
    EXPECT_EQ(third.answer(), 1);
    second.stop();
    third.stop();
    // This process asks here for the first time; an earlier call would have left it holding the
    // name itself.
    EXPECT_FALSE(n_mutex().of_apprunning());
}

// Answers as configured and counts the creations.
class FakeMutexExternals final : public n_mutex::Externals
{
public:
    std::uintptr_t handle = 1;
    std::uint32_t error = 0;
    int created = 0;
    QString createdName;

    std::uint32_t createmutex(std::uint32_t attributes, std::int16_t owner, const QString &name) override
    {
        EXPECT_EQ(attributes, 0u);
        EXPECT_EQ(owner, 0);
        ++created;
        createdName = name;
        return 5;
    }
    std::uint32_t getlasterror() override { return error; }
    std::uintptr_t applicationhandle() override { return handle; }
    QString appname() override { return QStringLiteral("zevadizoduvov"); }
};

TEST_F(MutexTest, NoApplicationObjectAnswersFalseWithoutALock)
{
    auto externals = std::make_shared<FakeMutexExternals>();
    externals->handle = 0;
    // With this error a creation would count as running, so a false answer shows that the missing
    // application handle was decisive.
    externals->error = n_mutex::error_already_exists;
    EXPECT_FALSE(n_mutex(externals).of_apprunning());
    EXPECT_EQ(externals->created, 0);
}

TEST_F(MutexTest, OnlyAnExistingNameCountsAsRunning)
{
    const struct
    {
        std::uint32_t error;
        bool running;
    } cases[] = {{0, false}, {183, true}, {5, false}, {6, false}};
    // The fake returns the same mutex handle each time, so the error alone decides: 183 gives
    // true, while 5 and 6 give false although they are not zero.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        auto externals = std::make_shared<FakeMutexExternals>();
        externals->error = c.error;
        EXPECT_EQ(n_mutex(externals).of_apprunning(), c.running);
        EXPECT_EQ(externals->created, 1);
        EXPECT_EQ(externals->createdName, QStringLiteral("zevadizoduvov"));
    }
}

} // namespace
