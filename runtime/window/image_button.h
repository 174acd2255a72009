#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace rt {

// The image button of the login window: a picture that changes while the pointer is over it,
// with a pointer-enters event and a click. Its members are set by name, as the legacy control's
// were ("pictureurl", "pictureoverurl"); the files are named as picture controls name them.
class ImageButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pictureurl READ pictureurl WRITE setPictureurl)
    Q_PROPERTY(QString pictureoverurl READ pictureoverurl WRITE setPictureoverurl)
public:
    explicit ImageButton(QWidget *parent = nullptr);

    QString pictureurl() const { return m_pictureurl; }
    void setPictureurl(const QString &fileName);
    QString pictureoverurl() const { return m_pictureoverurl; }
    void setPictureoverurl(const QString &fileName);

    bool isPointerOver() const { return m_over; }
    // The file whose picture shows now.
    QString shownPicture() const { return m_over ? m_pictureoverurl : m_pictureurl; }

signals:
    void mouseenter();
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_pictureurl;
    QString m_pictureoverurl;
    QPixmap m_normal;
    QPixmap m_overPixmap;
    bool m_over = false;
};

} // namespace rt
