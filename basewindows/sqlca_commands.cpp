#include "basewindows/sqlca_commands.h"

#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/uo_transaction.h"

rt::Transaction *sqlcaTransaction()
{
    return globals::sqlca;
}

void commitSqlca()
{
    if (rt::Transaction *sqlca = sqlcaTransaction())
        sqlca->commit();
}

void rollbackSqlca()
{
    if (rt::Transaction *sqlca = sqlcaTransaction())
        sqlca->rollback();
}

bool commitSave()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    if (sqlca->commit() == rt::Transaction::success)
        return true;
    const QString reason = sqlca->sqlerrtext();
    sqlca->rollback();
    f_captura_errorabm(reason);
    return false;
}
