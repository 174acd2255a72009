/*
 * Runs one delete on the shared transaction and reports its fate as a DeleteOutcome.
 */
#include "parties/party_delete.h"

#include "basewindows/sqlca_commands.h"
#include "runtime/sql/transaction.h"
#include "startup/f_captura_error.h"

DeleteOutcome deleteRow(const QString &statement, const rt::Binds &binds)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return DeleteOutcome::Failed;
    if (sqlca->execute(statement, binds) == rt::Transaction::failure) {
        f_captura_error(sqlca->sqlerrtext());
        return DeleteOutcome::Failed;
    }
    // The row count is read before the commit, while it still belongs to the delete; with no row
    // removed there is nothing to commit.
    if (sqlca->sqlnrows() < 1)
        return DeleteOutcome::NotOnFile;
    if (sqlca->commit() != rt::Transaction::success) {
        f_captura_error(sqlca->sqlerrtext());
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Removed;
}
