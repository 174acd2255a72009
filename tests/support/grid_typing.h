#pragma once

#include <QApplication>
#include <QTest>

#include "runtime/window/virtual_keys.h"
#include "support/window_driver.h"

namespace intl::test {

// Types into a grid's cell as the user does: a click on the cell, the text, then Tab to leave it.
inline void enterCell(WindowDriver &driver, const QString &grid, const QString &column, long row, const QString &text)
{
    driver.clickCell(grid, column, row);
    driver.typeInGrid(grid, text);
    driver.pressInGrid(grid, rt::vk::Tab);
}

// Picks the entry showing `shown` from the drop-down list of a cell.
inline void chooseCell(WindowDriver &driver, const QString &grid, const QString &column, long row, const QString &shown)
{
    driver.clickCell(grid, column, row);
    // the click on a list cell opens the list at once: close it to pick by name
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    driver.chooseInGrid(grid, shown);
}

} // namespace intl::test
