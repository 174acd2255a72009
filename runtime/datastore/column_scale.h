#pragma once

#include "runtime/datastore/dataobject.h"

#include <optional>

namespace rt {

// The decimal places a "decimal(N)" column holds, as its table's numeric(p, N) does; nullopt
// for other types.
std::optional<int> columnScale(const ColumnDef &column);

// A number as its column will store it: a decimal in a "decimal(N)" column, N > 0, rounded to
// its places as the server rounds a numeric (half away from zero). Anything else as it is: a
// whole-number column (codes, keys, counts) keeps a fraction, which its rules refuse.
Value asColumnStores(const ColumnDef &column, const Value &value);

} // namespace rt
