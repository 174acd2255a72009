#pragma once

#include "runtime/window/dialogs.h"
#include "runtime/window/window_parm.h"

#include <QString>

#include <functional>
#include <optional>

namespace rt {

class Window;

struct MessageBoxRequest
{
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::OK;
    int defaultButton = 1;
};

// How a response window that is about to open is handled under a seam: either answered without
// opening it, or opened for real and driven (the drive runs inside its modal loop; if the window
// is still open afterwards, it is closed).
struct ResponsePlan
{
    std::optional<WindowParm> answer;
    std::function<void(Window *)> drive;
};

// Every blocking interaction goes through here. Production runs with none installed and shows
// the real dialogs; tests install a script that answers and records.
class InteractionSeam
{
public:
    virtual ~InteractionSeam() = default;
    virtual int messageBox(const MessageBoxRequest &request) = 0;
    virtual ResponsePlan responseWindow(const QString &className, const WindowParm &parm) = 0;
    virtual SaveFileResult saveFile(const SaveFileRequest &request) = 0;
    virtual int printSetup() = 0;
    virtual void beep() {}
};

// Installs a seam (null restores the real dialogs); answers the one it replaces.
InteractionSeam *installInteractionSeam(InteractionSeam *seam);
InteractionSeam *interactionSeam();

} // namespace rt
