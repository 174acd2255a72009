/*
 * Exercises the window runtime through probe windows that note down what happens to them, then
 * checks the conversions for layout units, colours and virtual keys. A window test registers a
 * class name, opens it through WindowRegistry, acts on it with triggerEvent, postEvent or a
 * WindowDriver, and reads the probe's counters and log. Opening a response window blocks the
 * caller, so a DialogScript has to be given its answer or callback before the open. Registry
 * contents and the system error hook outlive a single test body, which is why WindowTest clears
 * them in TearDown and the window tests use distinct class names.
 */
#include "runtime/window/event_dispatch.h"
#include "runtime/window/interaction_seam.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/system_error.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using rt::Window;
using rt::WindowParm;
using rt::WindowRegistry;
using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

// Records what the registry, the dispatcher and the user do to it.
class ProbeWindow : public Window
{
    Q_OBJECT
public:
    // Main is the default, so registering ProbeWindow by type alone gives a main window; tests
    // that need a response or child window register a factory that passes the kind.
    explicit ProbeWindow(Kind kind = Kind::Main) : Window(kind) {}

    int opens = 0;
    int activations = 0;
    int closes = 0;
    int ticks = 0;
    // Handed back unchanged by closequery: 0 lets the close go on, nonzero stops it. Tests change
    // it between two attempts on the same window.
    int refuseClose = 0;
    // Optional, so that an event that did not run (no value) differs from one that ran without a
    // parameter (a value that is none).
    std::optional<WindowParm> parmAtOpen;
    std::optional<WindowParm> parmAtActivate;
    QStringList log;
    // Pairs of virtual key code and modifier flags, in order of arrival.
    std::vector<std::pair<int, unsigned>> keys;
    // Source line of the throw in ue_falla, compared with the line in the error record.
    int throwLine = 0;
    bool closeInOpen = false;        // as a main window whose start-up check fails
    bool closeAgainInQuery = false;  // as the calculator, whose hand-back may ask to close
    double returnAfterSeconds = 0;   // as the splash, which closes itself by its timer

    // Q_INVOKABLE puts these methods in the meta-object, where they can be looked up by name;
    // virtual lets a descendant's version answer the same name.
    Q_INVOKABLE virtual void ue_buscar() { log << QStringLiteral("ProbeWindow::ue_buscar"); }
    Q_INVOKABLE virtual int wf_suma(int a, int b) { return a + b; }
    Q_INVOKABLE virtual void ue_falla()
    {
        // The throw has to stay on the line directly below this one: __LINE__ + 1 is the number
        // the error record must carry, so nothing may be put between the two.
        throwLine = __LINE__ + 1;
        throw rt::RuntimeError(2, QStringLiteral("Referencia nula"));
    }
    Q_INVOKABLE virtual void ue_llama_falla()
    {
        // The log entry below is the witness: it gets written if the error in the nested event
        // fails to stop this script.
        triggerEvent(QStringLiteral("ue_falla"));
        log << QStringLiteral("after ue_falla");
    }
    Q_INVOKABLE virtual void ue_postea()
    {
        // The entry below is logged while the posted event is still waiting, so the log ends up as
        // "after post" first and the ue_buscar entry second.
        postEvent(QStringLiteral("ue_buscar"));
        log << QStringLiteral("after post");
    }
    // Passes no parent, which leaves the registry to work out the opener from the window whose
    // script is running.
    Q_INVOKABLE virtual void ue_abre(const QString &name) { WindowRegistry::open(name); }

protected:
    void open() override
    {
        ++opens;
        parmAtOpen = parm();
        // Zero or less leaves the timer off, and ticks then come only if the test starts it
        // itself.
        if (returnAfterSeconds > 0)
            Window::timer(returnAfterSeconds);
        if (closeInOpen)
            closeWindow();
    }
    void activate() override
    {
        ++activations;
        parmAtActivate = parm();
    }
    int closequery() override
    {
        // Runs inside an outer closeWindow call. The log keeps the answer the inner call got,
        // while the outer close goes by the value returned below.
        if (closeAgainInQuery)
            log << (closeWindow() ? QStringLiteral("nested close done") : QStringLiteral("nested close refused"));
        return refuseClose;
    }
    void close() override { ++closes; }
    void key(int keyCode, unsigned keyFlags) override { keys.emplace_back(keyCode, keyFlags); }
    void timer() override
    {
        // Counted before the return value is built, so a window closed by its first tick returns
        // 1, not 0.
        ++ticks;
        if (returnAfterSeconds > 0)
            rt::closeWithReturn(this, WindowParm::fromNumber(ticks));
    }
};

// Overrides ue_buscar without Q_INVOKABLE: the name is found through the base class, and virtual
// dispatch leads here.
class DerivedProbe : public ProbeWindow
{
    Q_OBJECT
public:
    void ue_buscar() override
    {
        // Ancestor first, as an extended event runs; the order of the two log entries shows that
        // both versions ran, and in which order.
        ProbeWindow::ue_buscar();
        log << QStringLiteral("DerivedProbe::ue_buscar");
    }
};

// Counts constructions, to tell a response window answered by the script from one opened.
class ResponseProbe : public ProbeWindow
{
    Q_OBJECT
public:
    ResponseProbe() : ProbeWindow(Kind::Response) { ++constructed; }
    // Shared by all instances, so it carries over from one test to the next until a test sets it
    // back to 0.
    static inline int constructed = 0;
};

// A form with an edit and two buttons, as the login and the dialogs have them.
class FormProbe : public ProbeWindow
{
    Q_OBJECT
public:
    FormProbe()
    {
        // The form is the parent of its controls and deletes them, so the three pointers are good
        // for as long as the form lives. The object names matter: drivers and findChild look
        // controls up by them, and error records report them.
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("sle_1"));
        edit->setGeometry(10, 10, 100, 20);
        accept = new QPushButton(QStringLiteral("Aceptar"), this);
        accept->setObjectName(QStringLiteral("cb_1"));
        accept->setGeometry(10, 40, 80, 24);
        // connectEvent, unlike a plain connect, is told the event's name, which an error record
        // needs to say where a handler failed.
        rt::connectEvent(accept, &QPushButton::clicked, this, QStringLiteral("clicked"),
                         [this] { log << QStringLiteral("cb_1 clicked"); });
        failing = new QPushButton(QStringLiteral("Falla"), this);
        failing->setObjectName(QStringLiteral("cb_2"));
        failing->setGeometry(100, 40, 80, 24);
        // Throws a standard exception, not rt::RuntimeError, to cover errors that bring a text but
        // no number.
        rt::connectEvent(failing, &QPushButton::clicked, this, QStringLiteral("clicked"),
                         [] { throw std::runtime_error("sin datos"); });
        // Makes Enter press cb_1; while cb_1 is disabled, Enter goes to the key event instead.
        setDefaultButton(accept);
    }

    QLineEdit *edit;
    QPushButton *accept;
    QPushButton *failing;
};

class WindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Comes first because the hook may still hold the address of an ErrorCollector, a local of
        // the test body that is already destroyed. An error raised while the windows close would
        // otherwise call into it.
        rt::setSystemErrorHook({});
        WindowRegistry::closeAll();
        // A closed window is deleted later, from the event loop; settling here gets that done
        // before the next test starts.
        WindowDriver::settle();
    }

    // Opens a window and casts it to W, which must be a Q_OBJECT class for qobject_cast. The
    // result is null if the open failed, if the window is of another class, or if it is already
    // closed when open returns. The EXPECT does not stop the test, so callers assert on the
    // pointer before using it.
    template <typename W>
    static W *openAs(const QString &name, const WindowParm &parm = {}, Window *parent = nullptr)
    {
        const rt::OpenResult result = WindowRegistry::open(name, parent, parm);
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        return qobject_cast<W *>(result.window.data());
    }
};

// Runs a block with the real dialogs and modal loops, as production does.
struct RealDialogs
{
    // Installing a seam hands back the one in place before; the destructor restores it, so the
    // effect ends with the scope even when an ASSERT leaves the test early.
    RealDialogs() : previous(rt::installInteractionSeam(nullptr)) {}
    ~RealDialogs() { rt::installInteractionSeam(previous); }
    rt::InteractionSeam *previous;
};

// Collects systemerror records in place of the application object.
struct ErrorCollector
{
    ErrorCollector()
    {
        // Captures this, so the collector must stay where it is for as long as the hook is set;
        // TearDown takes the hook away.
        rt::setSystemErrorHook([this](const rt::ErrorRecord &record) { records.push_back(record); });
    }
    std::vector<rt::ErrorRecord> records;
};

} // namespace

TEST_F(WindowTest, OpenHandsATypedParameterAndTellsNoneFromZero)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_parm"));
    QObject target;
    // each open is fresh: a parameter never outlives the open it came with
    const WindowParm cases[] = {
        WindowParm::fromNumber(5), WindowParm(), WindowParm::fromNumber(0), WindowParm::fromText(QString()),
        WindowParm::fromText(QStringLiteral("GINT")), WindowParm::fromObject(&target), WindowParm(),
    };
    // Values with and without content alternate on purpose: a parameter left over from the
    // previous round would show up in the next one that passes none.
    for (const WindowParm &parm : cases) {
        auto *window = openAs<ProbeWindow>(QStringLiteral("w_parm"), parm);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->parmAtOpen.has_value());
        EXPECT_EQ(*window->parmAtOpen, parm);
        EXPECT_EQ(window->parmAtOpen->isNone(), parm.isNone());
        // Needed for the next round: with the window still open, open would bring back this same
        // instance and its open event would not run again.
        EXPECT_TRUE(window->closeWindow());
    }
    // A missing parameter also reads as 0, so a script that must tell "none" from 0 has to use
    // isNone or compare whole values. The comparison takes the type into account: the text "5" is
    // not the number 5.
    EXPECT_EQ(WindowParm().number(), 0.0);
    EXPECT_NE(WindowParm(), WindowParm::fromNumber(0));
    EXPECT_NE(WindowParm::fromText(QStringLiteral("5")), WindowParm::fromNumber(5));
}

TEST_F(WindowTest, OpeningAnOpenClassBringsThatInstanceBackWithTheNewParameter)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_unica"));
    auto *first = openAs<ProbeWindow>(QStringLiteral("w_unica"), WindowParm::fromNumber(1));
    ASSERT_NE(first, nullptr);
    // Taken as a baseline, since opening may activate the window more than once; what counts below
    // is the one activation that reopening adds.
    const int activationsAfterOpen = first->activations;
    EXPECT_GE(activationsAfterOpen, 1);   // activate follows open

    // The name is given in capitals to show that class lookup ignores case; a lookup that did not
    // would fail here or build a second window.
    auto *second = openAs<ProbeWindow>(QStringLiteral("W_UNICA"), WindowParm::fromText(QStringLiteral("x")));
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->opens, 1);
    EXPECT_EQ(first->activations, activationsAfterOpen + 1);
    EXPECT_EQ(first->parmAtActivate, WindowParm::fromText(QStringLiteral("x")));
    EXPECT_EQ(WindowRegistry::openWindows().size(), 1);
}

TEST_F(WindowTest, AClosedWindowIsNeverFound)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_cerrada"));
    // QPointer turns null when the window is deleted, which lets the test tell "closed" from
    // "deleted".
    QPointer<ProbeWindow> window = openAs<ProbeWindow>(QStringLiteral("w_cerrada"));
    ASSERT_TRUE(window);
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_cerrada")), window.data());

    EXPECT_TRUE(window->closeWindow());
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_cerrada")), nullptr);   // at once, before deletion
    EXPECT_EQ(window->closes, 1);
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_cerrada")), nullptr);
}

TEST_F(WindowTest, ClosequeryNonzeroRefusesTheClose)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_pregunta"));
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_pregunta"));
    ASSERT_NE(window, nullptr);
    // A refused close must leave everything as it was: no close event, the window still
    // registered, and a later attempt free to succeed.
    window->refuseClose = 1;
    EXPECT_FALSE(window->closeWindow());
    EXPECT_EQ(window->closes, 0);
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_pregunta")), window);

    window->refuseClose = 0;
    EXPECT_TRUE(window->closeWindow());
    EXPECT_EQ(window->closes, 1);
}

TEST_F(WindowTest, CloseAskedForWhileClosingClosesOnce)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_calculadora"));
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_calculadora"));
    ASSERT_NE(window, nullptr);
    window->closeAgainInQuery = true;
    // The outer closeWindow raises closequery, which calls closeWindow again; that inner call
    // returns false at once. closequery then returns 0, the outer close goes on, and the close
    // event runs a single time.
    EXPECT_TRUE(window->closeWindow());
    EXPECT_EQ(window->log, QStringList{QStringLiteral("nested close refused")});
    EXPECT_EQ(window->closes, 1);
}

TEST_F(WindowTest, WindowClosedByItsOpenEventIsNeverShown)
{
    // Registered through a factory because closeInOpen must be set before the open event runs;
    // after open returns it would be too late.
    WindowRegistry::registerClass(QStringLiteral("w_version_vieja"), [] {
        auto *w = new ProbeWindow;
        w->closeInOpen = true;
        return w;
    });
    const rt::OpenResult result = WindowRegistry::open(QStringLiteral("w_version_vieja"));
    // ok() with a null window is a valid outcome: the open worked, but the window closed itself.
    // Callers have to check the pointer as well as the code.
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.window, nullptr);
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_version_vieja")), nullptr);
}

TEST_F(WindowTest, ResponseWindowHoldsItsOpenerUntilItClosesItself)
{
    WindowRegistry::registerClass(QStringLiteral("w_splash"), [] {
        auto *w = new ProbeWindow(Window::Kind::Response);
        w->returnAfterSeconds = 0.01;
        return w;
    });
    // A real modal loop is needed here: open must not return until the window's own timer, due
    // after 10 ms, calls closeWithReturn from inside that loop.
    RealDialogs real;
    const rt::OpenResult result = WindowRegistry::open(QStringLiteral("w_splash"));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.returned, WindowParm::fromNumber(1));   // the first tick closed it
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_splash")), nullptr);
}

TEST_F(WindowTest, ChildWindowBelongsToTheRunningWindowAndClosesWithIt)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_principal"));
    WindowRegistry::registerClass(QStringLiteral("w_menu"), [] { return new ProbeWindow(Window::Kind::Child); });
    auto *main = openAs<ProbeWindow>(QStringLiteral("w_principal"));
    ASSERT_NE(main, nullptr);
    // opened from the main window's script without naming a parent
    main->triggerEvent(QStringLiteral("ue_abre"), {QStringLiteral("w_menu")});
    QPointer<ProbeWindow> menu = qobject_cast<ProbeWindow *>(WindowRegistry::find(QStringLiteral("w_menu")));
    ASSERT_TRUE(menu);
    // The parent is the window whose event was running during the open. A child kind is also
    // embedded in it as a plain widget, hence isWindow() being false.
    EXPECT_EQ(menu->parentWindow(), main);
    EXPECT_EQ(menu->parentWidget(), main);
    EXPECT_FALSE(menu->isWindow());

    menu->refuseClose = 1;   // a child that refuses keeps its parent open
    // The parent's close depends on its children agreeing, so a single nonzero closequery in the
    // menu is enough to stop it.
    EXPECT_FALSE(main->closeWindow());
    menu->refuseClose = 0;
    EXPECT_TRUE(main->closeWindow());
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_menu")), nullptr);
}

TEST_F(WindowTest, ClosingAWindowGivesItsOpenerActivateBackOnce)
{
    // as a browse and its form: the browse reads again in activate when the form closes, with
    // or without a window manager to hand it the focus
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_lista"));
    WindowRegistry::registerClass<FormProbe>(QStringLiteral("w_ficha"));
    auto *browse = openAs<ProbeWindow>(QStringLiteral("w_lista"));
    ASSERT_NE(browse, nullptr);
    // Activation arrives from the window system with a delay; waiting here keeps a late one from
    // being counted as the effect of closing the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse));
    const struct
    {
        const char *how;
        std::function<void(Window *)> close;
    } closes[] = {
        {"by the program", [](Window *form) { form->closeWindow(); }},
        {"by its button", [](Window *form) {
             // Comes on top of the form's own clicked handler, and closes the form from inside the
             // click, while the button's signal is still being delivered.
             QObject::connect(form->findChild<QPushButton *>(QStringLiteral("cb_1")), &QPushButton::clicked, form,
                              [form] { form->closeWindow(); });
             WindowDriver(form).click(QStringLiteral("cb_1"));
         }},
    };
    for (const auto &c : closes) {
        SCOPED_TRACE(c.how);
        // Read anew in each round, because the round before has already added an activation.
        const int before = browse->activations;
        auto *form = openAs<FormProbe>(QStringLiteral("w_ficha"), {}, browse);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // Opening the form must not activate the browse, or the count after closing would be off
        // by one.
        EXPECT_EQ(browse->activations, before);
        c.close(form);
        EXPECT_TRUE(WindowDriver::waitFor([&] { return browse->activations > before; }, 2000));
        EXPECT_TRUE(QTest::qWaitForWindowActive(browse));
        // The wait above ends at the first activation. Settling gives a second one, say from the
        // focus coming back, time to arrive, so that the exact count below would catch it.
        WindowDriver::settle();
        EXPECT_EQ(browse->activations, before + 1);
    }
}

TEST_F(WindowTest, MainWindowOpenedFromAModalOneTakesTypingAndClicks)
{
    // as the connection profile opened with F12 over the login
    WindowRegistry::registerClass<FormProbe>(QStringLiteral("w_acceso"));
    WindowRegistry::registerClass<FormProbe>(QStringLiteral("w_perfil"));
    DialogScript script;
    // The callback runs while openResponse further down is still blocking, with the login as the
    // modal window.
    script.driveResponse(QStringLiteral("w_acceso"), [](Window *login) {
        login->triggerEvent(QStringLiteral("ue_abre"), {QStringLiteral("w_perfil")});
        QPointer<FormProbe> profile = qobject_cast<FormProbe *>(WindowRegistry::find(QStringLiteral("w_perfil")));
        // An ASSERT in this lambda leaves the lambda, not the test.
        ASSERT_TRUE(profile);
        // The profile belongs to the login but is a top-level window of its own, and it must get
        // input although a modal window is open.
        EXPECT_EQ(profile->parentWindow(), login);
        EXPECT_TRUE(profile->isWindow());
        WindowDriver driver(profile);
        driver.type(QStringLiteral("sle_1"), QStringLiteral("servidor"));
        driver.click(QStringLiteral("cb_1"));
        EXPECT_EQ(profile->edit->text(), QStringLiteral("servidor"));
        EXPECT_TRUE(profile->log.contains(QStringLiteral("cb_1 clicked")));
        // The inner window goes first, then the modal one, whose closing lets openResponse return.
        profile->closeWindow();
        login->closeWindow();
    });
    EXPECT_TRUE(WindowRegistry::openResponse(QStringLiteral("w_acceso")).ok());
    script.verify();
}

TEST_F(WindowTest, WindowBehindAModalOneTakesNoInput)
{
    WindowRegistry::registerClass<FormProbe>(QStringLiteral("w_detras"));
    WindowRegistry::registerClass<FormProbe>(QStringLiteral("w_modal"));
    auto *behind = openAs<FormProbe>(QStringLiteral("w_detras"));
    ASSERT_NE(behind, nullptr);
    DialogScript script;
    script.driveResponse(QStringLiteral("w_modal"), [behind](Window *modal) {
        // Blocking is checked twice: by what the driver reports, and by sending a click and text
        // that must leave no trace in the log or the edit.
        EXPECT_TRUE(WindowDriver::isBlocked(behind));
        EXPECT_FALSE(WindowDriver::isBlocked(modal));
        WindowDriver::clickAt(behind->accept, behind->accept->rect().center());
        WindowDriver::sendText(behind->edit, QStringLiteral("x"));
        EXPECT_FALSE(behind->log.contains(QStringLiteral("cb_1 clicked")));
        EXPECT_TRUE(behind->edit->text().isEmpty());
        modal->closeWindow();
    });
    EXPECT_TRUE(WindowRegistry::openResponse(QStringLiteral("w_modal")).ok());
    script.verify();
    // The same typing now gets through, which shows that the silence before came from the modal
    // window and not from a control that takes no text.
    WindowDriver(behind).type(QStringLiteral("sle_1"), QStringLiteral("x"));
    EXPECT_EQ(behind->edit->text(), QStringLiteral("x"));
}

TEST_F(WindowTest, ResponseWindowReturnsWhatItClosedWith)
{
    WindowRegistry::registerClass<ResponseProbe>(QStringLiteral("w_respuesta"));
    // Only the closeWithReturn case yields a value. The other two yield none, so a caller can tell
    // a plain close from an answer of 0. In the last case the callback leaves the window open, and
    // it must still be gone once the call returns.
    const struct
    {
        const char *name;
        std::function<void(Window *)> drive;
        WindowParm expected;
    } cases[] = {
        {"closeWithReturn", [](Window *w) { rt::closeWithReturn(w, WindowParm::fromNumber(2)); }, WindowParm::fromNumber(2)},
        {"closed plainly", [](Window *w) { w->closeWindow(); }, WindowParm()},
        {"left open", [](Window *) {}, WindowParm()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        script.driveResponse(QStringLiteral("w_respuesta"), c.drive);
        // a response window is modal also through plain open
        const rt::OpenResult result = WindowRegistry::open(QStringLiteral("w_respuesta"));
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.returned, c.expected);
        EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_respuesta")), nullptr);
    }
}

TEST_F(WindowTest, ScriptedResponseIsAnsweredWithoutOpeningTheWindow)
{
    WindowRegistry::registerClass<ResponseProbe>(QStringLiteral("w_sort"));
    ResponseProbe::constructed = 0;
    DialogScript script;
    // Queues an answer instead of a callback, so openResponse returns 1 with no window to point
    // to.
    script.expectResponse(QStringLiteral("w_sort"), WindowParm::fromNumber(1));
    const rt::OpenResult result = WindowRegistry::openResponse(QStringLiteral("w_sort"));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.returned, WindowParm::fromNumber(1));
    EXPECT_EQ(result.window, nullptr);
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_sort")), nullptr);
    ASSERT_EQ(script.shown().size(), 1u);
    // With no window opened there is no caption to report, and the script records the class name
    // as the title.
    EXPECT_EQ(script.shown().front().title, QStringLiteral("w_sort"));
}

TEST_F(WindowTest, UnregisteredClassAnswersMinusOneAndAMessage)
{
    const rt::OpenResult result = WindowRegistry::open(QStringLiteral("w_inexistente"));
    // An unknown name is reported in the result, not thrown: code -1, no window, and a message
    // that names the class. openResponse answers the same way.
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_EQ(result.message, QStringLiteral("La ventana w_inexistente no está disponible"));
    EXPECT_EQ(WindowRegistry::openResponse(QStringLiteral("w_inexistente")).code, -1);
}

TEST_F(WindowTest, TriggeredEventsReachTheMostDerivedVersion)
{
    WindowRegistry::registerClass<DerivedProbe>(QStringLiteral("w_derivada"));
    // Held through the base type on purpose: the DerivedProbe entry in the log can then come only
    // from virtual dispatch.
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_derivada"));
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->triggerEvent(QStringLiteral("ue_buscar")), 1);
    EXPECT_EQ(window->log, (QStringList{QStringLiteral("ProbeWindow::ue_buscar"), QStringLiteral("DerivedProbe::ue_buscar")}));
    EXPECT_EQ(rt::triggerEvent(window, QStringLiteral("UE_Buscar")), 1);   // names ignore case
    {
        // the legacy answer to a name the window lacks, and the handler told of each such call
        QStringList missing;
        // The handler captures the local list by reference, so the previous one has to be put back
        // before this block ends.
        const rt::MissingEventHandler previous = rt::setMissingEventHandler(
            [&missing](const QObject *target, const QString &name) { missing << target->objectName() + u'.' + name; });
        EXPECT_EQ(window->triggerEvent(QStringLiteral("ue_no_existe")), -1);
        EXPECT_EQ(window->triggerEvent(QStringLiteral("deleteLater")), -1);   // Qt's own slots are not events
        // Posting looks the name up at once: -1 comes back from the call itself, not at delivery,
        // and the handler is told as it is for a trigger.
        EXPECT_EQ(window->postEvent(QStringLiteral("ue_no_existe_tampoco")), -1);
        rt::setMissingEventHandler(previous);
        // The prefix is the window's objectName, which is the name it was registered under.
        EXPECT_EQ(missing, (QStringList{QStringLiteral("w_derivada.ue_no_existe"), QStringLiteral("w_derivada.deleteLater"),
                                        QStringLiteral("w_derivada.ue_no_existe_tampoco")}));
    }

    // Arguments are fitted to the method's signature: too few are filled up, surplus ones are
    // dropped, and text is converted. So {"7", 1, 9} gives 7 + 1 = 8, with the 9 ignored.
    EXPECT_EQ(rt::invokeEvent(window, QStringLiteral("wf_suma"), {2, 3}).value.toInt(), 5);
    EXPECT_EQ(rt::invokeEvent(window, QStringLiteral("wf_suma"), {4}).value.toInt(), 4);   // missing argument: 0
    EXPECT_EQ(rt::invokeEvent(window, QStringLiteral("wf_suma"), {QStringLiteral("7"), 1, 9}).value.toInt(), 8);
}

TEST_F(WindowTest, PostedEventRunsAfterTheCurrentScript)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_posteo"));
    QPointer<ProbeWindow> window = openAs<ProbeWindow>(QStringLiteral("w_posteo"));
    ASSERT_TRUE(window);
    window->triggerEvent(QStringLiteral("ue_postea"));
    // triggerEvent has returned, yet the posted event has not run; it waits for the event loop,
    // which settle below lets turn.
    EXPECT_EQ(window->log, QStringList{QStringLiteral("after post")});
    WindowDriver::settle();
    EXPECT_EQ(window->log, (QStringList{QStringLiteral("after post"), QStringLiteral("ProbeWindow::ue_buscar")}));

    // an event posted to a window that is gone by delivery time is dropped
    EXPECT_EQ(window->postEvent(QStringLiteral("ue_buscar")), 1);
    // The 1 above says that the event was accepted, not that it will run. Closing before the loop
    // turns means the window is deleted with the event still pending.
    window->closeWindow();
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(WindowTest, TimerRaisesTheTimerEventUntilStopped)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_reloj"));
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_reloj"));
    ASSERT_NE(window, nullptr);
    window->Window::timer(0.01);   // ProbeWindow's timer() event hides the starter
    // Two ticks, because one alone would not show that the timer repeats.
    EXPECT_TRUE(WindowDriver::waitFor([window] { return window->ticks >= 2; }));
    // Zero seconds stops the timer. The 50 ms wait below is five times the 10 ms interval, long
    // enough for a timer still running to tick.
    window->Window::timer(0);
    const int stoppedAt = window->ticks;
    QTest::qWait(50);
    EXPECT_EQ(window->ticks, stoppedAt);
}

TEST_F(WindowTest, KeysNoControlUsesReachTheKeyEventAsVirtualKeyCodes)
{
    WindowRegistry::registerClass<FormProbe>(QStringLiteral("w_teclas"));
    auto *window = openAs<FormProbe>(QStringLiteral("w_teclas"));
    ASSERT_NE(window, nullptr);
    WindowDriver driver(window);

    driver.type(QStringLiteral("sle_1"), QStringLiteral("ab"));   // the edit keeps what it types
    EXPECT_EQ(driver.text(QStringLiteral("sle_1")), QStringLiteral("ab"));
    EXPECT_TRUE(window->keys.empty());

    // The edit has no use for F12, so the key passes on to the window's key event.
    driver.pressIn(QStringLiteral("sle_1"), rt::vk::F12, Qt::ShiftModifier);   // Shift goes down first, flagged
    driver.press(rt::vk::Escape);   // no cancel button: the key event sees it
    using Key = std::pair<int, unsigned>;
    // Shift arrives as a key of its own, 16, already carrying its flag 1; then F12 as 123 with the
    // same flag, and Escape as 27 with no flags.
    EXPECT_EQ(window->keys, (std::vector<Key>{{16, 1u}, {123, 1u}, {27, 0u}}));

    driver.press(rt::vk::Enter);   // the default button takes Enter
    EXPECT_EQ(window->log, QStringList{QStringLiteral("cb_1 clicked")});
    // Still three entries: the Enter that pressed the button did not reach the key event as well.
    EXPECT_EQ(window->keys.size(), 3u);

    window->accept->setEnabled(false);   // a disabled default button leaves Enter to the key event
    driver.press(rt::vk::Enter);
    ASSERT_EQ(window->keys.size(), 4u);
    EXPECT_EQ(window->keys.back(), Key(13, 0u));
}

TEST_F(WindowTest, TabOrderFollowsTheLegacyNumbers)
{
    QWidget form;
    auto *a = new QLineEdit(&form);
    auto *b = new QLineEdit(&form);
    auto *c = new QLineEdit(&form);
    auto *d = new QLineEdit(&form);
    Window window;
    // Sorted by number, with ties kept in the order given: a (10), then c and b (both 20, c listed
    // first). d has 0 and is left out of the chain, but can still be clicked into.
    window.applyTabOrder({{c, 20}, {a, 10}, {d, 0}, {b, 20}});
    EXPECT_EQ(a->nextInFocusChain(), c);
    EXPECT_EQ(c->nextInFocusChain(), b);
    EXPECT_EQ(d->focusPolicy(), Qt::ClickFocus);   // 0: out of the Tab chain
}

TEST_F(WindowTest, CentredWindowOpensInTheMiddleOfTheScreen)
{
    WindowRegistry::registerClass(QStringLiteral("w_centrada"), [] {
        auto *w = new ProbeWindow;
        // By the unit conversion this is 447 by 324 pixels. The position 0, 0 is overridden by the
        // centring.
        w->setUnitGeometry(0, 0, 2043, 1296);
        w->setCentered(true);
        return w;
    });
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_centrada"));
    ASSERT_NE(window, nullptr);
    const QRect screen = window->screen()->availableGeometry();
    const QPoint offset = window->frameGeometry().center() - screen.center();
    // Centres are whole pixels, and odd and even sizes round differently, so up to 2 pixels of
    // offset, across and down together, are accepted.
    EXPECT_LE(offset.manhattanLength(), 2);
    // Centring moves the window, but the size must read back in the exact units it was given.
    EXPECT_EQ(window->unitWidth(), 2043);
    EXPECT_EQ(window->unitHeight(), 1296);
}

TEST_F(WindowTest, ExceptionInAnEventBecomesSystemErrorWithItsRecord)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_error"));
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_error"));
    ASSERT_NE(window, nullptr);
    ErrorCollector errors;

    // The exception does not leave triggerEvent: the caller gets -1, and the hook gets the record.
    EXPECT_EQ(window->triggerEvent(QStringLiteral("ue_falla")), -1);
    ASSERT_EQ(errors.records.size(), 1u);
    const rt::ErrorRecord &record = errors.records.front();
    EXPECT_EQ(record.number, 2);
    EXPECT_EQ(record.text, QStringLiteral("Referencia nula"));
    // The window itself raised the error, so it appears both as the window and as the object; for
    // an error in a control the two differ.
    EXPECT_EQ(record.windowMenu, QStringLiteral("w_error"));
    EXPECT_EQ(record.object, QStringLiteral("w_error"));
    EXPECT_EQ(record.objectEvent, QStringLiteral("ue_falla"));
    EXPECT_EQ(record.line, window->throwLine);
    EXPECT_TRUE(window->isOpen());
}

TEST_F(WindowTest, ErrorInANestedEventStopsTheWholeScript)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_anidado"));
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_anidado"));
    ASSERT_NE(window, nullptr);
    ErrorCollector errors;

    // The inner triggerEvent must not turn the error into a -1 of its own, or the script would
    // carry on to its next line. The error travels to the outermost event, which answers -1, and
    // is recorded once.
    EXPECT_EQ(window->triggerEvent(QStringLiteral("ue_llama_falla")), -1);
    EXPECT_FALSE(window->log.contains(QStringLiteral("after ue_falla")));
    ASSERT_EQ(errors.records.size(), 1u);
    EXPECT_EQ(errors.records.front().objectEvent, QStringLiteral("ue_falla"));   // where it happened
}

TEST_F(WindowTest, ErrorInAControlEventNamesTheControl)
{
    WindowRegistry::registerClass<FormProbe>(QStringLiteral("w_control"));
    auto *window = openAs<FormProbe>(QStringLiteral("w_control"));
    ASSERT_NE(window, nullptr);
    ErrorCollector errors;

    WindowDriver(window).click(QStringLiteral("cb_2"));
    ASSERT_EQ(errors.records.size(), 1u);
    // std::runtime_error carries no number, so the fixed one for unclassified errors is used, and
    // the text comes from what().
    EXPECT_EQ(errors.records.front().number, rt::kUnclassifiedErrorNumber);
    EXPECT_EQ(errors.records.front().text, QStringLiteral("sin datos"));
    EXPECT_EQ(errors.records.front().windowMenu, QStringLiteral("w_control"));
    EXPECT_EQ(errors.records.front().object, QStringLiteral("cb_2"));
    EXPECT_EQ(errors.records.front().objectEvent, QStringLiteral("clicked"));
}

TEST_F(WindowTest, WithoutAHookTheErrorIsShownAndTheProgramGoesOn)
{
    WindowRegistry::registerClass<ProbeWindow>(QStringLiteral("w_sin_gancho"));
    auto *window = openAs<ProbeWindow>(QStringLiteral("w_sin_gancho"));
    ASSERT_NE(window, nullptr);
    DialogScript script;
    // Matches on parts of the text, so the layout of the message may change as long as it names
    // the error and the event.
    script.expectMessageWhere(QStringLiteral("the default error box"), [](const rt::MessageBoxRequest &r) {
        return r.title == QStringLiteral("Error del Sistema") && r.text.contains(QStringLiteral("Referencia nula"))
               && r.text.contains(QStringLiteral("ue_falla")) && r.icon == rt::MessageIcon::StopSign;
    });
    EXPECT_EQ(window->triggerEvent(QStringLiteral("ue_falla")), -1);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->triggerEvent(QStringLiteral("ue_buscar")), 1);
}

TEST(LayoutUnits, ConvertBothWays)
{
    // Horizontal and vertical scales differ: 2043 units are 2043 / 4.57 = 447 pixels across but
    // 2043 / 4 = 510.75, so 511, down. Results go to the nearest pixel, also below zero: -772
    // units give -169 across.
    const struct { int units; int xPixels; int yPixels; } cases[] = {
        {0, 0, 0}, {2043, 447, 511}, {1296, 284, 324}, {457, 100, 114}, {4, 1, 1}, {-772, -169, -193},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(rt::unitsToPixelsX(c.units), c.xPixels);
        EXPECT_EQ(rt::unitsToPixelsY(c.units), c.yPixels);
    }
    EXPECT_EQ(rt::pixelsToUnitsX(447), 2043);
    EXPECT_EQ(rt::pixelsToUnitsY(324), 1296);
    // Going back is lossy: 4 units make 1 pixel, but 1 pixel reads back as 5 units.
    EXPECT_EQ(rt::pixelsToUnitsX(1), 5);   // 4.57 units a pixel
}

TEST(LayoutUnits, UnitsReadBackExactlyWhileTheWidgetStaysPut)
{
    QWidget parent;
    QWidget control(&parent);
    const QRect units(3500, 1900, 206, 200);
    rt::setUnitGeometry(&control, units);
    EXPECT_EQ(control.geometry(), rt::unitsToPixels(units));
    // Units that do not fall on a whole pixel still read back as given, as long as the geometry is
    // the one they produced.
    EXPECT_EQ(rt::unitGeometry(&control), units);   // not 3501 from a pixel round trip

    // Changes the position alone; the width and height keep their exact units.
    rt::moveInUnits(&control, 105, 2000);
    EXPECT_EQ(rt::unitGeometry(&control), QRect(105, 2000, 206, 200));

    control.move(10, 10);   // moved by other means: the pixels decide
    EXPECT_EQ(rt::unitGeometry(&control).topLeft(), QPoint(rt::pixelsToUnitsX(10), rt::pixelsToUnitsY(10)));
}

TEST(LegacyColor, ConvertsLongValues)
{
    // The system colours are expected to match the application's palette, so the test holds under
    // whatever theme it runs with.
    const QPalette palette = QGuiApplication::palette();
    // Red is the lowest byte, then green, then blue. 13160660 is 0xC8D0D4, so red is 0xD4 = 212,
    // green 0xD0 = 208 and blue 0xC8 = 200.
    const struct { qint64 value; QColor expected; } cases[] = {
        {0, QColor(0, 0, 0)},
        {255, QColor(255, 0, 0)},                // red in the lowest byte
        {65280, QColor(0, 255, 0)},
        {16711680, QColor(0, 0, 255)},
        {16777215, QColor(255, 255, 255)},
        {13160660, QColor(212, 208, 200)},
        {19081182, QColor(222, 39, 35)},         // 0x012327DE: the top byte is dropped
        {26567196, QColor(28, 98, 149)},
        {rt::kColorButtonFace, palette.color(QPalette::Button)},
        {rt::kColorWindowText, palette.color(QPalette::WindowText)},
        {rt::kColorWindowBackground, palette.color(QPalette::Base)},
        {rt::kColorTransparent, QColor(Qt::transparent)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rt::legacyColor(c.value), c.expected);
    }
}

TEST(LegacyColor, TransparentBackgroundLetsTheParentShowThrough)
{
    QWidget widget;
    rt::setBackColor(&widget, 19081182);
    EXPECT_TRUE(widget.autoFillBackground());
    // Asks for the role this widget really paints its background with; a colour set on another
    // role would have no visible effect.
    EXPECT_EQ(widget.palette().color(widget.backgroundRole()), QColor(222, 39, 35));
    // Set after a solid colour, to show that transparent also switches off the filling that the
    // earlier call switched on.
    rt::setBackColor(&widget, rt::kColorTransparent);
    EXPECT_FALSE(widget.autoFillBackground());
}

TEST(VirtualKeys, MapQtKeysToWindowsCodes)
{
    // The key alone does not decide the code: Plus is 107 on the keypad and 187 on the main keys.
    // Qt reports Shift+Tab as Backtab, which must still be 9; the exclamation mark gives 49, the
    // code of the 1 key; and a key without a code here, such as Ntilde, gives 0.
    const struct { int qtKey; Qt::KeyboardModifiers modifiers; int code; } cases[] = {
        {Qt::Key_Backspace, {}, 8},      {Qt::Key_Tab, {}, 9},          {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Return, {}, 13},        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, {}, 27},        {Qt::Key_Space, {}, 32},       {Qt::Key_Left, {}, 37},
        {Qt::Key_Up, {}, 38},            {Qt::Key_Down, {}, 40},        {Qt::Key_Delete, {}, 46},
        {Qt::Key_0, {}, 48},             {Qt::Key_9, {}, 57},           {Qt::Key_A, {}, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_5, Qt::KeypadModifier, 101}, {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Plus, {}, 187},         {Qt::Key_Comma, Qt::KeypadModifier, 110},
        {Qt::Key_F1, {}, 112},           {Qt::Key_F4, {}, 115},         {Qt::Key_F12, {}, 123},
        {Qt::Key_Semicolon, {}, 186},    {Qt::Key_Apostrophe, {}, 222}, {Qt::Key_Exclam, {}, 49},
        {Qt::Key_Ntilde, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(rt::virtualKeyFromQt(c.qtKey, c.modifiers), c.code);
    }
}

TEST(VirtualKeys, EveryCodeTheSystemUsesCanBePressed)
{
    const int codes[] = {8, 9, 13, 27, 32, 38, 40, 46, 48, 57, 65, 90, 96, 105, 106, 107, 109, 110, 111,
                         112, 115, 123, 186, 187, 188, 189, 190, 191, 222};
    for (const int code : codes) {
        SCOPED_TRACE(code);
        const std::optional<rt::KeyStroke> stroke = rt::keyStrokeForVirtualKey(code);
        ASSERT_TRUE(stroke.has_value());
        // Checks the round trip, not a particular key: any stroke will do as long as it maps back
        // to the same code.
        EXPECT_EQ(rt::virtualKeyFromQt(stroke->key, stroke->modifiers), code);
    }
    EXPECT_FALSE(rt::keyStrokeForVirtualKey(255).has_value());
}

TEST(VirtualKeys, FlagsAndHeldKeys)
{
    EXPECT_EQ(rt::keyFlags(Qt::NoModifier), 0u);
    EXPECT_EQ(rt::keyFlags(Qt::ShiftModifier), 1u);
    EXPECT_EQ(rt::keyFlags(Qt::ControlModifier), 2u);
    // Shift is 1 and Control is 2, which add up to 3; Alt contributes nothing.
    EXPECT_EQ(rt::keyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 3u);

    // Has to come before the key presses, since keyDown answers from the presses and releases seen
    // since tracking began.
    rt::startKeyTracking();
    QLineEdit edit;
    QTest::keyPress(&edit, Qt::Key_Up);
    EXPECT_TRUE(rt::keyDown(rt::vk::Up));
    EXPECT_FALSE(rt::keyDown(rt::vk::Down));
    // The release must clear the held state, or the key would count as down from then on.
    QTest::keyRelease(&edit, Qt::Key_Up);
    EXPECT_FALSE(rt::keyDown(rt::vk::Up));
}

#include "window_test.moc"
