#include "waybills/charge_computation.h"

#include <charconv>
#include <system_error>

#include "waybills/rate_readings.h"

namespace {

using rt::Decimal;
using rt::Value;

constexpr int kVolumetricDivisor = 5000;     // cubic centimetres per kilogram
constexpr int kHalfKiloThreshold = 500;      // thousandths of a kilogram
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

bool isZero(const Value &v)
{
    return !v.isNull() && v.toDecimal() == 0;
}

bool isExport(const QString &service)
{
    return service == QLatin1String("E") || service == QLatin1String("D");
}

bool isImport(const QString &service)
{
    return service == QLatin1String("I");
}

// Step 5: the volumetric weight goes into the row and is read back as the column holds it.
Decimal chargeableWeight(ChargeRow &row, const Decimal &realWeight)
{
    const Value ancho = row.item(QStringLiteral("m_ancho"));
    const Value alto = row.item(QStringLiteral("m_alto"));
    const Value largo = row.item(QStringLiteral("m_largo"));
    if (ancho.isNull() || alto.isNull() || largo.isNull())
        return realWeight;
    const Decimal volumetric = ancho.toDecimal() * alto.toDecimal() * largo.toDecimal() / kVolumetricDivisor;
    row.setItem(QStringLiteral("m_peso_volumetrico"), Value(volumetric));
    const Value stored = row.item(QStringLiteral("m_peso_volumetrico"));
    if (!stored.isNull() && stored.toDecimal() > realWeight)
        return stored.toDecimal();
    return realWeight;
}

struct TariffQuery
{
    bool exportTables;
    Value zona;
    Value envio;
    Value peso;
};

// Step E: the price beyond the tariff, always read from the export tables.
Value excessStep(RateReadings &rates, const TariffQuery &q, bool &frequencyMissing)
{
    Value pesoMax(Decimal(0));
    Value precioMax(Decimal(0));
    Value adicional(Decimal(0));
    Value frecuencia(Decimal(0));
    rates.exportTop(q.zona, q.envio, pesoMax, precioMax);
    rates.exportExcess(q.zona, q.envio, adicional, frecuencia);
    if (const std::optional<Value> price = excessPrice(q.peso.toDecimal(), pesoMax, precioMax, adicional, frecuencia))
        return *price;
    frequencyMissing = true;
    return Value(Decimal(0));
}

// Steps 7 to 9: the tariff price of the zone, type and stepped weight.
Value tariffPrice(RateReadings &rates, const QString &service, const Value &pais, const Value &ciudad,
                  const Value &envio, const Decimal &weight, bool &frequencyMissing)
{
    Value precio(Decimal(0));
    if (!isExport(service) && !isImport(service))
        return precio;
    TariffQuery q{isExport(service), Value(Decimal(0)), envio, Value(halfKiloStep(weight))};
    if (q.exportTables) {
        rates.exportZoneOfCity(pais, ciudad, q.zona);
        if (isZero(q.zona))
            rates.exportZoneOfCountry(pais, q.zona);
    } else {
        rates.importZoneOfCity(pais, ciudad, q.zona);
        if (isZero(q.zona))
            rates.importZoneOfCountry(pais, q.zona);
    }
    const bool flat = !envio.isNull() && envio.toLong() == 1;
    if (flat) {
        if (q.exportTables)
            rates.exportFlatPrice(q.zona, envio, precio);
        else
            rates.importFlatPrice(q.zona, precio);
        return precio;
    }
    if (q.exportTables)
        rates.exportPrice(q.zona, q.peso, envio, precio);
    else
        rates.importPrice(q.zona, q.peso, precio);
    if (isZero(precio))
        precio = excessStep(rates, q, frequencyMissing);
    return precio;
}

// A switched charge: its amount when its switch is on, else 0.
Amount switched(const ChargeRow &row, const QString &switchColumn, const QString &amountColumn)
{
    if (!isOn(row.item(switchColumn)))
        return Decimal(0);
    return amountOf(row.item(amountColumn));
}

} // namespace

QString weightText(const Decimal &weight)
{
    QString text = rt::decimalToPlainString(weight);
    int point = int(text.indexOf(QLatin1Char('.')));
    if (point < 0) {
        point = int(text.size());
        text += QLatin1Char('.');
    }
    while (text.size() - point - 1 < 3)
        text += QLatin1Char('0');
    text[point] = QLatin1Char(',');
    return text;
}

Decimal decimalFromFloat(float value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    Decimal d = 0;
    if (error == std::errc())
        rt::decimalFromPlainString(QString::fromLatin1(buffer, int(end - buffer)), d);
    return d;
}

Decimal halfKiloStep(const Decimal &weight)
{
    const QString text = weightText(weight);
    const int comma = int(text.indexOf(QLatin1Char(',')));
    const int thousandths = text.mid(comma + 1, 3).toShort();
    const float whole = text.left(comma).toFloat();
    float stepped;
    if (thousandths > 0 && thousandths <= kHalfKiloThreshold)
        stepped = whole + 0.5f;
    else if (thousandths == 0)
        stepped = whole;
    else
        stepped = whole + 1.0f;
    return decimalFromFloat(stepped);
}

std::optional<Value> excessPrice(const Decimal &weight, const Value &topWeight, const Value &topPrice,
                                 const Value &adicional, const Value &frecuencia)
{
    if (frecuencia.isNull() || !(frecuencia.toDecimal() > 0))
        return std::nullopt;
    if (topWeight.isNull() || topPrice.isNull() || adicional.isNull())
        return Value::null(rt::ValueType::Decimal);
    const float diferencia = weight.convert_to<float>() - topWeight.toDecimal().convert_to<float>();
    const float price = diferencia / frecuencia.toDecimal().convert_to<float>() * adicional.toDecimal().convert_to<float>()
                        + topPrice.toDecimal().convert_to<float>();
    return Value(decimalFromFloat(price));
}

ChargeOutcome computeCharges(ChargeRow &row, RateReadings &rates)
{
    ChargeOutcome outcome;
    const Value pais = row.item(QStringLiteral("pais"));
    const Value ciudad = row.item(QStringLiteral("ciudad"));
    if (pais.isNull() || ciudad.isNull())
        return outcome;
    const Value tipo = row.item(QStringLiteral("tipo"));
    const Value envio = tipo.isNull() ? Value::null(rt::ValueType::Long) : Value::fromLong(tipo.toDecimal().convert_to<long long>());
    const Value realWeight = row.item(QStringLiteral("peso"));
    const Value servicio = row.item(QStringLiteral("tipo_servicio"));
    const QString service = servicio.isNull() ? QString() : servicio.toString();
    if (realWeight.isNull())
        return outcome;
    outcome.priced = true;

    const Decimal weight = chargeableWeight(row, realWeight.toDecimal());
    const Value ciudadCode = Value::fromLong(ciudad.toDecimal().convert_to<long long>());
    Amount total = Decimal(0) + amountOf(tariffPrice(rates, service, pais, ciudadCode, envio, weight,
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
