/*
 * Loads an image file and shows it in a label that resizes to the image and reports left-button
 * releases inside it as clicks.
 */
#include "runtime/window/picture.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>

namespace rt {

QPixmap loadPicture(const QString &fileName)
{
    if (fileName.isEmpty())
        return QPixmap();
    QImageReader reader(fileName);
    // the extension names no image format: the content decides
    reader.setDecideFormatFromContent(true);
    // A failed read gives a null image, which becomes a null pixmap.
    return QPixmap::fromImage(reader.read());
}

Picture::Picture(QWidget *parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Picture::setPictureName(const QString &fileName)
{
    m_pictureName = fileName;
    const QPixmap pixmap = loadPicture(fileName);
    setPixmap(pixmap);
    // A null pixmap measures 0x0, so resizing to it would collapse the control.
    if (!pixmap.isNull())
        resize(pixmap.size());
}

bool Picture::hasImage() const
{
    return !pixmap().isNull();
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace rt
