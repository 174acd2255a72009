#pragma once

#include "runtime/value/value.h"

namespace rt {
class Transaction;
}

// "Migrar Guias": sends the waybills received from `ini` to `fin` of customer `cod` (0: every
// customer's) as their amount lines, each waybill in one transaction of its own (sendWaybill()).
// The count of waybills read is shown first. At the first waybill that fails the press stops with
// one box: how many went, that this one was not sent (the back office keeps it as it was) and
// why; "guias migradas" only when every waybill went. A waybill whose customer number the back
// office cannot hold is not sent, and the closing box names it.
void migrarGuias(rt::Transaction &sqlca, const rt::Value &cod, const rt::Value &ini, const rt::Value &fin);
