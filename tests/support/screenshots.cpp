/*
 * Saves pictures of windows into the folder the environment names, and does nothing but return
 * false when none is named. A single window is painted into a picture by Qt itself; a window with
 * its popup is copied from the screen, because the two are separate windows.
 */
#include "support/screenshots.h"
#include "support/cut_texts.h"

#include "runtime/datagrid/datagrid.h"

#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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
    // a picture for the docs shows every caption whole
    QStringList cut = cutTexts(window);
    // Grids are asked separately for their cut texts, each reported after its grid's name; those
    // hidden within the window are left out, as the picture does not show them.
    for (const rt::DataGrid *grid : window->findChildren<rt::DataGrid *>())
        if (grid->isVisibleTo(window))
            for (const QString &text : cutLayoutTexts(grid))
                cut << grid->objectName() + QLatin1Char('.') + text;
    // ADD_FAILURE does not stop the function, so the picture is still saved and shows what was
    // cut.
    if (!cut.isEmpty())
        ADD_FAILURE() << qPrintable(fileName) << ": " << qPrintable(cut.join(QStringLiteral("; ")));
    QDir().mkpath(folder);
    return window->grab().save(QDir(folder).filePath(fileName));
}

bool saveScreenshotWithPopup(QWidget *window, QWidget *popup, const QString &fileName)
{
    const QString folder = screenshotFolder();
    if (!window || !popup || folder.isEmpty())
        return false;
    QTest::qWait(150);
    // The smallest rectangle around both frames; whatever else lies on the screen inside it is in
    // the picture too.
    const QRect area = window->frameGeometry().united(popup->frameGeometry());
    QDir().mkpath(folder);
    return window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(QDir(folder).filePath(fileName));
}

} // namespace intl::test
