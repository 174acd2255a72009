#include "basewindows/sqlca_commands.h"

#include "globals/globals.h"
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
