#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QIcon;
class QSize;
class QWidget;

namespace rt {

// Services of the desktop the program runs on: shaped windows, icons by handle, the
// notification area (tray), global hot keys, the foreground window, a named lock per user
// session, the screen size and ending the program at once. Each answers failure plainly where
// the desktop lacks the service; none shows a message.

// --- Shaped windows -------------------------------------------------------------------------

// Gives a window the outline of a mask image (any image format, whatever the file's extension):
// the pixels of `transparentColor` (a legacy colour long) are left out, every other pixel is the
// window. Answers a handle for the shaping, or 0 when there is no window or the image cannot be read.
std::int32_t shapeWindow(QWidget *window, const QString &maskFile, std::int64_t transparentColor);
// Gives the window its plain outline back when `handle` is the window's shaping; any other handle
// does nothing.
void unshapeWindow(QWidget *window, std::int32_t handle);
// Whether the shaping behind a handle is still in force.
bool isShapeActive(std::int32_t handle);

// --- Icons by handle ------------------------------------------------------------------------

// Icons the program loaded, held under a number until destroyed. 0 is never a handle.
enum class ImageKind { Icon, Cursor };

// The icon at `index` of a file: an icon file (or any picture) holds one icon, at index 0.
std::int32_t extractIcon(const QString &file, int index);
// An icon or cursor picture from a file; 0 when it cannot be read.
std::int32_t loadImageFile(const QString &file, ImageKind kind);
// A handle for an icon the program does not own (a window's own icon); the same icon answers the
// same handle, and it cannot be destroyed. 0 for a null icon.
std::int32_t sharedIconHandle(const QIcon &icon);
// Frees an icon loaded by extractIcon or loadImageFile; false for any other handle.
bool destroyIcon(std::int32_t handle);
// The icon behind a handle (a null icon for 0 or a destroyed handle).
QIcon iconForHandle(std::int32_t handle);

// --- Notification area ----------------------------------------------------------------------

enum class TrayMessageIcon { None, Information, Warning, Critical };

// Whether the desktop shows a notification area at all.
bool trayAvailable();
// Whether it can show balloon messages over an icon.
bool trayShowsMessages();
// One icon per owner and id. Adding an icon that exists, or changing or removing one that does
// not, fails; everything fails where the desktop has no notification area.
bool trayAddIcon(QWidget *owner, int id, const QIcon &icon, const QString &tip);
bool traySetIcon(QWidget *owner, int id, const QIcon &icon);
bool traySetTip(QWidget *owner, int id, const QString &tip);
bool trayShowMessage(QWidget *owner, int id, const QString &title, const QString &text,
                     TrayMessageIcon icon, int timeoutMs);
bool trayRemoveIcon(QWidget *owner, int id);
bool trayHasIcon(const QWidget *owner, int id);

// --- Global hot keys ------------------------------------------------------------------------

// A key combination that reaches the window from any program. The desktops this program runs on
// offer no such service to applications, so registering always fails, as a refused registration does.
bool registerGlobalHotKey(QWidget *window, int id, unsigned modifiers, int virtualKey);
bool unregisterGlobalHotKey(QWidget *window, int id);

// --- Windows and screen ---------------------------------------------------------------------

// Raises the window and asks for the input focus; false when there is no visible window.
bool bringToForeground(QWidget *window);
// The size of the primary screen in pixels (empty without a screen).
QSize screenSize();

// --- A named lock of the user's session -----------------------------------------------------

enum class SessionClaim {
    Created,         // no process of the session held the name: this one does now
    AlreadyExists,   // a process of the session (this one included) already holds it
    Failed,          // the lock could not be made (no runtime folder, no rights)
};

// Claims a name in the user's runtime folder. Every claim, whatever its answer, holds the name
// until the process ends: the name is free again only once every claimant has ended.
SessionClaim claimSessionName(const QString &name);
// Where the names are kept: the user's runtime folder.
QString sessionLockFolder();

// --- Ending the program at once -------------------------------------------------------------

// Ends the process now: no window closes, no close event runs, nothing is committed.
void halt();
// Tests replace what halt() does; under a replacement that returns, halt() returns too.
using HaltHandler = std::function<void()>;
HaltHandler setHaltHandler(HaltHandler handler);

// --- Ending the program in order ------------------------------------------------------------

// Ends the program in order: every event loop, modal ones included, ends and no new one starts,
// so control goes back to where the program started its loop, which then runs the application's
// close event; asked before that loop has started, the loop ends as soon as it starts. Nothing is
// committed here.
void haltClose();
// Tests replace what haltClose() does; under a replacement, haltClose() returns at once.
HaltHandler setHaltCloseHandler(HaltHandler handler);

} // namespace rt
