/*
 * Defines the application's shared variables and paints windows from them. skinBlock reads
 * applyskin, vg_folder and skinbackcolor at the moment it is called, so they must be set before a
 * window opens, and changing them later does not repaint it. addSkinControl only places an empty
 * frame and has no part in the painting.
 */
#include "globals/globals.h"

#include <QFrame>

#include <QFile>
#include <QWidget>

#include "runtime/value/builtins.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"

namespace globals {

uo_transaction *sqlca = nullptr;
uo_transaction *ravo_trans = nullptr;
std::int32_t suc = 0;
QString sucursal;
QString loginid;
QString vg_folder;
QString vg_vers;
QString vg_producto;
QString vg_build;
QString llave;
n_dwautowidth *in_dwaw = nullptr;
bool sincronizar = false;
QString skinbackcolor;
bool applyskin = false;
QString usuario_tipo;
rt::ErrorRecord error;

void skinBlock(QWidget *window)
{
    if (!window)
        return;
    if (applyskin) {
        // The skin is a style sheet of our own; a missing file leaves the window as it is, like
        // the skin component did.
        QFile skin(vg_folder + QStringLiteral("nat-standart.skn"));
        if (skin.open(QIODevice::ReadOnly | QIODevice::Text))
            window->setStyleSheet(QString::fromUtf8(skin.readAll()));
        // Leaves even when the file did not open: skinbackcolor is used only with the skin off.
        return;
    }
    rt::setBackColor(window, rt::Long(rt::Value(skinbackcolor)).toLong());
}

QFrame *addSkinControl(QWidget *window, const QRect &units)
{
    // The window is the frame's Qt parent and deletes it; the caller must not.
    auto *control = new QFrame(window);
    control->setObjectName(QStringLiteral("ole_skin"));
    control->setFrameStyle(QFrame::NoFrame);
    control->setFocusPolicy(Qt::NoFocus);
    control->setAttribute(Qt::WA_TransparentForMouseEvents);
    rt::setUnitGeometry(control, units);
    return control;
}

} // namespace globals
