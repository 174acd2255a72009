#pragma once

#include <QString>

namespace rt {
class Transaction;
}

// The main database's transaction as the maintenance windows use it: their grids bind to it and
// their reads and saves end with COMMIT or ROLLBACK on it. A read's COMMIT is not examined; a
// save's is (commitSave). Null before the login has connected.
rt::Transaction *sqlcaTransaction();
void commitSqlca();
void rollbackSqlca();

class HeldDbErrors;

// Ends a save with COMMIT, the one check of a save's COMMIT. When the server refuses it, the
// save's writes are undone first (so no lock is held while a box is open), then the server's
// reason is shown in the "SQL" box and "Error de grabacion" says the save failed. True only when
// the COMMIT went through; on false the form keeps the user's input for another try.
bool commitSave();

// Ends a save that failed before its COMMIT: ROLLBACK first, then the database errors held
// during the save (when given), the database's reason (when not empty) in the "SQL" box, and
// last "Error de grabacion" with the text.
void rollbackSave(const QString &text, const QString &dbError = {}, HeldDbErrors *held = nullptr);
