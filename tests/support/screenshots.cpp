#include "support/screenshots.h"

#include <QDir>
#include <QTest>
#include <QWidget>

namespace intl::test {

QString screenshotFolder()
{
    return qEnvironmentVariable("INTL_SCREENSHOT_DIR");
}

bool saveScreenshot(QWidget *window, const QString &fileName)
{
    const QString folder = screenshotFolder();
    if (!window || folder.isEmpty())
        return false;
    // the window paints its controls and lists after the events now queued
    QTest::qWait(150);
    QDir().mkpath(folder);
    return window->grab().save(QDir(folder).filePath(fileName));
}

} // namespace intl::test
