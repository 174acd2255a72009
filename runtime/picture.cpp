/*
 * Loads an image file into a label that stretches it to fill itself, or sizes the label to the
 * image when original size is on.
 */
#include "runtime/picture.h"

#include <QImageReader>
#include <QPixmap>

namespace rt {

Picture::Picture(QWidget *parent) : QLabel(parent)
{
    setScaledContents(true);
}

bool Picture::setPictureName(const QString &fileName)
{
    // Kept even when reading fails.
    m_pictureName = fileName;
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        clear();
        return false;
    }
    setPixmap(QPixmap::fromImage(image));
    fitToPicture();
    return true;
}

void Picture::setOriginalSize(bool originalSize)
{
    m_originalSize = originalSize;
    fitToPicture();
}

void Picture::fitToPicture()
{
    // Switching the option off leaves the current size alone.
    if (!m_originalSize)
        return;
    const QPixmap shown = pixmap();
    if (!shown.isNull())
        resize(shown.size());
}

} // namespace rt
