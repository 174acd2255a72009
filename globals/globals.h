#pragma once

#include <cstdint>

#include <QString>

#include "runtime/window/system_error.h"

class QRect;
class QFrame;
class QWidget;
class uo_transaction;      // startup/uo_transaction.h
class n_dwautowidth;       // grid/n_dwautowidth.h

// The application's global variables, shared by every library. Each starts empty, 0, false or
// without an object; the application object sets them at start and the login fills the user.
// The login's password is deliberately not among them: nothing reads it after the connect.
namespace globals {

extern uo_transaction *sqlca;        // the main database's transaction
extern uo_transaction *ravo_trans;   // the back-office transaction, only when sincronizar is set

extern std::int32_t suc;             // branch number (no script sets it)
extern QString sucursal;
extern QString loginid;              // the logged-in user
extern QString vg_folder;            // application folder, ending in a separator
extern QString vg_vers;              // "Build " + vg_build
extern QString vg_producto;          // product key
extern QString vg_build;             // running build
extern QString llave;                // the settings key
extern n_dwautowidth *in_dwaw;       // the column auto-width service (no script creates it)
extern bool sincronizar;
extern QString skinbackcolor;        // back colour (decimal text of a colour long) when the skin is off
extern bool applyskin;
extern QString usuario_tipo;         // the logged-in user's type, loaded by the menu window
extern rt::ErrorRecord error;        // the latest runtime error, filled before systemerror runs

// The registry key every setting lives under.
inline const QString kSettingsKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\intl");

// The skin block every window with the skin control runs first in its open event: with the skin
// on, the style sheet "nat-standart.skn" of the application folder (when it exists); otherwise the
// back colour in skinbackcolor.
void skinBlock(QWidget *window);
// The skin control's place on a window: an empty control named ole_skin that draws nothing and
// takes neither the focus nor the mouse (windows that grow stretch it over their buttons).
// The skin itself is the window's, applied by skinBlock().
QFrame *addSkinControl(QWidget *window, const QRect &units);

} // namespace globals
