#include "basewindows/record_delete.h"

#include "runtime/sql/transaction.h"

namespace {

DeleteResult failed(const rt::Transaction &tx)
{
    return {DeleteOutcome::Failed, tx.sqlerrtext(), tx.sqlstate()};
}

DeleteResult deleteAndCommit(rt::Transaction &tx, const RecordDeletion &deletion)
{
    if (!deletion.lock.isEmpty()) {
        rt::Value held;
        const int locked = tx.selectInto(deletion.lock, deletion.binds, {&held});
        if (locked == rt::Transaction::failure)
            return failed(tx);
        if (locked == rt::Transaction::notFound && deletion.noRow == RecordDeletion::NoRow::AlreadyGone)
            return {DeleteOutcome::NotFound, {}, {}};
    }
    if (!deletion.unasked.isEmpty()) {
        rt::Value found;
        const int code = tx.selectInto(deletion.unasked, deletion.binds, {&found});
        if (code == rt::Transaction::failure)
            return failed(tx);
        if (code == rt::Transaction::success)
            return {DeleteOutcome::Changed, {}, {}};
    }
    const int code = tx.execute(deletion.statement, deletion.binds);
    if (code == rt::Transaction::failure)
        return failed(tx);
    const bool removedNothing = code == rt::Transaction::notFound || tx.sqlnrows() < 1;
    if (removedNothing && deletion.noRow == RecordDeletion::NoRow::AlreadyGone)
        return {DeleteOutcome::NotFound, {}, {}};
    if (tx.commit() != rt::Transaction::success)
        return failed(tx);
    return {DeleteOutcome::Deleted, {}, {}};
}

} // namespace

DeleteResult runDeletion(rt::Transaction &tx, const RecordDeletion &deletion)
{
    // A deletion that did not commit is undone before its outcome is shown: a statement that
    // removed nothing still holds its table's lock, and no box may stay open while another user
    // waits on it.
    tx.beginStep();
    const DeleteResult result = deleteAndCommit(tx, deletion);
    tx.endStep();
    return result;
}
