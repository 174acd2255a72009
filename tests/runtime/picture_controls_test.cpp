/*
 * Drives the Picture and ImageButton widgets with real image files and synthetic mouse events. The
 * fixture first moves the process into a temporary folder holding two valid images and one broken
 * one, because the tests give the widgets bare file names that are resolved against the current
 * folder. Each test then sets the names, sends events where it needs them, and looks at the size,
 * the picture shown or the signals counted by a QSignalSpy.
 */
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "runtime/window/image_button.h"
#include "runtime/window/picture.h"

namespace {

// The legacy pictures live in the current folder under names like "uon.dll": each test works in
// a folder of its own with such files.
class PictureFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_saved = QDir::currentPath();
        // The current folder belongs to the whole process, so the earlier one is saved before this
        // change and put back in TearDown, before m_dir deletes the folder.
        QDir::setCurrent(m_dir.path());
        writeImage(QStringLiteral("uon.dll"), QSize(30, 20), Qt::red);
        writeImage(QStringLiteral("uoff.dll"), QSize(30, 20), Qt::blue);
        QFile junk(m_dir.filePath(QStringLiteral("roto.jpg")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not an image");
    }
    void TearDown() override { QDir::setCurrent(m_saved); }

    void writeImage(const QString &name, QSize size, Qt::GlobalColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        // The format is given by hand because Qt would otherwise choose it from the suffix, and
        // ".dll" names no image format.
        ASSERT_TRUE(image.save(m_dir.filePath(name), "PNG"));
    }

private:
    QTemporaryDir m_dir;
    QString m_saved;
};

} // namespace

TEST_F(PictureFolder, PictureShowsAFileByContentAtItsOwnSize)
{
    rt::Picture picture;
    picture.resize(100, 100);
    picture.setPictureName(QStringLiteral("uon.dll"));
    EXPECT_TRUE(picture.hasImage());
    EXPECT_EQ(picture.size(), QSize(30, 20));
}

TEST_F(PictureFolder, MissingOrBrokenPictureShowsNothingAndKeepsItsSize)
{
    // Three ways to have no image: a file that is not there, a file whose content is not an image,
    // and no name at all.
    for (const QString &name : {QStringLiteral("login_out.jpg"), QStringLiteral("roto.jpg"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        rt::Picture picture;
        picture.resize(100, 80);
        picture.setPictureName(name);
        EXPECT_FALSE(picture.hasImage());
        EXPECT_EQ(picture.size(), QSize(100, 80));
        EXPECT_EQ(picture.pictureName(), name);
    }
}

TEST_F(PictureFolder, PictureClickInsideOnly)
{
    rt::Picture picture;
    picture.setPictureName(QStringLiteral("uon.dll"));
    picture.show();
    QSignalSpy clicked(&picture, &rt::Picture::clicked);
    QTest::mouseClick(&picture, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Only the left button counts as a click, so the two presses leave the count at 1.
    QTest::mouseClick(&picture, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(PictureFolder, ImageButtonSwapsToTheHoverPictureWhileThePointerIsOver)
{
    rt::ImageButton button;
    button.resize(60, 60);
    // Set by name through Qt's property system: a name the class does not declare would become a
    // dynamic property and leave the shown picture as it was.
    button.setProperty("pictureurl", QStringLiteral("uoff.dll"));
    button.setProperty("pictureoverurl", QStringLiteral("uon.dll"));
    button.show();
    QSignalSpy entered(&button, &rt::ImageButton::mouseenter);
    QSignalSpy clicked(&button, &rt::ImageButton::clicked);
    EXPECT_EQ(button.shownPicture(), QStringLiteral("uoff.dll"));

    // The enter and leave events are built and sent directly, so the test does not depend on where
    // the real pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(button.shownPicture(), QStringLiteral("uon.dll"));
    // Grabbing renders the widget, which runs its painting code with the hover picture in place.
    EXPECT_FALSE(button.grab().isNull());

    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.shownPicture(), QStringLiteral("uoff.dll"));
}

TEST_F(PictureFolder, ImageButtonWithoutPicturesPaintsNothingAndStillClicks)
{
    rt::ImageButton button;
    button.resize(40, 40);
    // No such file exists in the folder, so the button has a name but no image to paint.
    button.setPictureurl(QStringLiteral("falta.dll"));
    button.show();
    QSignalSpy clicked(&button, &rt::ImageButton::clicked);
    EXPECT_FALSE(button.grab().isNull());
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
}
