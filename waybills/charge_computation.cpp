#include "waybills/charge_computation.h"

#include <cstdint>
#include <optional>

#include "rates/rate_reading.h"

namespace {

using rt::Decimal;
using rt::Value;

constexpr int kVolumetricDivisor = 5000;     // cubic centimetres per kilogram
const QString kOn = QStringLiteral("S");

// A decimal that may be null: arithmetic with a null operand gives null.
using Amount = std::optional<Decimal>;

Amount amountOf(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDecimal();
}

Value valueOf(const Amount &a)
{
    return a ? Value(*a) : Value::null(rt::ValueType::Decimal);
}

Amount operator+(const Amount &a, const Amount &b)
{
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}

Amount percentOf(const Amount &base, const Amount &percent)
{
    if (!base || !percent)
        return std::nullopt;
    return *base * *percent / 100;
}

bool isOn(const Value &v)
{
    return !v.isNull() && v.toString() == kOn;
}

bool isExport(const QString &service)
{
    return service == QLatin1String("E") || service == QLatin1String("D");
}

bool isImport(const QString &service)
{
    return service == QLatin1String("I");
}

// The weight priced is the volumetric weight as computed. The row holds it to its column's
// places, and the half-kilogram step reads only its first three decimals: 12.0006 kg is priced
// at 12 kg, where the 12.001 the column holds would be priced at 12.5.
Decimal chargeableWeight(ChargeRow &row, const Decimal &realWeight)
{
    const Value ancho = row.item(QStringLiteral("m_ancho"));
    const Value alto = row.item(QStringLiteral("m_alto"));
    const Value largo = row.item(QStringLiteral("m_largo"));
    if (ancho.isNull() || alto.isNull() || largo.isNull())
        return realWeight;
    const Decimal volumetric = ancho.toDecimal() * alto.toDecimal() * largo.toDecimal() / kVolumetricDivisor;
    row.setItem(QStringLiteral("m_peso_volumetrico"), Value(volumetric));
    return volumetric > realWeight ? volumetric : realWeight;
}

// The waybill's shipment type as its column holds it: a type takes ten digits, past a 32-bit long.
std::optional<std::int64_t> shipmentTypeOf(const Value &tipo)
{
    if (tipo.isNull())
        return std::nullopt;
    return rt::truncateToPlaces(tipo.toDecimal(), 0).convert_to<std::int64_t>();
}

bool isFlat(const std::optional<std::int64_t> &envio)
{
    return envio == rate_reading::flatShipmentType;
}

// A weight of 0 is priced as the first half kilogram, as 0,001 kg is: no tariff has a row at
// 0 kg, and the excess step from the top of the table down to 0 would be negative.
Decimal firstHalfKilogramAtLeast(const Decimal &stepped)
{
    return stepped > 0 ? stepped : Decimal("0.5");
}

// The tariff price of the zone, type and stepped weight; beyond the tariff, the export excess
// step of the zone (imports too). Any other service has no tariff price.
Value tariffPrice(rt::Transaction &tx, const QString &service, const Value &pais, const Value &ciudad,
                  const std::optional<std::int64_t> &envio, const Decimal &weight, bool &frequencyMissing)
{
    if (!isExport(service) && !isImport(service))
        return Value(Decimal(0));
    const auto direction = isExport(service) ? rate_reading::Direction::Export : rate_reading::Direction::Import;
    const rate_reading::Reading zone
        = rate_reading::zoneOf(tx, direction, pais.toString(), ciudad.toDecimal().convert_to<std::int64_t>());
    const std::int64_t zona = zone.found() ? zone.value.toDecimal().convert_to<std::int64_t>() : 0;
    // a waybill without a type is priced as no type at all: no tariff row has type 0
    const std::int64_t tipo = envio.value_or(0);
    const Decimal stepped = firstHalfKilogramAtLeast(rate_reading::roundUpToHalfKilogram(weight));
    const rate_reading::Reading price = rate_reading::tariffPrice(tx, direction, zona, tipo, stepped);
    if (isFlat(envio))
        return price.found() ? price.value : Value(Decimal(0));
    if (!rate_reading::needsExcessStep(price))
        return price.value;
    const rate_reading::ExcessStep step = rate_reading::excessStep(tx, zona, tipo);
    if (!step.defined()) {
        frequencyMissing = true;
        return Value(Decimal(0));
    }
    const Value excess = rate_reading::excessPrice(step, stepped);
    // a gap in the table so far below its top that the step would give back money: no price
    if (!excess.isNull() && excess.toDecimal() < 0)
        return Value::null(rt::ValueType::Decimal);
    return excess;
}

// A switched charge: its amount when its switch is on, else 0.
Amount switched(const ChargeRow &row, const QString &switchColumn, const QString &amountColumn)
{
    if (!isOn(row.item(switchColumn)))
        return Decimal(0);
    return amountOf(row.item(amountColumn));
}

} // namespace

ChargeOutcome computeCharges(ChargeRow &row, rt::Transaction &rates)
{
    ChargeOutcome outcome;
    const Value pais = row.item(QStringLiteral("pais"));
    const Value ciudad = row.item(QStringLiteral("ciudad"));
    if (pais.isNull() || ciudad.isNull())
        return outcome;
    const std::optional<std::int64_t> envio = shipmentTypeOf(row.item(QStringLiteral("tipo")));
    const Value realWeight = row.item(QStringLiteral("peso"));
    const Value servicio = row.item(QStringLiteral("tipo_servicio"));
    const QString service = servicio.isNull() ? QString() : servicio.toString();
    if (realWeight.isNull())
        return outcome;
    outcome.priced = true;

    const Decimal weight = chargeableWeight(row, realWeight.toDecimal());
    Amount total = Decimal(0) + amountOf(tariffPrice(rates, service, pais, ciudad, envio, weight,
                                                     outcome.frequencyMissing));

    // Only the tariffed services carry fuel; an amount that does not apply is stored as 0.
    Amount fuel = Decimal(0);
    const Value fuelPercent = row.item(QStringLiteral("fuel_porc"));
    if ((isExport(service) || isImport(service)) && !fuelPercent.isNull())
        fuel = percentOf(total, amountOf(fuelPercent));
    total = total + fuel;
    row.setItem(QStringLiteral("fuel_total"), valueOf(fuel));

    Amount insurance = Decimal(0);
    if (isOn(row.item(QStringLiteral("seguro_op"))))
        insurance = percentOf(amountOf(row.item(QStringLiteral("vdeclarado"))), amountOf(row.item(QStringLiteral("seguroporc"))));
    row.setItem(QStringLiteral("seguro_total"), valueOf(insurance));
    total = total + insurance;
    total = total + switched(row, QStringLiteral("otros_op"), QStringLiteral("otros"));
    total = total + switched(row, QStringLiteral("flete_op"), QStringLiteral("flete"));
    total = total + switched(row, QStringLiteral("gastos_administrativos_op"), QStringLiteral("gastos_administrativos"));
    total = total + switched(row, QStringLiteral("gastos_exterior_op"), QStringLiteral("gastos_exterior"));
    row.setItem(QStringLiteral("total"), valueOf(total));
    return outcome;
}

const QStringList &chargeInputColumns()
{
    static const QStringList columns{
        QStringLiteral("peso"), QStringLiteral("m_ancho"), QStringLiteral("m_alto"), QStringLiteral("m_largo"),
        QStringLiteral("m_peso_volumetrico"), QStringLiteral("tipo_servicio"), QStringLiteral("pais"),
        QStringLiteral("ciudad"), QStringLiteral("tipo"), QStringLiteral("fec_rec"), QStringLiteral("fuel_porc"),
        QStringLiteral("seguro_op"), QStringLiteral("seguroporc"), QStringLiteral("vdeclarado"),
        QStringLiteral("otros_op"), QStringLiteral("otros"), QStringLiteral("flete_op"), QStringLiteral("flete"),
        QStringLiteral("gastos_administrativos_op"), QStringLiteral("gastos_administrativos"),
        QStringLiteral("gastos_exterior_op"), QStringLiteral("gastos_exterior"),
    };
    return columns;
}

const QStringList &chargeColumns()
{
    static const QStringList columns{QStringLiteral("m_peso_volumetrico"), QStringLiteral("fuel_total"),
                                     QStringLiteral("seguro_total"), QStringLiteral("total")};
    return columns;
}
