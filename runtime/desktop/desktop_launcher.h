#pragma once

#include <QString>

namespace rt {

// A launcher on the user's desktop, in place of the legacy shortcut (.lnk): a desktop entry
// file "<name>.desktop" that starts a program in a working folder.
struct DesktopLauncher
{
    QString name;            // file name without extension, and the caption shown
    QString program;         // full path of the program it starts
    QString workingFolder;
};

// The user's desktop folder (~/Desktop unless the desktop names another).
QString desktopFolder();

// Writes the launcher into the desktop folder (created when missing), replacing one of the same
// name; readable and runnable by the owner only. Answers whether it was written; `error` tells
// why not, in Spanish.
bool createDesktopLauncher(const DesktopLauncher &launcher, QString *error = nullptr);

// The text of the launcher file: every value escaped so that no character of a path changes
// what the entry runs.
QString desktopEntryText(const DesktopLauncher &launcher);

} // namespace rt
