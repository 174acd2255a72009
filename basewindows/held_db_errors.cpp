/*
 * Routes each database error one of three ways: an edit conflict sets a flag, others are queued
 * during a Hold or shown at once. The take methods clear what they report.
 */
#include "basewindows/held_db_errors.h"

#include <utility>

#include "basewindows/edit_conflict.h"
#include "runtime/sql/sqlfailure.h"
#include "startup/f_captura_error.h"

bool HeldDbErrors::toldByFailedSave(const QString &sqlerrtext)
{
    return isEditConflict(sqlerrtext) || rt::isLockWaitRanOut(sqlerrtext);
}

long HeldDbErrors::report(const QString &sqlerrtext)
{
    if (isEditConflict(sqlerrtext))
        m_editConflict = true;
    else if (m_holding)
        m_held.append(sqlerrtext);
    else
        f_captura_errorabm(sqlerrtext);
    return 1;
}

void HeldDbErrors::showHeld()
{
    // The list is emptied before any box opens, so no text is shown twice.
    const QStringList held = std::exchange(m_held, {});
    for (const QString &text : held)
        f_captura_errorabm(text);
}

bool HeldDbErrors::takeEditConflict()
{
    return std::exchange(m_editConflict, false);
}

bool HeldDbErrors::takeLockWaitRanOut()
{
    return m_held.removeIf([](const QString &text) { return rt::isLockWaitRanOut(text); }) > 0;
}
