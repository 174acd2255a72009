#include "basewindows/record_delete.h"

#include "runtime/sql/transaction.h"

namespace {

DeleteResult deleteAndCommit(rt::Transaction &tx, const RecordDeletion &deletion)
{
    const int code = tx.execute(deletion.statement, deletion.binds);
    if (code == rt::Transaction::failure)
        return {DeleteOutcome::Failed, tx.sqlerrtext(), tx.sqlstate()};
    const bool removedNothing = code == rt::Transaction::notFound || tx.sqlnrows() < 1;
    if (removedNothing && deletion.noRow == RecordDeletion::NoRow::AlreadyGone)
        return {DeleteOutcome::NotFound, {}, {}};
    if (tx.commit() != rt::Transaction::success)
        return {DeleteOutcome::Failed, tx.sqlerrtext(), tx.sqlstate()};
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
