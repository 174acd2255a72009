/*
 * Turns a waybill's four amounts into numbered back-office lines, and a branch code into a company
 * number. Neither function touches a database.
 */
#include "migration/waybill_lines.h"

#include "runtime/value/decimal.h"

namespace {

bool aboveZero(const rt::Value &amount)
{
    // The null test comes first so that a missing amount is not converted.
    return !amount.isNull() && amount.toDecimal() > rt::Decimal(0);
}

} // namespace

QList<WaybillLine> waybillLines(const rt::Value &gravado, const rt::Value &exento, const rt::Value &seguro,
                                const rt::Value &otros)
{
    QList<WaybillLine> lines{{1, QStringLiteral("002"), rt::Value(rt::Decimal(0))}};
    const WaybillLine split[] = {
        {2, QStringLiteral("002"), gravado},
        {3, QStringLiteral("003"), exento},
        {4, QStringLiteral("008"), seguro},
        {5, QStringLiteral("010"), otros},
    };
    for (const WaybillLine &line : split) {
        if (aboveZero(line.total))
            lines.append(line);
    }
    // For gravado 27.50, exento 75.00, seguro 0 and otros 22.00 the items are 1, 2, 3 and 5.
    return lines;
}

std::int32_t empresaDeSucursal(const rt::Value &sucursal_fac)
{
    if (sucursal_fac.isNull())
        return 1;
    bool ok = false;
    const std::int32_t number = sucursal_fac.toString().trimmed().toInt(&ok);
    return ok && number != 0 ? number : 1;
}
