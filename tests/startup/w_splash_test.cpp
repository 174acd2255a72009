/*
 * Opens the splash window through the window registry with no interaction seam installed, then
 * checks what it shows, that it closes by itself and that input does not close it sooner.
 * openResponse comes back only once the window has closed, so a look at the open splash has to be
 * queued with probeAt before that call. The display time, the current folder and the seam are
 * shared by the whole process, so the fixture puts them back after each test.
 */
#include "startup/register.h"
#include "startup/w_splash.h"

#include "runtime/desktop/desktop.h"
#include "runtime/window/interaction_seam.h"
#include "runtime/window/picture.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/window_driver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using intl::test::WindowDriver;
using namespace std::chrono_literals;

namespace {

// The splash opens for real: its own timer must close it, with no script driving it. It reads
// its pictures from the current directory, the application folder.
class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerStartup();
        m_previousSeam = rt::installInteractionSeam(nullptr);
        // Read before the switch below, or TearDown would go back to the assets folder.
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(INTL_SOURCE_DIR "/assets")));
        globals::vg_vers = QStringLiteral("Build 3011");
        w_splash::setDisplayTime(80ms);
    }
    void TearDown() override
    {
        // The display time belongs to the class, not to one window, so a shortened value would
        // carry over into later tests.
        w_splash::setDisplayTime(3s);
        QDir::setCurrent(m_previousFolder);
        rt::installInteractionSeam(m_previousSeam);
        WindowDriver::settle();
    }

    // Runs `probe` on the open splash `afterMs` into its life.
    static void probeAt(int afterMs, std::function<void(w_splash *)> probe)
    {
        // The lookup happens when the timer fires, because the window does not exist yet when the
        // probe is queued. If no splash is open the probe receives null and has to check for it.
        QTimer::singleShot(afterMs, [probe] {
            auto *splash = qobject_cast<w_splash *>(rt::WindowRegistry::find(QStringLiteral("w_splash")));
            probe(splash);
        });
    }

private:
    rt::InteractionSeam *m_previousSeam = nullptr;
    QString m_previousFolder;
};

TEST_F(SplashTest, StaysThreeSecondsUnlessToldOtherwise)
{
    w_splash::setDisplayTime(3s);
    EXPECT_EQ(w_splash::displayTime(), 3000ms);
}

TEST_F(SplashTest, ShowsTheBuildInItsShapeAndClosesByItself)
{
    std::int32_t handle = 0;
    bool probed = false;
    probeAt(10, [&](w_splash *splash) {
        ASSERT_NE(splash, nullptr);
        // A failed ASSERT leaves only this lambda, not the test, so the flag tells the test body
        // that the probe got past the null check.
        probed = true;
        handle = splash->il_handle;
        WindowDriver driver(splash);
        EXPECT_EQ(driver.text(QStringLiteral("st_1")), QStringLiteral("Build 3011"));
        EXPECT_EQ(driver.text(QStringLiteral("st_2")), QStringLiteral("2002-2017"));
        EXPECT_TRUE(driver.control<rt::Picture>(QStringLiteral("p_1"))->pixmap().size() == QSize(600, 400));
        EXPECT_TRUE(rt::isShapeActive(handle));
        // the white of the shape file is left out: the corner beside the badge is not the window
        const QRegion shape = splash->mask();
        // The middle of the 600 x 400 picture.
        EXPECT_TRUE(shape.contains(QPoint(300, 200)));
        EXPECT_TRUE(shape.contains(QPoint(96, 10)));
        EXPECT_FALSE(shape.contains(QPoint(598, 2)));
        EXPECT_FALSE(shape.contains(QPoint(250, 10)));
    });

    QElapsedTimer clock;
    clock.start();
    const rt::OpenResult result = rt::WindowRegistry::openResponse(QStringLiteral("w_splash"));
    const qint64 elapsed = clock.elapsed();

    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(probed);
    // Only a lower bound: a busy machine may take longer, but closing before the 80 ms set in
    // SetUp is an error.
    EXPECT_GE(elapsed, 80);
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_splash")), nullptr);
    // the close handed back the very handle the open took
    EXPECT_NE(handle, 0);
    EXPECT_FALSE(rt::isShapeActive(handle));
}

TEST_F(SplashTest, ClicksAndKeysDoNothing)
{
    // Longer than the fixture's 80 ms, so the second probe at 60 ms falls well inside the splash's
    // life.
    w_splash::setDisplayTime(150ms);
    bool stillOpen = false;
    probeAt(10, [](w_splash *splash) {
        ASSERT_NE(splash, nullptr);
        QTest::mouseClick(splash, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        QTest::keyClick(splash, Qt::Key_Escape);
        QTest::keyClick(splash, Qt::Key_Return);
        QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
    });
    // Looks 50 ms after the input was sent, which gives a wrongly accepted click or key time to
    // close the window.
    probeAt(60, [&](w_splash *splash) { stillOpen = splash && splash->isOpen(); });

    QElapsedTimer clock;
    clock.start();
    rt::WindowRegistry::openResponse(QStringLiteral("w_splash"));
    EXPECT_TRUE(stillOpen);
    EXPECT_GE(clock.elapsed(), 150);
}

TEST_F(SplashTest, BuildTextIsTheOneAtOpening)
{
    globals::vg_vers = QStringLiteral("Build 4000");
    QString shown;
    probeAt(10, [&](w_splash *splash) {
        ASSERT_NE(splash, nullptr);
        // Copied out because the window is gone by the time openResponse returns.
        shown = WindowDriver(splash).text(QStringLiteral("st_1"));
    });
    rt::WindowRegistry::openResponse(QStringLiteral("w_splash"));
    EXPECT_EQ(shown, QStringLiteral("Build 4000"));
}

} // namespace
