#pragma once

#include <QLabel>
#include <QString>

namespace rt {

// The picture control: shows a picture file given by name, relative names being looked up in
// the current directory (the application folder). The file's content decides its format, since
// the system names pictures with any extension. With the original size on, the control takes the
// picture's own size wherever its description placed it.
class Picture : public QLabel
{
    Q_OBJECT
public:
    explicit Picture(QWidget *parent = nullptr);

    // Shows the picture; answers false, and shows nothing, when the file cannot be read.
    bool setPictureName(const QString &fileName);
    QString pictureName() const { return m_pictureName; }

    void setOriginalSize(bool originalSize);
    bool originalSize() const { return m_originalSize; }

private:
    void fitToPicture();

    QString m_pictureName;
    bool m_originalSize = false;
};

} // namespace rt
