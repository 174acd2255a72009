#pragma once

#include <QApplication>
#include <QTest>

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "support/window_driver.h"

namespace rates_test {

// Typing into the rate forms' grids as the user does: a click on the cell, the text, then Tab.
inline void typeCell(intl::test::WindowDriver &driver, const QString &grid, const QString &column, long row,
                     const QString &text)
{
    driver.clickCell(grid, column, row);
    driver.typeInGrid(grid, text);
    driver.pressInGrid(grid, rt::vk::Tab);
}

// Picks the entry showing `shown` from the drop-down list of a cell.
inline void pickCell(intl::test::WindowDriver &driver, const QString &grid, const QString &column, long row,
                     const QString &shown)
{
    driver.pickInGrid(grid, column, row, shown);
}

inline QString cellText(rt::DataGrid *grid, const QString &column, long row)
{
    const rt::Value value = grid->GetItem(row, column);
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

} // namespace rates_test
