#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace rt {

// The picture control: shows an image file named by bare file name, looked up in the current
// directory (the application folder at start), whatever its extension says. Shown at the
// image's own size, like the legacy control with OriginalSize set; a file that is missing or
// not an image shows nothing and keeps the control's size.
class Picture : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString picturename READ pictureName WRITE setPictureName)
public:
    explicit Picture(QWidget *parent = nullptr);

    QString pictureName() const { return m_pictureName; }
    void setPictureName(const QString &fileName);
    // Whether the file named was read as an image.
    bool hasImage() const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_pictureName;
};

// The image of a file named by bare file name, read by its content (the legacy pictures carry
// extensions such as .dll); a null pixmap when it is missing or unreadable.
QPixmap loadPicture(const QString &fileName);

} // namespace rt
