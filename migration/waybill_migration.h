#pragma once

#include "runtime/value/value.h"

namespace rt {
class Transaction;
}

// "Migrar Guias": sends the waybills received from `ini` to `fin` of customer `cod` (0: every
// customer's) as their amount lines, each line committed on its own. The count of waybills read
// is shown first. At the first line that fails the press stops, says which waybill was left
// incomplete and how many went; "guias migradas" only when every line went.
void migrarGuias(rt::Transaction &sqlca, const rt::Value &cod, const rt::Value &ini, const rt::Value &fin);
