#pragma once

#include <QString>

#include "runtime/sql/hostvariables.h"

namespace rt {
class Transaction;
}

// One record's deletion as a browse runs it: one statement (a record with rows of its own in other
// tables deletes them in the statement's WITH clause, so that a failure undoes them all and nothing
// else) and its bound values. The table and column names are the program's own, never typed text.
//
// A record with rows of its own first locks its row (`lock`), in the same step: a save that adds
// rows under the record holds that row until its COMMIT, so the statement, which reads the
// database only after the lock was granted, deletes the rows that save added too; a save that
// comes second waits and then finds the record gone. (The statement alone cannot: its WITH
// clause reads the rows as they were when it began, before any wait.)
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
    // A query locking the record's row (SELECT ... FOR UPDATE, the same bound values), run
    // before the statement; none for a record without rows of its own. Finding no row is the
    // record already gone, which `noRow` judges as it judges a statement that removed nothing.
    QString lock = {};
    // A query run under the lock, the same bound values: a row found means the record has rows
    // the browse's question did not speak of (another user added them after it was asked);
    // nothing is deleted and the browse asks again. None: nothing to ask about.
    QString unasked = {};
};

// How a browse's delete of one record ended.
enum class DeleteOutcome {
    Deleted,   // the statement ran and its COMMIT succeeded
    NotFound,  // no row had that key any more: nothing was committed
    Changed,   // the record gained rows the question did not cover (`unasked`): nothing was committed
    Failed,    // the statement or its COMMIT failed; error and sqlstate hold the database's word
};

struct DeleteResult
{
    DeleteOutcome outcome = DeleteOutcome::Failed;
    QString error;
    QString sqlstate;
};

// Runs the deletion (its lock, its check, its statement) on the transaction and commits it. A lock
// not granted within the session's lock wait fails with the runtime's text for data another user
// holds. A deletion that fails or removes nothing undoes its step (rt::Transaction::undoStep): nothing of it stays open or locked, and another
// window's pending work on the shared transaction stays as it was; nothing is committed then.
DeleteResult runDeletion(rt::Transaction &tx, const RecordDeletion &deletion);
