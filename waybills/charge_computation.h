#pragma once

#include <optional>

#include <QString>

#include "runtime/decimal.h"
#include "runtime/value.h"

class RateReadings;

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

// Prices the waybill in `row`: chargeable weight (real or volumetric, stepped to the half
// kilogram), zone of the destination or origin, tariff price or excess step, fuel surcharge,
// insurance and the switched-on charges. Writes m_peso_volumetrico, fuel_total, seguro_total
// and total; an amount that does not apply to the waybill is written as 0, so what is stored
// adds up to the total. Nulls propagate: a null operand gives a null amount.
ChargeOutcome computeCharges(ChargeRow &row, RateReadings &rates);

// The weight looked up in the tariff: whole kilograms, plus half a kilogram for up to 500 g
// beyond them and a whole one above, read from the weight's text with a decimal comma and the
// first three decimals, added in single precision.
rt::Decimal halfKiloStep(const rt::Decimal &weight);

// The price beyond the tariff's top weight: the distance over the top weight in steps of
// `frecuencia`, each worth `adicional`, added to the top price, in single precision. Null
// when an operand is null; none when `frecuencia` is not positive.
std::optional<rt::Value> excessPrice(const rt::Decimal &weight, const rt::Value &topWeight, const rt::Value &topPrice,
                                     const rt::Value &adicional, const rt::Value &frecuencia);

// A single-precision result carried into a decimal with the digits that print it exactly.
rt::Decimal decimalFromFloat(float value);

// The weight's text as rule H reads it: "12,340", "1,5972", at least three decimals.
QString weightText(const rt::Decimal &weight);

inline const QString kFrequencyTitle = QStringLiteral("Atención");
inline const QString kFrequencyText = QStringLiteral("No está definida la frecuencia para esta zona y tipo de envío.");
