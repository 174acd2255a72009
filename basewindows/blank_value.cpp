#include "basewindows/blank_value.h"

#include "runtime/datagrid/datagrid.h"

bool isBlank(const rt::Value &value)
{
    return value.isNull() || value.toString().isEmpty();
}

void nullWhenBlank(rt::DataGrid &grid, long row, const QString &column)
{
    const rt::Value held = grid.GetItemString(row, column);
    if (!held.isNull() && isBlank(held))
        grid.SetItem(row, column, rt::Value::null(held.type()));
}
