#include "runtime/window/dialogs.h"

#include "runtime/window/event_dispatch.h"
#include "runtime/window/interaction_seam.h"
#include "runtime/window/window.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>

namespace rt {

namespace {

// Each dialog below is owned by the window in front. That window may be destroyed while the
// dialog is open (closed by a timer, or the program halting) and takes the dialog with it: so the
// dialog lives on the heap behind a guard, never on the stack, where it would be freed twice.

// The window in front, unless it has already closed: a window that has just closed (a splash
// before the login) stays the active window until it is deleted, and a box it owned would vanish
// with it, answering as if the user had pressed Esc.
QWidget *dialogOwner()
{
    QWidget *front = QApplication::activeWindow();
    if (!front || !front->isVisible())
        return nullptr;
    if (const auto *window = qobject_cast<const Window *>(front); window && !window->isOpen())
        return nullptr;
    return front;
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::StopSign:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A key the box has no use for (text meant for the form behind it, typed on before the box was
// seen) is not dropped in silence: the box beeps, so the user looks up before typing on.
class TypedAheadBeep : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QString text = key->text();
        if (command || text.isEmpty() || !text.front().isPrint() || key->key() == Qt::Key_Space)
            return false;
        beep();
        return true;
    }
};

// Esc answers "Cancelar" where the set has it, "Aceptar" when it is the only button, and is
// refused otherwise, as the system's boxes did.
int escapeButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OK:
        return 1;
    case MessageButtons::OKCancel:
    case MessageButtons::RetryCancel:
        return 2;
    case MessageButtons::YesNoCancel:
        return 3;
    case MessageButtons::YesNo:
    case MessageButtons::AbortRetryIgnore:
        break;
    }
    return 0;
}

int showMessageBox(const MessageBoxRequest &request)
{
    const QPointer<QMessageBox> box = new QMessageBox(qtIcon(request.icon), request.title, request.text,
                                                                     QMessageBox::NoButton, dialogOwner());
    const QStringList captions = messageButtonCaptions(request.buttons);
    QList<QPushButton *> buttons;
    for (const QString &caption : captions)
        buttons.append(box->addButton(caption, QMessageBox::ActionRole));
    box->setDefaultButton(buttons.at(request.defaultButton - 1));
    const int escape = escapeButton(request.buttons);
    if (escape > 0)
        box->setEscapeButton(buttons.at(escape - 1));
    auto *typedAhead = new TypedAheadBeep(box);
    box->installEventFilter(typedAhead);
    for (QPushButton *button : buttons)
        button->installEventFilter(typedAhead);
    {
        ModalLoopScope modal;
        box->exec();
    }
    const int pressed = box ? static_cast<int>(buttons.indexOf(box->clickedButton())) + 1 : 0;
    delete box;
    if (pressed > 0)
        return pressed;
    return escape > 0 ? escape : static_cast<int>(buttons.size());
}

SaveFileResult showSaveDialog(const SaveFileRequest &request)
{
    const QString folder = QDir(request.initialFolder).exists() && !request.initialFolder.isEmpty()
                               ? request.initialFolder
                               : QDir::homePath();
    const QPointer<QFileDialog> dialog = new QFileDialog(dialogOwner(), request.title, folder,
                                                                        qtFileFilter(request.filter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(request.extension);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    constexpr int kOverwritePrompt = 0x2;
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & kOverwritePrompt));
    int accepted = 0;
    {
        ModalLoopScope modal;
        accepted = dialog->exec();
    }
    const QStringList chosen = dialog ? dialog->selectedFiles() : QStringList();
    delete dialog;
    SaveFileResult result;
    if (accepted != QDialog::Accepted || chosen.isEmpty())
        return result;
    result.code = 1;
    result.path = QDir::toNativeSeparators(chosen.constFirst());
    result.fileName = QFileInfo(chosen.constFirst()).fileName();
    return result;
}

} // namespace

QStringList messageButtonCaptions(MessageButtons buttons)
{
    const QString ok = QStringLiteral("Aceptar");
    const QString cancel = QStringLiteral("Cancelar");
    const QString yes = QStringLiteral("Sí");
    const QString no = QStringLiteral("No");
    const QString retry = QStringLiteral("Reintentar");
    switch (buttons) {
    case MessageButtons::OK:
        return {ok};
    case MessageButtons::OKCancel:
        return {ok, cancel};
    case MessageButtons::YesNo:
        return {yes, no};
    case MessageButtons::YesNoCancel:
        return {yes, no, cancel};
    case MessageButtons::RetryCancel:
        return {retry, cancel};
    case MessageButtons::AbortRetryIgnore:
        return {QStringLiteral("Anular"), retry, QStringLiteral("Omitir")};
    }
    return {ok};
}

int messageBox(const QString &title, const QString &text, MessageIcon icon, MessageButtons buttons,
               int defaultButton)
{
    const int count = static_cast<int>(messageButtonCaptions(buttons).size());
    MessageBoxRequest request{title, text, icon, buttons,
                              defaultButton >= 1 && defaultButton <= count ? defaultButton : 1};
    if (InteractionSeam *seam = interactionSeam())
        return seam->messageBox(request);
    return showMessageBox(request);
}

void beep()
{
    if (InteractionSeam *seam = interactionSeam()) {
        seam->beep();
        return;
    }
    QApplication::beep();
}

QString qtFileFilter(const QString &legacyFilter)
{
    const QStringList parts = legacyFilter.split(QLatin1Char(','));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString listed = parts.at(i + 1).trimmed();
        QString patterns = listed;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // a description that already shows its own patterns ("Libros (*.xls)") shows them once
        QString description = parts.at(i).trimmed();
        for (const QString &shown : {listed, patterns}) {
            const QString own = QLatin1Char('(') + shown + QLatin1Char(')');
            if (description.endsWith(own)) {
                description = description.chopped(own.size()).trimmed();
                break;
            }
        }
        filters.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

SaveFileResult getSaveFileName(const SaveFileRequest &request)
{
    if (InteractionSeam *seam = interactionSeam())
        return seam->saveFile(request);
    return showSaveDialog(request);
}

QPrinter &defaultPrinter()
{
    // kept to the end of the process: a printer destroyed after the application object is not safe
    static QPrinter *printer = new QPrinter;
    return *printer;
}

int printSetup()
{
    if (InteractionSeam *seam = interactionSeam())
        return seam->printSetup();
    const QPointer<QPrintDialog> dialog = new QPrintDialog(&defaultPrinter(), dialogOwner());
    int accepted = 0;
    {
        ModalLoopScope modal;
        accepted = dialog->exec();
    }
    delete dialog;
    return accepted == QDialog::Accepted ? 1 : -1;
}

} // namespace rt
