#pragma once

#include <QString>

#include "runtime/value/value.h"

namespace rt {
class Transaction;
}

// How a browse's delete of one record ended.
enum class DeleteOutcome {
    Deleted,   // the row went and the COMMIT succeeded
    NotFound,  // no row had that key any more: nothing to commit
    Failed,    // the DELETE or the COMMIT failed; error holds the database's text
};

struct DeleteResult
{
    DeleteOutcome outcome = DeleteOutcome::Failed;
    QString error;
};

// Deletes the record of `table` whose `keyColumn` equals `key`, then commits. A DELETE the
// database refuses is undone alone by the transaction's statement savepoint, so another
// window's pending work on the shared transaction stays as it was; nothing is committed then.
// The table and column names are the program's own, never typed text.
DeleteResult deleteRecord(rt::Transaction &tx, const QString &table, const QString &keyColumn, const rt::Value &key);
