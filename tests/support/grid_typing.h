#pragma once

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

// Empties a grid's cell as the user does: a click on the cell, what it holds selected and deleted,
// then Tab to leave it.
inline void eraseCell(WindowDriver &driver, const QString &grid, const QString &column, long row)
{
    driver.clickCell(grid, column, row);
    driver.typeInGrid(grid, QString());
    driver.pressKey(Qt::Key_Delete);
    driver.pressInGrid(grid, rt::vk::Tab);
}

} // namespace intl::test
