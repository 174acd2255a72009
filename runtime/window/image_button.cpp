/*
 * Draws one of two pictures, depending on whether the pointer is inside. The setters load the
 * files at once, so painting reads no file; the enter and leave handlers flip m_over and ask for a
 * repaint, which then picks the pixmap. A left-button release inside the widget emits clicked.
 */
#include "runtime/window/image_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "runtime/window/picture.h"

namespace rt {

ImageButton::ImageButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void ImageButton::setPictureurl(const QString &fileName)
{
    m_pictureurl = fileName;
    m_normal = loadPicture(fileName);
    update();
}

void ImageButton::setPictureoverurl(const QString &fileName)
{
    m_pictureoverurl = fileName;
    m_overPixmap = loadPicture(fileName);
    update();
}

void ImageButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_over = true;
    update();
    emit mouseenter();
}

void ImageButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_over = false;
    update();
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    const QPixmap &shown = m_over ? m_overPixmap : m_normal;
    if (shown.isNull())
        return;
    // the picture at its own size, centred; a larger one is scaled down to fit
    QPainter painter(this);
    // boundedTo gives back the same size only when both width and height fit. A 200x100 picture in
    // a 100x100 button becomes 100x50, drawn from y 25.
    const QSize size = shown.size().boundedTo(this->size()) == shown.size()
                           ? shown.size()
                           : shown.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, shown);
}

} // namespace rt
