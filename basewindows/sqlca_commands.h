#pragma once

namespace rt {
class Transaction;
}

// The main database's transaction as the maintenance windows use it: their grids bind to it and
// their reads and saves end with COMMIT or ROLLBACK on it. A read's COMMIT is not examined; a
// save's is (commitSave). Null before the login has connected.
rt::Transaction *sqlcaTransaction();
void commitSqlca();
void rollbackSqlca();

// Ends a save with COMMIT. When the server refuses it, the save's writes are undone first (so no
// lock is held while a box is open) and then the server's reason is shown in the "SQL" box.
// True only when the COMMIT went through; the caller then says the save failed and keeps the input.
bool commitSave();
