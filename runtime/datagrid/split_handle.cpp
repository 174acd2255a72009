/*
 * Draws a narrow grip in the style's own splitter look and reports left-button drags, leaving the
 * split itself to the receiver of the signal.
 */
#include "runtime/datagrid/split_handle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace rt {

SplitHandle::SplitHandle(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setFixedWidth(sizeHint().width());
}

QSize SplitHandle::sizeHint() const
{
    return QSize(6, 16);
}

void SplitHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

void SplitHandle::mouseMoveEvent(QMouseEvent *event)
{
    // For a move, button() is NoButton; the buttons held down are in buttons().
    if (event->buttons() & Qt::LeftButton)
        emit dragged(event->globalPosition().toPoint());
}

} // namespace rt
