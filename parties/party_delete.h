#pragma once

#include <QString>

#include "runtime/sql/hostvariables.h"

// What became of a browse's delete of one row.
enum class DeleteOutcome {
    Removed,    // the row was deleted and the deletion committed
    NotOnFile,  // nothing to delete: someone removed the row meanwhile; nothing committed
    Failed,     // the database refused the delete or its commit; already shown to the user
};

// Runs one DELETE on sqlca and commits it. A refused statement is undone alone by its savepoint,
// so work that another window has pending on the shared transaction stays; the database's text
// is shown through f_captura_error. Only a committed delete that removed a row counts as Removed.
DeleteOutcome deleteRow(const QString &statement, const rt::Binds &binds);
