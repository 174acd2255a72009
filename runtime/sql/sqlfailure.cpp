/*
 * Turns driver texts and SQLSTATEs into SqlFailure values and classifies them afterwards. A failed
 * connect brings only text, so connectFailure() searches it for known phrases; a failed statement
 * brings a state, which statementFailure() keeps while it shortens the text. The predicates at the
 * end go mainly by that state, and Transaction decides from them whether to prepare again,
 * reconnect or run the statement another way.
 */
#include "runtime/sql/sqlfailure.h"

#include <QRegularExpression>

namespace rt {

namespace {

bool mentions(const QString &text, const char *phrase)
{
    return text.contains(QLatin1String(phrase), Qt::CaseInsensitive);
}

// "ERROR:  text" (libpq puts two blanks after the label) becomes "ERROR: text".
QString singleBlankAfterLabel(QString line)
{
    static const QRegularExpression label(QStringLiteral("^([A-Z]+):\\s+"));
    return line.replace(label, QStringLiteral("\\1: "));
}

} // namespace

QString SqlFailure::errorText() const
{
    // The prefix takes 11 characters, the state 5 and CR LF 2, which makes the 18 that readers
    // drop. isLockWaitRanOut() also depends on this layout.
    return QStringLiteral("SQLSTATE = ") + state + QStringLiteral("\r\n") + message;
}

bool isLockWaitRanOut(const QString &errorText)
{
    return errorText.startsWith(QStringLiteral("SQLSTATE = 55P03"));
}

SqlFailure runtimeFailure(const QString &state, const QString &message, int dbcode)
{
    return SqlFailure{state, message, dbcode};
}

SqlFailure missingConnectData(const QStringList &items)
{
    return runtimeFailure(QStringLiteral("08001"),
                          QStringLiteral("Faltan datos de conexión: ") + items.join(QStringLiteral(", ")),
                          legacyDbCode::missingConnectData);
}

SqlFailure connectFailure(const QString &driverText)
{
    QString message = driverText.trimmed();
    message.replace(QStringLiteral("\n\t"), QStringLiteral(" "));
    message = singleBlankAfterLabel(message);
    // The call above only reaches a label at the very start; libpq can put FATAL after text about
    // the server it tried.
    message.replace(QStringLiteral("FATAL:  "), QStringLiteral("FATAL: "));

    if (mentions(message, "no password supplied"))
        return SqlFailure{QStringLiteral("28000"), message, legacyDbCode::passwordRequired};
    // Must come before the shorter "authentication failed", which this phrase contains: tested
    // later, a wrong password would get 28000 instead of 28P01.
    if (mentions(message, "password authentication failed"))
        return SqlFailure{QStringLiteral("28P01"), message, legacyDbCode::authenticationFailed};
    if (mentions(message, "authentication failed") || mentions(message, "pg_hba.conf")
        || (mentions(message, "role \"") && mentions(message, "does not exist")))
        return SqlFailure{QStringLiteral("28000"), message, legacyDbCode::authenticationFailed};
    if (mentions(message, "database \"") && mentions(message, "does not exist"))
        return SqlFailure{QStringLiteral("3D000"), message, legacyDbCode::other};
    if (mentions(message, "Data source name not found"))
        return SqlFailure{QStringLiteral("IM002"), message, legacyDbCode::other};
    if (mentions(message, "Can't open lib"))
        return SqlFailure{QStringLiteral("IM003"), message, legacyDbCode::other};
    return SqlFailure{QStringLiteral("08001"), message, legacyDbCode::other};
}

SqlFailure statementFailure(const QString &state, const QString &driverText)
{
    // A state of any other length, empty included, becomes the general HY000, which none of the
    // predicates below matches.
    const QString known = state.size() == 5 ? state : QStringLiteral("HY000");
    // the bounded lock wait of every session ran out: the user must know why, in Spanish
    if (known == QLatin1String("55P03"))
        return SqlFailure{known, kDataInUseText, legacyDbCode::other};
    return SqlFailure{known, normalizedServerMessage(driverText), legacyDbCode::other};
}

QString normalizedServerMessage(const QString &driverText)
{
    static const QRegularExpression odbcTrailer(QStringLiteral(";\\s*Error while [^\\n]*\\s*$"));
    QString text = driverText;
    text.remove(odbcTrailer);

    QStringList kept;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (kept.isEmpty() || line.startsWith(QLatin1String("DETAIL:")))
            kept.append(singleBlankAfterLabel(line));
    }
    return kept.join(QLatin1Char('\n'));
}

QString withoutSecrets(QString text, const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        if (secret.size() >= 4)
            text.replace(secret, QStringLiteral("****"));
    }
    return text;
}

SqlFailure unreadableValueFailure(const QString &column, int row, const QString &value, bool temporal)
{
    const QString what = value.isEmpty() ? QStringLiteral("un valor") : QStringLiteral("el valor '%1'").arg(value);
    // An 'infinity' in a temporal column gives 22008, a number out of range 22003.
    return runtimeFailure(temporal ? QStringLiteral("22008") : QStringLiteral("22003"),
                          QStringLiteral("La columna %1 de la fila %2 tiene %3, que el programa no puede leer exactamente")
                              .arg(column)
                              .arg(row)
                              .arg(what));
}

bool isStalePreparedStatement(const SqlFailure &failure)
{
    // 0A000 covers every unsupported feature, so the text must also name the cached plan;
    // otherwise a statement the server can never run would be tried again.
    return failure.state == QLatin1String("26000")
        || (failure.state == QLatin1String("0A000") && failure.message.contains(QLatin1String("cached plan")));
}

bool isReadOnlyRefusal(const SqlFailure &failure)
{
    return failure.state == QLatin1String("25006");
}

bool isConnectionLost(const SqlFailure &failure)
{
    // The whole 08 class counts, including the 08001 that connectFailure() falls back to. Of class
    // 57 only the three shutdown states do: a cancelled statement (57014) leaves its session
    // usable.
    return failure.state.startsWith(QLatin1String("08")) || failure.state == QLatin1String("57P01")
        || failure.state == QLatin1String("57P02") || failure.state == QLatin1String("57P03");
}

} // namespace rt
