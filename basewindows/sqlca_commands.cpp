#include "basewindows/sqlca_commands.h"

#include <QString>

#include "basewindows/held_db_errors.h"
#include "basewindows/maintenance_messages.h"
#include "globals/globals.h"
#include "runtime/sql/sqlfailure.h"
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

SqlcaStep::SqlcaStep() : m_sqlca(sqlcaTransaction())
{
    if (m_sqlca)
        m_sqlca->beginStep();
}

SqlcaStep::~SqlcaStep()
{
    // the same transaction only: a new login may have replaced it meanwhile
    if (m_sqlca && m_sqlca == sqlcaTransaction())
        m_sqlca->endStep();
}

void undoSqlcaStep()
{
    if (rt::Transaction *sqlca = sqlcaTransaction())
        sqlca->undoStep();
}

bool commitSave()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (sqlca && sqlca->commit() == rt::Transaction::success)
        return true;
    rollbackSave(kSaveErrorText, sqlca ? sqlca->sqlerrtext() : QString());
    return false;
}

void rollbackSave(const QString &text, const QString &dbError, HeldDbErrors *held)
{
    undoSqlcaStep();
    if (held)
        held->showHeld();
    showSaveFailure(text, dbError);
}

bool saveStoppedAtFailedLock(rt::Transaction &sqlca)
{
    if (sqlca.sqlcode() != rt::Transaction::failure)
        return false;
    rollbackSave(kSaveErrorText, sqlca.sqlerrtext());
    return true;
}

void showSaveFailure(const QString &text, const QString &dbError)
{
    // another user held what the save needed: nothing went wrong that the server's text or the
    // general error would explain better, and a try in a moment may well succeed
    if (rt::isLockWaitRanOut(dbError))
        return showSaveStoppedAtLockWait();
    if (!dbError.isEmpty())
        f_captura_errorabm(dbError);
    showSaveError(text);
}

void showSaveStoppedAtLockWait()
{
    showSaveError(rt::kDataInUseText);
}
