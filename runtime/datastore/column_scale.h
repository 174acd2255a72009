#pragma once

#include "runtime/datastore/dataobject.h"

#include <optional>

namespace rt {

// The decimal places a "decimal(N)" column holds, as its table's numeric(p, N) does; nullopt
// for other types.
std::optional<int> columnScale(const ColumnDef &column);

// The most whole digits that every number of so many digits its table's column holds has, from
// the type the column declares (ColumnDef::dbType): p - s of a numeric(p, s), 4 of a smallint, 9 of
// an integer, 18 of a bigint; nullopt when it declares none of them.
std::optional<int> columnWholeDigits(const ColumnDef &column);

// Whether the number, as its column stores it, has more whole digits than the column holds: the
// server would refuse it with an overflow.
bool exceedsColumnDigits(const ColumnDef &column, const Value &value);

// A number as its column will store it: a decimal in a "decimal(N)" column, N > 0, rounded to
// its places as the server rounds a numeric (half away from zero). Anything else as it is: a
// whole-number column (codes, keys, counts) keeps a fraction, which its rules refuse.
Value asColumnStores(const ColumnDef &column, const Value &value);

} // namespace rt
