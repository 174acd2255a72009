#pragma once

#include <memory>

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMenu;
class u_base_datagrid;

// The right-click menu of the base grid. Its item m_popup holds the six commands (and a
// separator); each command hands its own item name to the registered grid's of_process_popup,
// which carries it out. The grid creates one menu per right click and destroys it afterwards.
class m_gridpopup : public QObject
{
    Q_OBJECT

public:
    m_gridpopup();
    ~m_gridpopup() override;

    // The grid that opened the menu and receives its commands; not owned.
    QPointer<u_base_datagrid> idw_popup;

    void mf_register(u_base_datagrid *adw_popup);

    // The item whose sub-items pop up.
    QMenu *m_popup() const { return m_menu.get(); }
    // Shows m_popup's sub-items at a global position and returns when the menu has closed; the
    // chosen command has run by then.
    void PopMenu(const QPoint &globalPosition);

private:
    void addCommand(const QString &name, const QString &text);

    std::unique_ptr<QMenu> m_menu;
};
