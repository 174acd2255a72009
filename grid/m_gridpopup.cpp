/*
 * Runs a pop-up menu whose commands act on the registered grid. The constructor fills the menu
 * through addCommand, which ties each item to of_process_popup; mf_register sets the target and
 * PopMenu shows the menu. Register before showing: without a grid a chosen command does nothing.
 */
#include "grid/m_gridpopup.h"

#include <QMenu>

#include "grid/u_base_datagrid.h"
#include "runtime/window/event_dispatch.h"

m_gridpopup::m_gridpopup() : m_menu(std::make_unique<QMenu>(QStringLiteral("Popup")))
{
    m_menu->setObjectName(QStringLiteral("m_popup"));
    addCommand(QStringLiteral("m_filterbyselection"), QStringLiteral("Filtrar por la Seleccion"));
    addCommand(QStringLiteral("m_filterexcludingselection"), QStringLiteral("Filtrar Excluyendo la Seleccion"));
    addCommand(QStringLiteral("m_removefilter"), QStringLiteral("Remover el Filtro"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("m_-2"));
    addCommand(QStringLiteral("m_sortascending"), QStringLiteral("Ordena Ascendente"));
    addCommand(QStringLiteral("m_sortdescending"), QStringLiteral("Ordena Descendiente"));
    addCommand(QStringLiteral("m_m_specifysort"), QStringLiteral("Especifica Orden"));
}

m_gridpopup::~m_gridpopup() = default;

void m_gridpopup::addCommand(const QString &name, const QString &text)
{
    QAction *item = m_menu->addAction(text);
    item->setObjectName(name);
    // The name is captured by value because it must outlive addCommand. idw_popup is read at the
    // click, so a grid registered after construction is found and one destroyed meanwhile reads as
    // null.
    rt::connectEvent(item, &QAction::triggered, this, QStringLiteral("clicked"), [this, name] {
        if (idw_popup)
            idw_popup->of_process_popup(name);
    });
}

void m_gridpopup::mf_register(u_base_datagrid *adw_popup)
{
    idw_popup = adw_popup;
}

void m_gridpopup::PopMenu(const QPoint &globalPosition)
{
    const rt::ModalLoopScope modal;
    m_menu->exec(globalPosition);
}
