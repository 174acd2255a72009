#include "migration/migration_messages.h"

#include "migration/back_office.h"
#include "runtime/window/dialogs.h"

void showSqlError(const QString &text)
{
    rt::messageBox(BackOffice::errorTitle, text);
}

void showOutcome(const QString &text)
{
    rt::messageBox(QString(), text);
}

QString failureSummary(const QString &what, int sent, int total, const QString &firstFailure)
{
    return QStringLiteral("Se enviaron %1 de %2 %3; fallaron %4.\nPrimer error: %5")
        .arg(sent)
        .arg(total)
        .arg(what)
        .arg(total - sent)
        .arg(firstFailure);
}
