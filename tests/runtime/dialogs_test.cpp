/*
 * Drives message boxes, save-file and printer dialogs and response windows in two ways. While a
 * DialogScript is alive, calls are answered from steps queued beforehand, matched in order and
 * recorded for later checks. With a null seam installed, rt::messageBox opens a real QMessageBox
 * and blocks until it is answered, so the press or the owner's deletion has to be queued on a
 * timer before the call. The seam is shared between tests, so a test that swaps it keeps the
 * previous one and puts it back. Tests of the script itself wrap it in EXPECT_NONFATAL_FAILURE,
 * since its way of reporting is to fail the running test.
 */
#include "runtime/window/dialogs.h"
#include "runtime/window/interaction_seam.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

using intl::test::DialogScript;
using rt::MessageButtons;
using rt::MessageIcon;

TEST(MessageBox, ScriptedBoxIsAnsweredAndRecorded)
{
    // The script works by being alive: nothing else here connects it to rt::messageBox, so it must
    // be declared before the first call.
    DialogScript script;
    // The third argument is the button number the box will answer. The second step leaves it out
    // and its call gets 1, the first button.
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 2)
        .expectMessage(QStringLiteral("SQL"), QStringLiteral("clave duplicada"));

    // Two different twos meet here: the last argument asks for button 2 as default, while the
    // expected 2 is the answer scripted above. The default is checked on its own through the
    // recorded message.
    EXPECT_EQ(rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), MessageIcon::StopSign,
                             MessageButtons::OKCancel, 2),
              2);
    EXPECT_EQ(rt::messageBox(QStringLiteral("SQL"), QStringLiteral("clave duplicada")), 1);
    EXPECT_TRUE(script.finished());
    // Stops the test here if a box was not recorded, because the lines below index both entries.
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages()[0].icon, MessageIcon::StopSign);
    EXPECT_EQ(script.messages()[0].buttons, MessageButtons::OKCancel);
    EXPECT_EQ(script.messages()[0].defaultButton, 2);
    EXPECT_EQ(script.messages()[1].icon, MessageIcon::Information);   // the legacy default icon
}

// YesNo has buttons 1 and 2, so 3 lies past the end and 0 before the start. Both are recorded as
// 1, which shows that the number is corrected before the script sees the box.
TEST(MessageBox, DefaultButtonOutsideTheSetFallsBackToTheFirst)
{
    DialogScript script;
    script.expectMessage(QStringLiteral("T"), QStringLiteral("x")).expectMessage(QStringLiteral("T"), QStringLiteral("y"));
    rt::messageBox(QStringLiteral("T"), QStringLiteral("x"), MessageIcon::Question, MessageButtons::YesNo, 3);
    rt::messageBox(QStringLiteral("T"), QStringLiteral("y"), MessageIcon::Question, MessageButtons::YesNo, 0);
    EXPECT_EQ(script.messages()[0].defaultButton, 1);
    EXPECT_EQ(script.messages()[1].defaultButton, 1);
}

namespace {

// Presses, on the next real message box that shows, the button with this caption (Esc for an
// empty caption). A box without that caption is closed, so a fault fails the test, not hangs it.
void pressOnNextBox(const QString &caption, int attemptsLeft = 500)
{
    // A zero-delay timer fires once an event loop runs, and here that is the loop of the blocked
    // messageBox call. Each miss queues a new timer with one try less, so the default 500 allows
    // 501 looks in total.
    QTimer::singleShot(0, qApp, [caption, attemptsLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (attemptsLeft > 0)
                pressOnNextBox(caption, attemptsLeft - 1);   // not shown yet
            return;
        }
        // Esc is sent to the box itself, not turned into a click, so the case also checks which
        // button the box treats as its escape answer.
        if (caption.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == caption) {
                button->click();
                // Leaving at once matters: going on would reach the failure below and report a
                // missing button although it was pressed.
                return;
            }
        }
        ADD_FAILURE() << "No button " << caption.toStdString() << " on the box";
        box->done(0);
    });
}

} // namespace

TEST(MessageBox, RealBoxAnswersTheNumberOfTheButtonPressed)
{
    rt::InteractionSeam *previous = rt::installInteractionSeam(nullptr);
    // An answer is the button's place in its set, counted from 1. In YesNoCancel that makes "Sí"
    // 1, "No" 2 and "Cancelar" 3, so Esc gives 3 there but 2 in OKCancel, where "Cancelar" comes
    // second.
    const struct { MessageButtons buttons; QString press; int expected; } cases[] = {
        {MessageButtons::YesNoCancel, QStringLiteral("No"), 2},
        {MessageButtons::AbortRetryIgnore, QStringLiteral("Omitir"), 3},
        {MessageButtons::OK, QStringLiteral("Aceptar"), 1},
        {MessageButtons::OKCancel, QString(), 2},      // Esc answers "Cancelar"
        {MessageButtons::YesNoCancel, QString(), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.press.toStdString());
        // Has to come before the call, which does not return until something answers the box.
        pressOnNextBox(c.press);
        EXPECT_EQ(rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), MessageIcon::Question,
                                 c.buttons),
                  c.expected);
    }
    rt::installInteractionSeam(previous);
}

// The window in front owns the box; when that window is destroyed while the box is open, the box
// goes with it and the call answers as if Esc had been pressed.
TEST(MessageBox, AnOwnerDestroyedWhileTheBoxIsOpenEndsTheBox)
{
    rt::InteractionSeam *previous = rt::installInteractionSeam(nullptr);
    // Allocated on the heap because the timer below deletes it while messageBox is still running;
    // a local object would be destroyed a second time at the end of the test.
    auto *owner = new QWidget;
    owner->show();
    owner->activateWindow();
    // Activation is a request to the window system and takes effect later. The box takes the
    // window in front as owner, so showing it sooner could leave this widget out of the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
    QTimer::singleShot(0, qApp, [owner] {
        // The wait runs events inside the timer's own callback, for up to 2000 ms, so that the
        // owner dies with the box already open and not before.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }, 2000));
        delete owner;
    });
    // The expected 2 is "Cancelar", the same number Esc gives for this set.
    EXPECT_EQ(rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), MessageIcon::Question,
                             MessageButtons::OKCancel),
              2);
    rt::installInteractionSeam(previous);
}

// A window that has just closed stays the active window until it is deleted (a splash before
// the login); a box shown in between must not go with it.
TEST(MessageBox, AWindowThatHasJustClosedDoesNotTakeTheBoxWithIt)
{
    class JustClosed : public rt::Window
    {
    public:
        JustClosed() : rt::Window(Kind::Response) {}
    };
    rt::WindowRegistry::registerClass<JustClosed>(QStringLiteral("w_recien_cerrada"));
    {
        // The inner block ends the script's life before the real box is shown. Its driver is
        // empty, so the window is opened and finished without any action on it, leaving a window
        // that has just closed.
        DialogScript script;
        script.driveResponse(QStringLiteral("w_recien_cerrada"), [](rt::Window *) {});
        rt::WindowRegistry::openResponse(QStringLiteral("w_recien_cerrada"));
    }
    rt::InteractionSeam *previous = rt::installInteractionSeam(nullptr);
    pressOnNextBox(QStringLiteral("Aceptar"));
    // The answer tells the two outcomes apart: 1 means "Aceptar" was really pressed, while a box
    // taken down with its owner would have answered 2.
    EXPECT_EQ(rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), MessageIcon::Question,
                             MessageButtons::OKCancel),
              1);
    rt::installInteractionSeam(previous);
}

TEST(MessageBox, ButtonCaptionsAreSpanishAndNumberedInOrder)
{
    // The order of these lists is part of the contract, since callers get back a position and not
    // a caption. Swapping "Reintentar" and "Omitir" would change what 2 and 3 mean to them.
    const struct { MessageButtons buttons; QStringList captions; } cases[] = {
        {MessageButtons::OK, {QStringLiteral("Aceptar")}},
        {MessageButtons::OKCancel, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}},
        {MessageButtons::YesNo, {QStringLiteral("Sí"), QStringLiteral("No")}},
        {MessageButtons::YesNoCancel, {QStringLiteral("Sí"), QStringLiteral("No"), QStringLiteral("Cancelar")}},
        {MessageButtons::RetryCancel, {QStringLiteral("Reintentar"), QStringLiteral("Cancelar")}},
        {MessageButtons::AbortRetryIgnore, {QStringLiteral("Anular"), QStringLiteral("Reintentar"), QStringLiteral("Omitir")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.captions.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(rt::messageButtonCaptions(c.buttons), c.captions);
    }
}

TEST(DialogScript, UnexpectedBoxFailsTheTestWithItsTitleAndText)
{
    // The macro passes only if the statement raises exactly one non-fatal failure containing this
    // text. The script is built inside the braces so that whatever it reports on destruction is
    // caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            rt::messageBox(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
        },
        "Unexpected message box titled \"Error de grabacion\" with text \"La aplicación ha encontrado un error\"");
    // With no script alive the call still reports and returns, and the ending of the message tells
    // this case from an unexpected box under a script.
    EXPECT_NONFATAL_FAILURE(rt::messageBox(QStringLiteral("Sin guion"), QStringLiteral("x")),
                            "\"Sin guion\" with text \"x\" (no DialogScript installed)");
}

TEST(DialogScript, BoxesOutOfOrderOrNeverShownFail)
{
    // A box that does not match leaves the waiting step in place. Had the first box used it up,
    // the second would have failed too, and two failures would break the macro.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("SQL"), QStringLiteral("a"));
            rt::messageBox(QStringLiteral("Error"), QStringLiteral("b"));
            rt::messageBox(QStringLiteral("SQL"), QStringLiteral("a"));   // the step was still waiting
        },
        "the next scripted step is message box titled \"SQL\"");
    // Nothing is shown here, so the failure comes when the script is destroyed at the closing
    // brace.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"));
        },
        "message box titled \"Atencion\" with text \"Esta seguro?\" was never shown");
    // Answer 3 can be refused only when the box appears, because its set of buttons is known from
    // the call and not from the step.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 3);
            rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), MessageIcon::StopSign,
                           MessageButtons::OKCancel);
        },
        "is not one of its 2 buttons");
}

TEST(DialogScript, UnexpectedResponseWindowFailsAndIsNotOpened)
{
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static int opened = 0;
    class Dialog : public rt::Window
    {
    public:
        Dialog() : rt::Window(Kind::Response) {}

    protected:
        void open() override { ++opened; }
    };
    rt::WindowRegistry::registerClass<Dialog>(QStringLiteral("w_inesperada"));
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            const rt::OpenResult result = rt::WindowRegistry::open(QStringLiteral("w_inesperada"));
            EXPECT_TRUE(result.returned.isNone());
        },
        "Unexpected response window w_inesperada");
    // The count rises only in the window's open event, so zero proves that the refusal came before
    // that event ran.
    EXPECT_EQ(opened, 0);
}

TEST(DialogScript, SaveFileAndPrinterSetUpAreScripted)
{
    DialogScript script;
    // Different kinds of dialog share one queue. The first step also names the title the request
    // must carry, the second leaves it open, and its default-built result stands for a cancelled
    // dialog with code 0.
    script.expectSaveFile(rt::SaveFileResult{1, QStringLiteral("/tmp/guias.xls"), QStringLiteral("guias.xls")},
                          QStringLiteral("Exportar a Excel"))
        .expectSaveFile(rt::SaveFileResult{})
        .expectPrintSetup(1);

    rt::SaveFileRequest request;
    request.title = QStringLiteral("Exportar a Excel");
    request.extension = QStringLiteral("xls");
    request.filter = QStringLiteral("Archivos de Microsoft Excel (*.xls),*.*");
    request.initialFolder = QStringLiteral("C:\\");
    request.flags = 32770;
    const rt::SaveFileResult chosen = rt::getSaveFileName(request);
    EXPECT_EQ(chosen.code, 1);
    EXPECT_EQ(chosen.path, QStringLiteral("/tmp/guias.xls"));
    EXPECT_EQ(chosen.fileName, QStringLiteral("guias.xls"));
    EXPECT_EQ(rt::getSaveFileName(request).code, 0);   // cancelled
    EXPECT_EQ(rt::printSetup(), 1);

    // Beeps are only counted. They need no step and do not appear among the shown dialogs, which
    // stay at three below.
    rt::beep();
    rt::beep();
    EXPECT_EQ(script.beeps(), 2);
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].kind, DialogScript::Kind::SaveFile);
    EXPECT_EQ(script.shown()[2].kind, DialogScript::Kind::PrintSetup);
}

TEST(SaveFileDialog, LegacyFilterListBecomesQtFilters)
{
    // The old list alternates description and patterns, separated by commas, with semicolons
    // between the patterns of one entry. Qt wants the patterns in parentheses, separated by
    // spaces, and entries joined by two semicolons. In the first case the description shows *.xls
    // but the real pattern is *.*, so the two differ and both stay.
    const struct { const char *legacy; const char *qt; } cases[] = {
        {"Archivos de Microsoft Excel (*.xls),*.*", "Archivos de Microsoft Excel (*.xls) (*.*)"},
        {"Libros,*.xls,Todos,*.*", "Libros (*.xls);;Todos (*.*)"},
        {"Texto,*.txt;*.csv", "Texto (*.txt *.csv)"},
        // a description that shows its own patterns shows them once
        {"Archivos de Microsoft Excel (*.xlsx),*.xlsx,Todos los archivos (*.*),*.*",
         "Archivos de Microsoft Excel (*.xlsx);;Todos los archivos (*.*)"},
        {"Texto (*.txt;*.csv),*.txt;*.csv", "Texto (*.txt *.csv)"},
        {"Texto (*.txt *.csv),*.txt;*.csv", "Texto (*.txt *.csv)"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.legacy);
        EXPECT_EQ(rt::qtFileFilter(QString::fromUtf8(c.legacy)), QString::fromUtf8(c.qt));
    }
}
