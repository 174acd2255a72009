/*
 * Builds and shows the texts of the migration presses. The box helpers display a finished string
 * and the builders just return one, so a caller can join a summary and a left-out list into a
 * single box.
 */
#include "migration/migration_messages.h"

#include "migration/back_office.h"
#include "runtime/window/dialogs.h"

#include <cstdint>
#include <limits>

void showSqlError(const QString &text)
{
    rt::messageBox(BackOffice::errorTitle, text);
}

void showOutcome(const QString &text)
{
    rt::messageBox(QString(), text);
}

QString sentSummary(const QString &what, int sent, int total, const FailureCount &failures)
{
    const QString count = QStringLiteral("Se enviaron %1 de %2 %3").arg(sent).arg(total).arg(what);
    if (failures.count() == 0)
        return count + QLatin1Char('.');
    // The driver's message goes in last, because an arg() after it would also replace any %1 or %2
    // the message itself contains.
    return count + QStringLiteral("; fallaron %1.\nPrimer error: %2").arg(failures.count()).arg(failures.first());
}

QString leftOutText(const QString &one, const QString &many, const QStringList &numbers)
{
    const QString which
        = numbers.size() == 1 ? QStringLiteral("No se envió ") + one : QStringLiteral("No se enviaron ") + many;
    // The four texts are placed in one pass, so a percent sign in a waybill number is not taken
    // for a marker.
    return QStringLiteral("%1 %2: su número de cliente no cabe en la base administrativa, que admite de %3 a %4.")
        .arg(which, numbers.join(QStringLiteral(", ")), QString::number(std::numeric_limits<std::int32_t>::min()),
             QString::number(std::numeric_limits<std::int32_t>::max()));
}
