#pragma once

#include <QString>

// The database-error message functions: a box titled "SQL" with a stop icon and an OK button,
// showing the database's error text without its first 18 characters ("SQLSTATE = " + the state
// + CR LF, the shape of a transaction's sqlerrtext).

// For browse windows.
void f_captura_error(const QString &sqlerrtext);
// For maintenance windows: also cuts the text where "No change" begins (the tail a failed grid
// update appends).
void f_captura_errorabm(const QString &sqlerrtext);

// What each function shows for a text.
QString captureErrorText(const QString &sqlerrtext);
QString captureErrorAbmText(const QString &sqlerrtext);
