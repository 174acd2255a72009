#pragma once

#include <QStringList>

// The database errors a save meets while it writes, held back until its ROLLBACK has released
// the rows it locked: another user would wait on them while the "SQL" box is open. Outside a
// save each error is shown at once.
class HeldDbErrors
{
public:
    // Holds the errors from here to the end of the scope, then shows any still held.
    class Hold
    {
    public:
        explicit Hold(HeldDbErrors &errors) : m_errors(errors) { m_errors.m_holding = true; }
        ~Hold()
        {
            m_errors.showHeld();
            m_errors.m_holding = false;
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        HeldDbErrors &m_errors;
    };

    // Whether the failed save tells the clerk about this error itself, in its own one box, so
    // that a grid shows nothing of its own: another user changed the record, or held its row
    // past the lock wait.
    static bool toldByFailedSave(const QString &sqlerrtext);

    // A grid's dberror: holds or shows the text through f_captura_errorabm; answers 1, so the
    // grid shows nothing of its own. A refusal because another user changed the record is no
    // server's error: it is kept for the failed save to explain (takeEditConflict).
    long report(const QString &sqlerrtext);
    // Shows the held errors, in the order they came; call it after the ROLLBACK.
    void showHeld();
    // Whether another user's change refused the save since the last call.
    bool takeEditConflict();
    // Whether a held error is the lock wait running out (another user held a row the save
    // writes); those errors are dropped from the held ones, for the failed save to tell alone.
    bool takeLockWaitRanOut();

private:
    bool m_holding = false;
    bool m_editConflict = false;
    QStringList m_held;
};
