#pragma once

namespace rt {
class Transaction;
}

// Whether the main database `tx` is connected to has every schema step this program was built
// with (db/main/upgrades), as public.esquema_pasos records them. A database made before the steps
// has no such record and none of them; a record the login cannot read counts as none too: the
// program never works on a schema older than its own.
bool hasEverySchemaStep(rt::Transaction &tx);
