#pragma once

#include "runtime/datastore/dataobject.h"

#include <optional>

namespace rt {

// The decimal places a "decimal(N)" column holds, as its table's numeric(p, N) does; nullopt
// for other types.
std::optional<int> columnScale(const ColumnDef &column);

} // namespace rt
