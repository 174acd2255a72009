/*
 * Runs a delete with the key as a bound parameter and turns the transaction's codes into a
 * DeleteOutcome, committing only when at least one row went.
 */
#include "rates/reference_delete.h"

#include "runtime/sql/transaction.h"

DeleteResult deleteRecord(rt::Transaction &tx, const QString &table, const QString &keyColumn, const rt::Value &key)
{
    const int code = tx.execute(QStringLiteral("delete from %1 where %2 = :clave").arg(table, keyColumn),
                                {{QStringLiteral("clave"), key}});
    if (code == rt::Transaction::failure)
        return {DeleteOutcome::Failed, tx.sqlerrtext()};
    // A statement that ran without error but touched no row also counts as not found.
    if (code == rt::Transaction::notFound || tx.sqlnrows() < 1)
        return {DeleteOutcome::NotFound, {}};
    if (tx.commit() != rt::Transaction::success)
        return {DeleteOutcome::Failed, tx.sqlerrtext()};
    return {DeleteOutcome::Deleted, {}};
}
