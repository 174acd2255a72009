#pragma once

#include <QString>

#include "runtime/sql/hostvariables.h"

namespace rt {
class Transaction;
}

// One record's deletion as a browse runs it: one statement (a record with rows of its own in other
// tables deletes them in the statement's WITH clause, so that a failure undoes them all and nothing
// else) and its bound values. The table and column names are the program's own, never typed text.
struct RecordDeletion
{
    // What a statement that removes no row means.
    enum class NoRow {
        AlreadyGone,  // someone removed the record meanwhile: nothing is committed
        StillDone,    // the record had no row of this kind (a country listed without cities): COMMIT
    };

    QString statement;
    rt::Binds binds;
    NoRow noRow = NoRow::AlreadyGone;
};

// How a browse's delete of one record ended.
enum class DeleteOutcome {
    Deleted,   // the statement ran and its COMMIT succeeded
    NotFound,  // no row had that key any more: nothing was committed
    Failed,    // the statement or its COMMIT failed; error and sqlstate hold the database's word
};

struct DeleteResult
{
    DeleteOutcome outcome = DeleteOutcome::Failed;
    QString error;
    QString sqlstate;
};

// Runs the deletion on the transaction and commits it. A deletion that fails or removes nothing
// undoes its step (rt::Transaction::undoStep): nothing of it stays open or locked, and another
// window's pending work on the shared transaction stays as it was; nothing is committed then.
DeleteResult runDeletion(rt::Transaction &tx, const RecordDeletion &deletion);
