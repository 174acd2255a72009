#pragma once

#include <QString>

namespace rt {
class Transaction;
}

// The main database's transaction as the maintenance windows use it: their grids bind to it and
// their reads and saves end with COMMIT or ROLLBACK on it. A read's COMMIT is not examined; a
// save's is (commitSave). Null before the login has connected.
rt::Transaction *sqlcaTransaction();
void commitSqlca();
void rollbackSqlca();

// A window's step on sqlca, as long as the click that runs it (Aceptar, Eliminar, Cerrar,
// Borrar...): a step that succeeds ends with its COMMIT, so whatever it leaves open at its end
// belongs to a step that failed and is undone then, releasing its locks even on a path that
// forgot to. Work another window had pending when it began stays (see rt::Transaction's steps).
class SqlcaStep
{
public:
    SqlcaStep();
    ~SqlcaStep();
    SqlcaStep(const SqlcaStep &) = delete;
    SqlcaStep &operator=(const SqlcaStep &) = delete;

private:
    rt::Transaction *m_sqlca;
};

// Undoes what the current step did on sqlca (with no step, ROLLBACK): the step's locks go, and
// another window's pending work stays.
void undoSqlcaStep();

// The rule of a save that takes a lock it relies on (a row's FOR UPDATE or FOR KEY SHARE, a
// table or advisory lock), or reads under one: when that statement failed (another user held
// the data past the lock wait, or the read itself failed) the save goes no further, never on as
// if nothing were there. True after stopping it: its step undone (another window's pending work
// stays) and the clerk told why (rollbackSave); false when the statement went through, a row
// found or not. The form keeps what was typed.
bool saveStoppedAtFailedLock(rt::Transaction &sqlca);

class HeldDbErrors;

// Ends a save with COMMIT, the one check of a save's COMMIT. When the server refuses it, the
// save's writes are undone first (so no lock is held while a box is open), then the server's
// reason is shown in the "SQL" box and "Error de grabacion" says the save failed. True only when
// the COMMIT went through; on false the form keeps the user's input for another try.
bool commitSave();

// Ends a save that failed before its COMMIT: its step undone first, then the database errors held
// during the save (when given), the database's reason (when not empty) in the "SQL" box, and
// last "Error de grabacion" with the text.
void rollbackSave(const QString &text, const QString &dbError = {}, HeldDbErrors *held = nullptr);
// The boxes of a failed save, once it is undone: the database's reason (when not empty) in the
// "SQL" box, then "Error de grabacion" with the text. A save stopped because another user held
// the data past the lock wait gets one box instead, "Error de grabacion" saying so
// (rt::kDataInUseText).
void showSaveFailure(const QString &text, const QString &dbError = {});
// The one box of a save stopped because another user held the data past the lock wait:
// "Error de grabacion" saying so (rt::kDataInUseText), no "SQL" box before it.
void showSaveStoppedAtLockWait();
