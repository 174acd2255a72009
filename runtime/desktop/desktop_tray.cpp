// The notification area, through QSystemTrayIcon.
#include "runtime/desktop/desktop.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <utility>

namespace rt {

namespace {

using TrayKey = std::pair<const QWidget *, int>;

// The icons shown, by owner and id. Each icon is a child of its owner, so it goes when the
// owner goes; the entry left behind is dropped on the next look-up.
QHash<TrayKey, QPointer<QSystemTrayIcon>> &trayIcons()
{
    static QHash<TrayKey, QPointer<QSystemTrayIcon>> icons;
    return icons;
}

QSystemTrayIcon *findIcon(const QWidget *owner, int id)
{
    // A reference, so that the erase below changes the shared table and not a copy.
    auto &icons = trayIcons();
    const auto it = icons.find(TrayKey(owner, id));
    if (it == icons.end())
        return nullptr;
    // The pointer turns null once the icon is destroyed with its owner. Dropping the entry also
    // lets a new widget that happens to get the same address use the id.
    if (it->isNull()) {
        icons.erase(it);
        return nullptr;
    }
    return it->data();
}

QSystemTrayIcon::MessageIcon qtMessageIcon(TrayMessageIcon icon)
{
    switch (icon) {
    case TrayMessageIcon::None:
        return QSystemTrayIcon::NoIcon;
    case TrayMessageIcon::Information:
        return QSystemTrayIcon::Information;
    case TrayMessageIcon::Warning:
        return QSystemTrayIcon::Warning;
    case TrayMessageIcon::Critical:
        return QSystemTrayIcon::Critical;
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return QSystemTrayIcon::NoIcon;
}

} // namespace

bool trayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool trayShowsMessages()
{
    return trayAvailable() && QSystemTrayIcon::supportsMessages();
}

bool trayAddIcon(QWidget *owner, int id, const QIcon &icon, const QString &tip)
{
    // The look-up runs last and clears a dead entry, so only a living icon under this owner and id
    // blocks the add. A null owner is refused, so no key in the table has one.
    if (!owner || !trayAvailable() || findIcon(owner, id))
        return false;
    auto *trayIcon = new QSystemTrayIcon(icon, owner);
    trayIcon->setToolTip(tip);
    trayIcon->show();
    trayIcons().insert(TrayKey(owner, id), trayIcon);
    return true;
}

bool traySetIcon(QWidget *owner, int id, const QIcon &icon)
{
    QSystemTrayIcon *trayIcon = findIcon(owner, id);
    if (!trayIcon)
        return false;
    trayIcon->setIcon(icon);
    return true;
}

bool traySetTip(QWidget *owner, int id, const QString &tip)
{
    QSystemTrayIcon *trayIcon = findIcon(owner, id);
    if (!trayIcon)
        return false;
    trayIcon->setToolTip(tip);
    return true;
}

bool trayShowMessage(QWidget *owner, int id, const QString &title, const QString &text,
                     TrayMessageIcon icon, int timeoutMs)
{
    QSystemTrayIcon *trayIcon = findIcon(owner, id);
    // The icon may exist while the desktop shows no balloons, so both are checked; true means the
    // message was handed over, not that it was seen.
    if (!trayIcon || !trayShowsMessages())
        return false;
    trayIcon->showMessage(title, text, qtMessageIcon(icon), timeoutMs);
    return true;
}

bool trayRemoveIcon(QWidget *owner, int id)
{
    QSystemTrayIcon *trayIcon = findIcon(owner, id);
    if (!trayIcon)
        return false;
    // The entry goes first, so the same owner and id can be added again at once, while the old
    // object still waits for deletion.
    trayIcons().remove(TrayKey(owner, id));
    trayIcon->hide();
    // Deferred to the event loop, so a call made from one of the icon's own signals doesn't
    // destroy it while it is still emitting.
    trayIcon->deleteLater();
    return true;
}

bool trayHasIcon(const QWidget *owner, int id)
{
    return findIcon(owner, id) != nullptr;
}

} // namespace rt
