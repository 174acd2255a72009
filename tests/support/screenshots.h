#pragma once

#include <QString>

class QWidget;

namespace intl::test {

// The folder that INTL_SCREENSHOT_DIR names; empty when it is not set, and screenshot tests
// then skip. Run them under Xvfb, for example:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_X --gtest_filter='*Screenshots*'
QString screenshotFolder();

// Lets the window paint, then saves its picture as `fileName` in that folder; false when it
// could not be saved. A caption or text cut short in the window fails the test.
bool saveScreenshot(QWidget *window, const QString &fileName);

// Lets the windows paint, then saves what the screen shows of `window` and of `popup` (an open
// list or menu, which a window's own picture leaves out) as `fileName` in that folder.
bool saveScreenshotWithPopup(QWidget *window, QWidget *popup, const QString &fileName);

} // namespace intl::test
