#pragma once

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "support/grid_typing.h"

namespace rates_test {

using intl::test::enterCell;

inline QString cellText(rt::DataGrid *grid, const QString &column, long row)
{
    const rt::Value value = grid->GetItem(row, column);
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

} // namespace rates_test
