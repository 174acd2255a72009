/*
 * Answers the dialogs a program opens during a test from a queue written in advance, and fails the
 * test when the two disagree. The expect and drive methods append steps; while the script is
 * installed as the interaction seam, each dialog request is recorded and then passed to takeStep,
 * which compares it with the front step alone, so order matters. Steps left over are reported by
 * verify, which the destructor also runs before it puts the previous seam back. StrictInteractions
 * is the seam for times without a script: it fails on each request it gets.
 */
#include "support/dialog_script.h"

#include "runtime/window/dialogs.h"

#include <gtest/gtest.h>

namespace intl::test {

namespace {

// Used for both the scripted box and the one shown, so the two read alike in a failure message.
QString describeMessage(const rt::MessageBoxRequest &request)
{
    return QStringLiteral("message box titled \"%1\" with text \"%2\"").arg(request.title, request.text);
}

// Fails every interaction: the program-wide default when no script is installed.
class StrictInteractions final : public rt::InteractionSeam
{
public:
    int messageBox(const rt::MessageBoxRequest &request) override
    {
        ADD_FAILURE() << "Unexpected " << describeMessage(request).toStdString() << " (no DialogScript installed)";
        // Answers as if the first button were pressed, so the calling code can go on after the
        // failure is recorded.
        return 1;
    }
    rt::ResponsePlan responseWindow(const QString &className, const rt::WindowParm &) override
    {
        ADD_FAILURE() << "Unexpected response window " << className.toStdString() << " (no DialogScript installed)";
        return rt::ResponsePlan{rt::WindowParm(), {}};
    }
    rt::SaveFileResult saveFile(const rt::SaveFileRequest &request) override
    {
        ADD_FAILURE() << "Unexpected save-file dialog \"" << request.title.toStdString()
                      << "\" (no DialogScript installed)";
        return {};
    }
    int printSetup() override
    {
        ADD_FAILURE() << "Unexpected printer set-up dialog (no DialogScript installed)";
        return -1;
    }
};

} // namespace

// Keeps the seam it replaces. Scripts may be nested as long as they are destroyed in the reverse
// order, as local variables are.
DialogScript::DialogScript() : m_previous(rt::installInteractionSeam(this)) {}

DialogScript::~DialogScript()
{
    // Leftover steps are reported while the test is still running, so the failure lands on the
    // right test.
    verify();
    rt::installInteractionSeam(m_previous);
}

DialogScript &DialogScript::expectMessage(const QString &title, const QString &text, int answer)
{
    rt::MessageBoxRequest shown;
    shown.title = title;
    shown.text = text;
    // Title and text must both match in full; expectMessageWhere is for looser conditions.
    return expectMessageWhere(
        describeMessage(shown),
        [title, text](const rt::MessageBoxRequest &r) { return r.title == title && r.text == text; }, answer);
}

DialogScript &DialogScript::expectMessageWhere(const QString &description,
                                               std::function<bool(const rt::MessageBoxRequest &)> matches,
                                               int answer)
{
    Step step;
    step.kind = Kind::MessageBox;
    step.description = description;
    step.matchesMessage = std::move(matches);
    step.answer = answer;
    m_steps.push_back(std::move(step));
    return *this;
}

DialogScript &DialogScript::expectResponse(const QString &className, const rt::WindowParm &returned)
{
    Step step;
    step.kind = Kind::ResponseWindow;
    step.description = QStringLiteral("response window ") + className;
    step.className = className;
    step.returned = returned;
    m_steps.push_back(std::move(step));
    return *this;
}

DialogScript &DialogScript::driveResponse(const QString &className, std::function<void(rt::Window *)> drive)
{
    Step step;
    step.kind = Kind::ResponseWindow;
    step.description = QStringLiteral("response window ") + className + QStringLiteral(" (driven)");
    step.className = className;
    // Having a drive function is what makes responseWindow let the real window open; without one,
    // the step answers with its returned parm.
    step.drive = std::move(drive);
    m_steps.push_back(std::move(step));
    return *this;
}

DialogScript &DialogScript::expectSaveFile(const rt::SaveFileResult &answer, const QString &title)
{
    Step step;
    step.kind = Kind::SaveFile;
    step.description = QStringLiteral("save-file dialog \"%1\"").arg(title);
    step.saveAnswer = answer;
    // An empty title accepts a save-file dialog with any title.
    step.title = title;
    m_steps.push_back(std::move(step));
    return *this;
}

DialogScript &DialogScript::expectPrintSetup(int answer)
{
    Step step;
    step.kind = Kind::PrintSetup;
    step.description = QStringLiteral("printer set-up dialog");
    step.answer = answer;
    m_steps.push_back(std::move(step));
    return *this;
}

DialogScript &DialogScript::expectPrintSetup(std::function<void(QPrinter &)> choose)
{
    // Queues the plain step with answer 1, then attaches the printer choice to that step, which is
    // now the last in the queue.
    expectPrintSetup(1);
    m_steps.back().printChoice = std::move(choose);
    return *this;
}

void DialogScript::verify()
{
    for (const Step &step : m_steps)
        ADD_FAILURE() << "Scripted " << step.description.toStdString() << " was never shown";
    // Cleared so that a test may call verify itself without the destructor reporting the same
    // steps again.
    m_steps.clear();
}

const DialogScript::Step *DialogScript::takeStep(Kind kind, const QString &shownDescription,
                                                 const std::function<bool(const Step &)> &accepts)
{
    if (m_steps.empty()) {
        ADD_FAILURE() << "Unexpected " << shownDescription.toStdString() << " (nothing more scripted)";
        return nullptr;
    }
    const Step &next = m_steps.front();
    // The kind is compared first because accepts may rely on it: matchesMessage is set only on
    // message-box steps, and calling an empty std::function throws. A step that does not match
    // stays in the queue, so its own dialog can still take it later, or verify will report it.
    if (next.kind != kind || !accepts(next)) {
        ADD_FAILURE() << "Unexpected " << shownDescription.toStdString() << "; the next scripted step is "
                      << next.description.toStdString();
        return nullptr;
    }
    // Copied before the pop, which destroys the queue's front element. The returned pointer holds
    // good only until the next step is taken, because that step overwrites m_current.
    m_current = next;
    m_steps.pop_front();
    return &m_current;
}

int DialogScript::messageBox(const rt::MessageBoxRequest &request)
{
    // Recorded before the matching, so an unexpected box is listed among those shown as well.
    m_shown.push_back(Shown{Kind::MessageBox, request.title, request.text});
    m_messages.push_back(request);
    const Step *step = takeStep(Kind::MessageBox, describeMessage(request),
                                [&request](const Step &s) { return s.matchesMessage(request); });
    if (!step)
        return 1;
    const int buttons = static_cast<int>(rt::messageButtonCaptions(request.buttons).size());
    // Answers are button numbers counted from 1. A box with two buttons accepts 1 or 2; a scripted
    // 3 fails the test and is replaced by 1.
    if (step->answer < 1 || step->answer > buttons) {
        ADD_FAILURE() << "Scripted answer " << step->answer << " to " << describeMessage(request).toStdString()
                      << " is not one of its " << buttons << " buttons";
        return 1;
    }
    return step->answer;
}

rt::ResponsePlan DialogScript::responseWindow(const QString &className, const rt::WindowParm &)
{
    m_shown.push_back(Shown{Kind::ResponseWindow, className, QString()});
    const Step *step = takeStep(Kind::ResponseWindow, QStringLiteral("response window ") + className,
                                [&className](const Step &s) {
                                    // Class names match whatever their case: a step for
                                    // w_impresion also takes W_Impresion.
                                    return s.className.compare(className, Qt::CaseInsensitive) == 0;
                                });
    if (!step)
        return rt::ResponsePlan{rt::WindowParm(), {}};
    if (step->drive)
        return rt::ResponsePlan{std::nullopt, step->drive};
    return rt::ResponsePlan{step->returned, {}};
}

rt::SaveFileResult DialogScript::saveFile(const rt::SaveFileRequest &request)
{
    m_shown.push_back(Shown{Kind::SaveFile, request.title, QString()});
    const Step *step = takeStep(Kind::SaveFile, QStringLiteral("save-file dialog \"%1\"").arg(request.title),
                                [&request](const Step &s) { return s.title.isEmpty() || s.title == request.title; });
    // With no matching step the caller gets a default result, and takeStep has already recorded
    // the failure.
    return step ? step->saveAnswer : rt::SaveFileResult{};
}

int DialogScript::printSetup()
{
    m_shown.push_back(Shown{Kind::PrintSetup, QString(), QString()});
    // Printer set-up requests carry nothing to compare, so the kind and the place in the queue
    // decide alone.
    const Step *step = takeStep(Kind::PrintSetup, QStringLiteral("printer set-up dialog"),
                                [](const Step &) { return true; });
    // The choice is applied to the default printer before the answer is returned, so the caller
    // finds the printer already set.
    if (step && step->printChoice)
        step->printChoice(rt::defaultPrinter());
    return step ? step->answer : -1;
}

void installStrictInteractions()
{
    // Static because the seam is installed by pointer and has to outlive this call. A DialogScript
    // made later remembers it as the previous seam and puts it back at its end.
    static StrictInteractions strict;
    rt::installInteractionSeam(&strict);
}

} // namespace intl::test
