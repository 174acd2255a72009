#include "runtime/datagrid/horizontal_split.h"

#include "runtime/datagrid/split_handle.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace rt {

HorizontalSplit::HorizontalSplit(QAbstractScrollArea &area) : QObject(&area), m_area(area)
{
    // left of the horizontal scroll bar: the left pane's own bar, then the grip
    m_bar = new QScrollBar(Qt::Horizontal, &area);
    m_grip = new SplitHandle(&area);
    area.addScrollBarWidget(m_bar, Qt::AlignLeft);
    area.addScrollBarWidget(m_grip, Qt::AlignLeft);
    m_bar->hide();
    m_grip->hide();
    m_bar->setSingleStep(20);
    connect(m_bar, &QScrollBar::valueChanged, this, &HorizontalSplit::leftScrolled);
    connect(m_grip, &SplitHandle::dragged, this, [this](const QPoint &global) {
        const int x = m_area.viewport()->mapFromGlobal(global).x();
        // dropped at the left edge it joins the panes; the right pane keeps some room
        setWidth(x < 10 ? 0 : std::min(x, m_area.viewport()->width() - 40));
    });
}

void HorizontalSplit::setGripShown(bool on)
{
    m_grip->setVisible(on);
    if (!on)
        setWidth(0);
}

void HorizontalSplit::setWidth(int width)
{
    m_width = std::max(0, width);
    if (m_width > 0)
        m_bar->setFixedWidth(m_width);
    m_bar->setVisible(m_width > 0);
    emit widthChanged();
}

int HorizontalSplit::leftScroll() const
{
    return m_bar->value();
}

void HorizontalSplit::setContentWidth(int width)
{
    m_bar->setRange(0, std::max(0, width - m_width));
    m_bar->setPageStep(std::max(1, m_width));
}

} // namespace rt
