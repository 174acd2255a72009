#pragma once

#include "runtime/window/interaction_seam.h"

#include <QString>

class QPrinter;

#include <deque>
#include <functional>
#include <vector>

namespace intl::test {

// Scripts the blocking interactions of a test: message boxes, response windows, the save-file
// and printer set-up dialogs. Steps are expected in the order they are scripted; each is
// answered as scripted and everything shown is recorded. Something shown that is not the next
// step fails the test (with its title and text), and so does a step never shown by the time the
// script goes out of scope. Installs itself for its lifetime.
class DialogScript final : public rt::InteractionSeam
{
public:
    enum class Kind { MessageBox, ResponseWindow, SaveFile, PrintSetup };

    struct Shown
    {
        Kind kind;
        QString title;   // the box's or dialog's title; a response window's class name
        QString text;    // the box's text
    };

    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    // A box with exactly this title and text, answered with the 1-based button `answer`.
    DialogScript &expectMessage(const QString &title, const QString &text, int answer = 1);
    // A box that `matches` accepts; `description` names it in failure messages.
    DialogScript &expectMessageWhere(const QString &description,
                                     std::function<bool(const rt::MessageBoxRequest &)> matches, int answer = 1);
    // A response window of this class, answered with `returned` without opening it.
    DialogScript &expectResponse(const QString &className, const rt::WindowParm &returned = {});
    // A response window of this class, opened for real and handed to `drive` inside its modal loop.
    DialogScript &driveResponse(const QString &className, std::function<void(rt::Window *)> drive);
    // The save-file dialog (with this title, when one is given), answered with `answer`.
    DialogScript &expectSaveFile(const rt::SaveFileResult &answer, const QString &title = {});
    DialogScript &expectPrintSetup(int answer = 1);
    // The printer set-up dialog, accepted after `choose` made on the printer it sets up what the
    // user picks there (the dialog applies its choices to that printer when accepted).
    DialogScript &expectPrintSetup(std::function<void(QPrinter &)> choose);

    const std::vector<Shown> &shown() const { return m_shown; }
    const std::vector<rt::MessageBoxRequest> &messages() const { return m_messages; }
    int beeps() const { return m_beeps; }
    // Every scripted step has been shown.
    bool finished() const { return m_steps.empty(); }
    // Fails the test for each scripted step not shown yet, and forgets them.
    void verify();

    int messageBox(const rt::MessageBoxRequest &request) override;
    rt::ResponsePlan responseWindow(const QString &className, const rt::WindowParm &parm) override;
    rt::SaveFileResult saveFile(const rt::SaveFileRequest &request) override;
    int printSetup() override;
    void beep() override { ++m_beeps; }

private:
    struct Step
    {
        Kind kind = Kind::MessageBox;
        QString description;
        std::function<bool(const rt::MessageBoxRequest &)> matchesMessage;
        int answer = 1;
        QString className;
        rt::WindowParm returned;
        std::function<void(rt::Window *)> drive;
        rt::SaveFileResult saveAnswer;
        QString title;
        std::function<void(QPrinter &)> printChoice;
    };

    // The next step when it is of this kind and accepts what is shown; otherwise fails the test.
    const Step *takeStep(Kind kind, const QString &shownDescription, const std::function<bool(const Step &)> &accepts);

    std::deque<Step> m_steps;
    std::vector<Shown> m_shown;
    std::vector<rt::MessageBoxRequest> m_messages;
    Step m_current;
    int m_beeps = 0;
    rt::InteractionSeam *m_previous = nullptr;
};

// Installed for the whole test program by main(): whatever blocking interaction no DialogScript
// expects fails the test instead of waiting for a user who is not there.
void installStrictInteractions();

} // namespace intl::test
