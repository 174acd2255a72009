#include "migration/waybill_send.h"

WaybillSendOutcome sendWaybill(BackOffice &office, GuiaRavo head, const QList<WaybillLine> &lines)
{
    for (const WaybillLine &line : lines) {
        head.item = rt::Value(std::int32_t(line.item));
        head.producto = rt::Value(line.producto);
        head.precio_venta_iva = line.total;
        // a failed call is rolled back at once, with the lines before it
        if (!office.insertarGuia(head))
            return WaybillSendOutcome::NotSent;
    }
    if (office.commit())
        return WaybillSendOutcome::Sent;
    // a refused commit keeps nothing; one whose answer was lost may have been kept whole
    return office.connectionLost() ? WaybillSendOutcome::Unconfirmed : WaybillSendOutcome::NotSent;
}

QString unsentWaybillText(const rt::Value &guia, WaybillSendOutcome outcome)
{
    const QString numero = guia.isNull() ? QString() : guia.toString().trimmed();
    if (outcome == WaybillSendOutcome::Unconfirmed)
        return QStringLiteral("No se pudo confirmar el envío de la guia %1: se perdió la conexión al grabarla. La base "
                              "administrativa la tiene completa, como se envió o como estaba antes.")
            .arg(numero);
    return QStringLiteral("La guia %1 no se envió; la base administrativa la conserva como estaba.").arg(numero);
}
