#pragma once

#include <QString>
#include <QStringList>

namespace rt {

// Why a connect or a statement failed, in the terms the system's scripts read.
struct SqlFailure
{
    QString state;      // the five-character SQLSTATE
    QString message;    // the server's or driver's message, without driver decorations
    int dbcode = -1;    // the legacy driver code the login maps (see legacyDbCode)

    // "SQLSTATE = " + state + CR LF + message: the error functions drop its first 18 characters.
    QString errorText() const;
};

// Legacy driver codes the login window turns into its own messages.
namespace legacyDbCode {
constexpr int missingConnectData = 100;
constexpr int passwordRequired = 112;
constexpr int authenticationFailed = 210;
constexpr int other = -1;
}

// What the user is told when a session's bounded lock wait runs out: another user holds the data.
inline const QString kDataInUseText
    = QStringLiteral("Otro usuario tiene en uso estos datos. Intente de nuevo en unos momentos.");

// Whether a failure's error text (SqlFailure::errorText(), a transaction's sqlerrtext) is the
// bounded lock wait running out.
bool isLockWaitRanOut(const QString &errorText);

// A failure raised by the runtime itself (no server involved); the message is Spanish.
SqlFailure runtimeFailure(const QString &state, const QString &message, int dbcode = legacyDbCode::other);
// A connect that could not be attempted because required items are empty.
SqlFailure missingConnectData(const QStringList &items);
// A failed connect, classified from the driver's text: libpq and the ODBC driver manager give
// no SQLSTATE for it, so the state and the legacy code come from the message.
SqlFailure connectFailure(const QString &driverText);
// A failed statement with the state the driver reported.
SqlFailure statementFailure(const QString &state, const QString &driverText);

// A stored value the program cannot hold exactly (an infinite date, NaN, a number beyond its
// range): read as null or as another value it would be shown, and written back, as what it is
// not, so the whole result is refused. `value` is the stored text, empty when the driver did not
// hand it over; row counts from 1.
SqlFailure unreadableValueFailure(const QString &column, int row, const QString &value, bool temporal);

// The server's message as the ODBC driver reports it, reduced to the shape the native path
// builds: the first line ("ERROR: ...") and its DETAIL line, without the driver's
// "Error while ..." trailer, the statement excerpt or the caret line.
QString normalizedServerMessage(const QString &driverText);

// `text` with every occurrence of each secret replaced, so no password reaches a message.
// Secrets shorter than four characters are left alone: replacing them would garble the text.
QString withoutSecrets(QString text, const QStringList &secrets);

// A statement prepared before its tables changed, or a prepared statement the session lost: it
// runs again once prepared anew.
bool isStalePreparedStatement(const SqlFailure &failure);

// The server refused a write in a read-only transaction.
bool isReadOnlyRefusal(const SqlFailure &failure);

// The session is gone: the server restarted, an administrator ended it, or it stopped answering.
bool isConnectionLost(const SqlFailure &failure);

} // namespace rt
