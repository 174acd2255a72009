#pragma once

#include <QString>
#include <QStringList>

#include "runtime/value/value.h"

namespace rt {
class Transaction;
}

// The waybill row as the charge computation sees it: values by column name, and the columns
// it writes. The form hands it its grid's row 1; tests hand it a row of their own.
class ChargeRow
{
public:
    virtual ~ChargeRow() = default;
    virtual rt::Value item(const QString &column) const = 0;
    virtual void setItem(const QString &column, const rt::Value &value) = 0;
};

struct ChargeOutcome
{
    bool priced = false;             // false: country, city or weight missing, nothing written
    bool frequencyMissing = false;   // the weight lies beyond the tariff and no excess step is set
};

// Prices the waybill in `row`, reading the rate tables through `rates`: chargeable weight (real
// or volumetric, stepped to the half kilogram), zone of the destination (export) or origin
// (import), tariff price or excess step, fuel surcharge, insurance and the switched-on charges.
// Writes m_peso_volumetrico, fuel_total, seguro_total and total; an amount that does not apply
// to the waybill is written as 0, so that what is stored adds up to the total. Nulls propagate:
// a null operand gives a null amount. Nothing is rounded here and nothing written is read back:
// the row may hold an amount as its column will store it, as the form's does, and the weight is
// priced as computed.
ChargeOutcome computeCharges(ChargeRow &row, rt::Transaction &rates);

// The columns a waybill's charges depend on: what computeCharges reads, and the reception date,
// whose periods give the percentages. Stored charges are the price of these stored values.
const QStringList &chargeInputColumns();
// The columns computeCharges writes.
const QStringList &chargeColumns();

inline const QString kFrequencyTitle = QStringLiteral("Atención");
inline const QString kFrequencyText = QStringLiteral("No está definida la frecuencia para esta zona y tipo de envío.");
