#include "basewindows/record_delete.h"

#include "runtime/sql/transaction.h"

namespace {

DeleteResult failure(const rt::Transaction &tx)
{
    return {DeleteOutcome::Failed, tx.sqlerrtext(), tx.sqlstate()};
}

} // namespace

DeleteResult runDeletion(rt::Transaction &tx, const RecordDeletion &deletion)
{
    const int code = tx.execute(deletion.statement, deletion.binds);
    if (code == rt::Transaction::failure)
        return failure(tx);
    const bool removedNothing = code == rt::Transaction::notFound || tx.sqlnrows() < 1;
    if (removedNothing && deletion.noRow == RecordDeletion::NoRow::AlreadyGone)
        return {DeleteOutcome::NotFound, {}, {}};
    if (tx.commit() != rt::Transaction::success)
        return failure(tx);
    return {DeleteOutcome::Deleted, {}, {}};
}
