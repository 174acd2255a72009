#pragma once

#include "support/row_triggers.h"

#include <QList>
#include <QString>

namespace intl::test {

// A way the back office fails while a waybill's lines are sent, and what the user is told of
// the waybill.
struct WaybillSendFailure
{
    const char *why;
    RowFailure failure;
    QString says;
};

// Every way, for waybill `guia`: a line refused, the session ended at a line, or in the commit.
inline QList<WaybillSendFailure> waybillSendFailures(const QString &guia)
{
    const QString notSent = QStringLiteral("La guia %1 no se envió; la base administrativa la conserva como estaba.").arg(guia);
    return {
        {"line refused", RowFailure::Refused, notSent},
        {"session ended at a line", RowFailure::SessionEnded, notSent},
        {"session ended in the commit", RowFailure::SessionEndedAtCommit,
         QStringLiteral("No se pudo confirmar el envío de la guia %1: se perdió la conexión al grabarla. La base "
                        "administrativa la tiene completa, como se envió o como estaba antes.")
             .arg(guia)},
    };
}

} // namespace intl::test
