/*
 * Checks n_icontray, which shows a window's icon in the notification area, changes its tip and
 * balloon, and registers hot keys, reaching the system only through its Externals interface. Most
 * tests hand it a FakeExternals, whose public fields decide the answers and whose records show
 * which calls were made, in which order and with what data. The tray object asks for the library
 * version while it is being built, so the fields for that must be set beforehand. The last test
 * gives no fake and runs against the real desktop.
 */
#include "shell/n_icontray.h"

#include "runtime/window/system_error.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the tray object's system calls as a configured desktop would, and records them.
class FakeExternals final : public n_icontray::Externals
{
public:
    // The common-controls library: its major version, or none when it cannot be loaded.
    std::optional<std::uint32_t> libraryVersion = 6;
    // When false, getprocaddress answers 0 although the library itself loads.
    bool exportsDllGetVersion = true;
    // The answer to every shell call; a test sets it to false to play a shell that refuses.
    bool shellAnswer = true;
    // Serves both registering and unregistering, and starts as a refusal.
    bool hotKeyAnswer = false;
    // Icons per file name. Valid indexes lie below the number, so app.exe has 0 and 1 and tray.ico
    // only 0.
    std::map<QString, int> iconsInFile{{QStringLiteral("app.exe"), 2}, {QStringLiteral("tray.ico"), 1}};

    // One text per call, in order of arrival. Library calls, icon requests by message and the
    // destroying of icons are not written here, so tests can compare the whole log.
    std::vector<std::string> log;
    // Holds a copy of the structure as it was at each call, so later changes by the tray object do
    // not alter the record.
    std::vector<std::pair<std::int32_t, notifyicondata>> shellCalls;
    std::vector<std::int32_t> destroyed;
    int librariesLoaded = 0;
    int librariesFreed = 0;

    bool shell_notifyicon(std::int32_t dwmessage, const notifyicondata &pnid) override
    {
        log.push_back("shell " + std::to_string(dwmessage));
        shellCalls.emplace_back(dwmessage, pnid);
        return shellAnswer;
    }
    bool setforegroundwindow(QWidget *hwnd) override
    {
        // Noting the visibility at this moment lets a test prove that the window was shown before
        // it was raised.
        log.push_back(std::string("foreground ") + (hwnd->isVisible() ? "visible" : "hidden"));
        return true;
    }
    std::int32_t loadimage(std::int32_t hinst, const QString &name, std::uint16_t utype, std::int16_t cx,
                           std::int16_t cy, std::uint16_t fuload) override
    {
        log.push_back("loadimage " + name.toStdString() + " " + std::to_string(hinst) + " " + std::to_string(utype)
                      + " " + std::to_string(cx) + " " + std::to_string(cy) + " " + std::to_string(fuload));
        // Never 0, and apart from the extracted icons' numbers: the first logged call gives 501,
        // while extracted icons start at 101.
        return 500 + static_cast<std::int32_t>(log.size());
    }
    std::int32_t extracticon(std::int32_t hinst, const QString &file, std::uint16_t index) override
    {
        log.push_back("extracticon " + file.toStdString() + " " + std::to_string(hinst) + " " + std::to_string(index));
        const auto it = iconsInFile.find(file);
        // An unknown file or an index past its last icon gives 0, the answer for no icon: index 1
        // of tray.ico fails because 1 >= 1.
        if (it == iconsInFile.end() || index >= it->second)
            return 0;
        return ++m_lastIcon;
    }
    bool destroyicon(std::int32_t hicon) override
    {
        destroyed.push_back(hicon);
        return true;
    }
    bool registerhotkey(QWidget *, std::int16_t id, std::uint16_t mods, std::uint16_t vk) override
    {
        log.push_back("registerhotkey " + std::to_string(id) + " " + std::to_string(mods) + " " + std::to_string(vk));
        return hotKeyAnswer;
    }
    bool unregisterhotkey(QWidget *, std::int16_t id) override
    {
        log.push_back("unregisterhotkey " + std::to_string(id));
        return hotKeyAnswer;
    }
    std::int32_t dllgetversion(dllversioninfo &pdvi) override
    {
        // The caller has to fill in the structure's size before the call; five 32-bit fields make
        // 20 bytes.
        EXPECT_EQ(pdvi.cbsize, 20u);
        // Reading the value needs a version to be set. With none, loadlibrary has already answered
        // 0, so the tray object is not expected to get this far.
        pdvi.dwmajorversion = *libraryVersion;
        return 0;
    }
    std::int32_t loadlibrary(const QString &name) override
    {
        EXPECT_EQ(name, QStringLiteral("comctl32.dll"));
        if (!libraryVersion)
            return 0;
        // Counted against librariesFreed, so that a module left loaded is noticed.
        ++librariesLoaded;
        return 42;
    }
    bool freelibrary(std::int32_t module) override
    {
        EXPECT_EQ(module, 42);
        ++librariesFreed;
        return true;
    }
    std::int32_t getprocaddress(std::int32_t module, const QString &name) override
    {
        EXPECT_EQ(module, 42);
        EXPECT_EQ(name, QStringLiteral("DllGetVersion"));
        // The number only has to differ from 0; the fake is called through dllgetversion, not
        // through this address.
        return exportsDllGetVersion ? 1234 : 0;
    }
    std::int32_t send(QWidget *, std::int32_t message, std::int32_t wparam, std::int32_t lparam) override
    {
        // Only the request for a window's small icon gets a handle. A 77 in the shell data
        // therefore shows that the icon came from the window.
        return message == n_icontray::wm_geticon && wparam == n_icontray::icon_small && lparam == 0 ? 77 : 0;
    }
    // Appears as the instance in the log of extracted icons, which shows where the tray object
    // took it from.
    std::int32_t applicationhandle() override { return 9; }

    // Needs at least one shell call on record, since back() on an empty vector is undefined.
    const notifyicondata &lastData() const { return shellCalls.back().second; }

private:
    std::int32_t m_lastIcon = 100;
};

class IconTrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setWindowTitle(QStringLiteral("Guias Zevadizoduvoves"));
        // Shown first, so that a test can see whether adding the icon hides it.
        window.show();
    }

    // Shared with the tray object, so the records can still be read after that object is gone.
    std::shared_ptr<FakeExternals> fake = std::make_shared<FakeExternals>();
    QWidget window;
};

TEST_F(IconTrayTest, LibraryVersionChoosesTheStructureSize)
{
    // Major version 6 gives structure version 3 with 504 bytes, and 5 gives version 2 with 488.
    // Every other answer, a newer major version included, falls back to version 1 with 88 bytes.
    const struct
    {
        std::optional<std::uint32_t> major;
        bool exported;
        std::int32_t version;
        std::int32_t size;
    } cases[] = {
        {6, true, 3, 504},
        {5, true, 2, 488},
        {4, true, 1, 88},
        {7, true, 1, 88},
        {6, false, 1, 88},            // the library lacks the entry
        {std::nullopt, true, 1, 88},  // the library cannot be loaded
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.major ? int(*c.major) : -1);
        // A new fake for each case, set up before the tray object is built, because the version is
        // asked for in the constructor.
        auto externals = std::make_shared<FakeExternals>();
        externals->libraryVersion = c.major;
        externals->exportsDllGetVersion = c.exported;
        const n_icontray tray(externals);
        EXPECT_EQ(tray.notifyicon_version, c.version);
        EXPECT_EQ(tray.notifyicondata_size, c.size);
        // Holds for the library that cannot be loaded too, where both counts stay 0.
        EXPECT_EQ(externals->librariesFreed, externals->librariesLoaded);
    }
}

TEST_F(IconTrayTest, AddIconTakesTheWindowsIconAndTitleAndHidesOnlyWhenAccepted)
{
    n_icontray tray(fake);
    ASSERT_TRUE(tray.of_add_icon(&window));
    ASSERT_EQ(fake->shellCalls.size(), 1u);
    const auto &[message, data] = fake->shellCalls.front();
    EXPECT_EQ(message, n_icontray::nim_add);
    EXPECT_EQ(data.cbsize, 504);
    EXPECT_EQ(data.hwnd, &window);
    EXPECT_EQ(data.uid, 1);
    // Adding sends several flags at once (1 + 2 + 4), while the changes tested further down send
    // nif_icon, nif_tip or nif_info alone.
    EXPECT_EQ(data.uflags, 7);
    EXPECT_EQ(data.ucallbackmessage, 1024);
    EXPECT_EQ(data.hicon, 77);
    EXPECT_EQ(data.sztip, QStringLiteral("Guias Zevadizoduvoves"));
    EXPECT_EQ(data.szinfo, QString());
    EXPECT_EQ(data.dwinfoflags, 0);
    EXPECT_FALSE(window.isVisible());

    // The accepted call above hid the window, so it is shown again before the refused one.
    window.show();
    fake->shellAnswer = false;
    EXPECT_FALSE(tray.of_add_icon(&window, QStringLiteral("tray.ico"), 0));
    EXPECT_TRUE(window.isVisible());   // refused: the window stays as it was
}

TEST_F(IconTrayTest, IconFromAnIndexTheFileLacksCallsNoShell)
{
    n_icontray tray(fake);
    // The file has a single icon, so index 1 yields handle 0 and the call ends there: no shell
    // call, no hidden window.
    EXPECT_FALSE(tray.of_add_icon(&window, QStringLiteral("tray.ico"), 1));
    EXPECT_FALSE(tray.of_modify_icon(&window, QStringLiteral("tray.ico"), 3));
    EXPECT_TRUE(fake->shellCalls.empty());
    EXPECT_TRUE(window.isVisible());
    // A handle of 0 is not kept, so the destructor has nothing to destroy for it.
    EXPECT_TRUE(tray.il_iconhandles.empty());

    // the two-argument forms hand a 0 handle to the shell all the same
    EXPECT_TRUE(tray.of_add_icon(&window, QStringLiteral("fondo.bmp")));
    ASSERT_EQ(fake->shellCalls.size(), 1u);
    EXPECT_EQ(fake->lastData().hicon, 0);
}

TEST_F(IconTrayTest, ImageLoadsDependOnTheExtension)
{
    // The expected text lists name, instance, image type, width, height and load flags. The type
    // is 1 for .ico and 2 for .cur and .ani, and the extension matches in upper or lower case.
    const struct
    {
        const char *name;
        const char *call;   // null: no system call
    } cases[] = {
        {"C:\\iconos\\App.ICO", "loadimage C:\\iconos\\App.ICO 0 1 0 0 80"},
        {"flecha.cur", "loadimage flecha.cur 0 2 0 0 80"},
        {"reloj.Ani", "loadimage reloj.Ani 0 2 0 0 80"},
        {".ico", "loadimage .ico 0 1 0 0 80"},
        {"fondo.bmp", nullptr},
        {"ico", nullptr},   // shorter than four characters: compared whole
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto externals = std::make_shared<FakeExternals>();
        n_icontray tray(externals);
        const std::int32_t handle = tray.of_loadimage(QString::fromUtf8(c.name));
        if (c.call) {
            EXPECT_NE(handle, 0);
            ASSERT_EQ(externals->log.size(), 1u);
            EXPECT_EQ(externals->log.front(), c.call);
        } else {
            EXPECT_EQ(handle, 0);
            EXPECT_TRUE(externals->log.empty());
        }
        EXPECT_TRUE(tray.il_iconhandles.empty());   // not the destructor's to destroy
    }
}

TEST_F(IconTrayTest, ExtractedIconsAreKeptAndDestroyedInOrder)
{
    {
        // The inner block ends the tray object's life, so the icons it destroys can be checked
        // after it.
        n_icontray tray(fake);
        // The same icon is extracted anew each time and gets a new handle. The earlier ones stay
        // in the list, since replacing an icon does not destroy the one before.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(tray.of_modify_icon(&window, QStringLiteral("app.exe"), 1));
        EXPECT_EQ(fake->log[0], "extracticon app.exe 9 1");   // from the running application
        EXPECT_EQ(tray.il_iconhandles, (std::vector<std::int32_t>{101, 102, 103}));
        for (const auto &[message, data] : fake->shellCalls) {
            EXPECT_EQ(message, n_icontray::nim_modify);
            EXPECT_EQ(data.uflags, n_icontray::nif_icon);
        }
        EXPECT_EQ(fake->lastData().hicon, 103);
        EXPECT_TRUE(fake->destroyed.empty());
    }
    EXPECT_EQ(fake->destroyed, (std::vector<std::int32_t>{101, 102, 103}));
}

TEST_F(IconTrayTest, TextsAreCutToTheirFields)
{
    n_icontray tray(fake);
    // Each text is cut one short of its field's 128, 64 or 256 characters, leaving room for the
    // closing null: 127 for the tip, 63 for the balloon title and 255 for its text.
    ASSERT_TRUE(tray.of_modify_tip(&window, QString(200, QLatin1Char('t'))));
    EXPECT_EQ(fake->lastData().sztip, QString(127, QLatin1Char('t')));
    EXPECT_EQ(fake->lastData().uflags, n_icontray::nif_tip);

    // A title used as the tip goes through the same cut, so 130 characters become 127.
    window.setWindowTitle(QString(130, QLatin1Char('v')));
    ASSERT_TRUE(tray.of_add_icon(&window));
    EXPECT_EQ(fake->lastData().sztip, QString(127, QLatin1Char('v')));

    ASSERT_TRUE(tray.of_balloon_tip(&window, QString(100, QLatin1Char('a')), QString(300, QLatin1Char('b')),
                                    rt::MessageIcon::Information));
    EXPECT_EQ(fake->lastData().szinfotitle, QString(63, QLatin1Char('a')));
    EXPECT_EQ(fake->lastData().szinfo, QString(255, QLatin1Char('b')));

    // A short text after a long one must replace it whole, with nothing left over from the earlier
    // tip.
    ASSERT_TRUE(tray.of_modify_tip(&window, QStringLiteral("corto")));
    EXPECT_EQ(fake->lastData().sztip, QStringLiteral("corto"));
}

TEST_F(IconTrayTest, BalloonIconFollowsTheMessageIconKind)
{
    // Question has no balloon icon of its own and shares the information one, as does a call that
    // gives no kind.
    const struct
    {
        std::optional<rt::MessageIcon> kind;
        std::int32_t flags;
    } cases[] = {
        {rt::MessageIcon::StopSign, n_icontray::niif_error},
        {rt::MessageIcon::Information, n_icontray::niif_info},
        {rt::MessageIcon::None, n_icontray::niif_none},
        {rt::MessageIcon::Exclamation, n_icontray::niif_warning},
        {rt::MessageIcon::Question, n_icontray::niif_info},
        {std::nullopt, n_icontray::niif_info},
    };
    n_icontray tray(fake);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        ASSERT_TRUE(tray.of_balloon_tip(&window, QStringLiteral("Aviso"), QStringLiteral("Guía grabada"), c.kind));
        const auto &[message, data] = fake->shellCalls.back();
        EXPECT_EQ(message, n_icontray::nim_modify);
        EXPECT_EQ(data.uflags, n_icontray::nif_info);
        // In milliseconds, so 15 seconds.
        EXPECT_EQ(data.utimeout, 15000);
        EXPECT_EQ(data.dwinfoflags, c.flags);
        EXPECT_EQ(data.szinfotitle, QStringLiteral("Aviso"));
        EXPECT_EQ(data.szinfo, QStringLiteral("Guía grabada"));
    }
}

TEST_F(IconTrayTest, HotKeyIsRecognisedByKeyAndModifiersOfHotKeyOne)
{
    n_icontray tray(fake);
    EXPECT_TRUE(tray.of_ishotkey(1, 0));   // nothing registered: both stored values are 0

    // the pair is kept even when the registration is refused
    EXPECT_FALSE(tray.of_registerhotkey(&window, 7, n_icontray::mod_control, n_icontray::keya));
    EXPECT_EQ(fake->log.back(), "registerhotkey 7 2 65");
    EXPECT_EQ(tray.iui_keycode, n_icontray::keya);
    EXPECT_EQ(tray.iui_modifier, n_icontray::mod_control);

    // The message packs the key into the upper 16 bits and the modifiers into the lower 16: key 65
    // with modifier 2 gives 4259842.
    const std::int32_t ctrlA = (65 << 16) | 2;
    EXPECT_TRUE(tray.of_ishotkey(1, ctrlA));
    EXPECT_FALSE(tray.of_ishotkey(2, ctrlA));   // only hot key number 1
    // Both halves must match: this line changes only the modifier, the next only the key.
    EXPECT_FALSE(tray.of_ishotkey(1, (65 << 16) | 4));
    EXPECT_FALSE(tray.of_ishotkey(1, (66 << 16) | 2));
    // An absent argument on either side gives false and is not treated as 0, which would have
    // matched before anything was registered.
    EXPECT_FALSE(tray.of_ishotkey(std::nullopt, ctrlA));
    EXPECT_FALSE(tray.of_ishotkey(1, std::nullopt));

    // a key code in the sign bit's half still compares as 16 bits
    fake->hotKeyAnswer = true;
    EXPECT_TRUE(tray.of_registerhotkey(&window, 1, n_icontray::mod_alt, 0x8001));
    // Key 0x8001 makes the packed number negative. A plain right shift would carry the sign along
    // and give 0xFFFF8001, so the comparison must keep only 16 bits.
    EXPECT_TRUE(tray.of_ishotkey(1, static_cast<std::int32_t>(0x80010001u)));

    EXPECT_TRUE(tray.of_unregisterhotkey(&window, 1));
    EXPECT_EQ(tray.iui_keycode, 0x8001);   // unregistering keeps the pair
}

TEST_F(IconTrayTest, DeleteIconShowsAndRaisesTheWindowOnlyWhenAsked)
{
    n_icontray tray(fake);
    // Hidden beforehand, so that a visible window afterwards can only be the work of the call.
    window.hide();
    EXPECT_TRUE(tray.of_delete_icon(&window, false));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(fake->log, (std::vector<std::string>{"shell 2"}));
    // Removing an icon changes none of its parts, so no flag is set.
    EXPECT_EQ(fake->lastData().uflags, 0);

    // Emptied so that the next comparison sees only the calls of the second removal.
    fake->log.clear();
    EXPECT_TRUE(tray.of_delete_icon(&window, true));
    EXPECT_TRUE(window.isVisible());
    // shown and brought to the front before the icon goes
    EXPECT_EQ(fake->log, (std::vector<std::string>{"foreground visible", "shell 2"}));
}

TEST_F(IconTrayTest, NoWindowIsARuntimeError)
{
    // A null window must raise the error before the shell is reached, which the empty record at
    // the end confirms.
    n_icontray tray(fake);
    EXPECT_THROW(tray.of_add_icon(nullptr), rt::RuntimeError);
    EXPECT_THROW(tray.of_modify_tip(nullptr, QStringLiteral("x")), rt::RuntimeError);
    EXPECT_THROW(tray.of_setfocus(nullptr), rt::RuntimeError);
    EXPECT_THROW(tray.of_registerhotkey(nullptr, 1, 0, 0), rt::RuntimeError);
    EXPECT_TRUE(fake->shellCalls.empty());
}

// The desktop the tests run on has no notification area and no global hot keys.
TEST(IconTrayDesktop, WithoutATrayEveryCallAnswersFailureAndNothingBreaks)
{
    const QString icon = QStringLiteral(INTL_SOURCE_DIR "/assets/qorvi.ico");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Internacional"));
    window.show();
    n_icontray tray;
    // The version falls back to the smallest structure, as it does with the fake when the library
    // cannot be loaded.
    EXPECT_EQ(tray.notifyicon_version, 1);
    EXPECT_EQ(tray.notifyicondata_size, 88);

    EXPECT_FALSE(tray.of_add_icon(&window));
    EXPECT_FALSE(tray.of_add_icon(&window, icon));
    EXPECT_FALSE(tray.of_add_icon(&window, icon, 0));
    // None of the three refused adds may hide the window, or the user would have no way to get it
    // back.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.of_modify_icon(&window, icon, 0));
    EXPECT_FALSE(tray.of_modify_tip(&window, QStringLiteral("Internacional")));
    EXPECT_FALSE(tray.of_balloon_tip(&window, QStringLiteral("Aviso"), QStringLiteral("Hola"), rt::MessageIcon::Information));
    // The answer is that of the shell call, so it is false even though showing the window was
    // asked for.
    EXPECT_FALSE(tray.of_delete_icon(&window, true));
    EXPECT_FALSE(tray.of_registerhotkey(&window, 1, n_icontray::mod_control, n_icontray::keyf12));
    EXPECT_FALSE(tray.of_unregisterhotkey(&window, 1));

    // icons themselves load without a tray; an icon file holds one icon
    EXPECT_NE(tray.of_loadimage(icon), 0);
    EXPECT_NE(tray.of_loadimage(icon, 0), 0);
    // Index 0 is the file's only icon, so index 1 gives 0, just as a missing file does on the next
    // line.
    EXPECT_EQ(tray.of_loadimage(icon, 1), 0);
    EXPECT_EQ(tray.of_loadimage(QStringLiteral(INTL_SOURCE_DIR "/assets/no-existe.ico"), 0), 0);
    EXPECT_EQ(tray.il_iconhandles.size(), 3u);   // the two extracted by add and modify, and this one
}

} // namespace
