#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace rt {

enum class MessageIcon { Information, StopSign, Exclamation, Question, None };
enum class MessageButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The legacy MessageBox: a modal box, answering the 1-based number of the button pressed.
// A default button outside the set falls back to the first.
int messageBox(const QString &title, const QString &text, MessageIcon icon = MessageIcon::Information,
               MessageButtons buttons = MessageButtons::OK, int defaultButton = 1);

// The Spanish captions of a button set, in the order their numbers count.
QStringList messageButtonCaptions(MessageButtons buttons);

void beep();

// The legacy save-file dialog (GetFileSaveName). `filter` is the legacy list of description and
// pattern pairs, comma-separated ("Libros (*.xls),*.xls"); `flags` bit 2 asks before replacing a file.
struct SaveFileRequest
{
    QString title;
    QString fileName;        // proposed name
    QString extension;       // added when the user types a name without one
    QString filter;
    QString initialFolder;   // the user's home folder when it does not exist here
    int flags = 0;
};

struct SaveFileResult
{
    int code = 0;        // 1 a file was chosen, 0 cancelled, -1 failed
    QString path;        // the chosen full path
    QString fileName;    // its file name alone
};

SaveFileResult getSaveFileName(const SaveFileRequest &request);

// The legacy filter list as Qt writes it: "desc (pattern);;desc2 (pattern2)", the patterns shown
// once when the description already ends with them.
QString qtFileFilter(const QString &legacyFilter);

// The system's printer set-up dialog on the printer grids print on unless told otherwise.
// 1 when the user accepted it, -1 when cancelled or not available.
int printSetup();

// The printer the set-up dialog configures.
QPrinter &defaultPrinter();

} // namespace rt
