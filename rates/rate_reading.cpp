/*
 * Reads zones, tariff prices, excess steps and period percentages from the rate tables and works
 * out the price beyond a table's last weight. The single-value readings go through readOne, which
 * turns the database's return code and an empty value into a Reading; excessStep fills its own
 * struct from two statements. No state is kept between calls: the caller passes the zone, weight
 * or step it got from one function into the next. Failures come back as a status with the
 * database's text, so a caller has to look at the status before it uses a value.
 */
#include "rates/rate_reading.h"

#include "runtime/sql/transaction.h"

#include <cmath>

namespace rate_reading {

namespace {

// Whether a row whose value is empty counts as found (with a null value) or as no row.
enum class EmptyValue { NoRow, Found };

// One single-row reading into a target of the given type: Found, NotFound (no row, or an empty
// value unless `empty` says otherwise) or Failed with the database's text.
Reading readOne(rt::Transaction &tx, const QString &sql, const rt::Binds &binds, rt::ValueType type,
                EmptyValue empty = EmptyValue::NoRow)
{
    // The status starts as NotFound, so only a failure or an accepted value has to change it. The
    // target is a typed null before the statement runs, which tells selectInto the type to read
    // into.
    Reading reading;
    reading.value = rt::Value::null(type);
    const int code = tx.selectInto(sql, binds, {&reading.value});
    if (code == rt::Transaction::failure) {
        reading.status = Status::Failed;
        // The text is taken at once, before another statement on the same transaction can replace
        // it.
        reading.error = tx.sqlerrtext();
    } else if (code == rt::Transaction::success && (!reading.value.isNull() || empty == EmptyValue::Found)) {
        reading.status = Status::Found;
    } else {
        // Reached with no row, or with an empty value that does not count as found; the caller
        // gets a clean typed null in both cases.
        reading.value = rt::Value::null(type);
    }
    return reading;
}

bool isZero(const rt::Value &value)
{
    return value.isNull() || value.toDecimal() == 0;
}

// A zone row naming zone 0 (or none) does not place the shipment: the pricing starts from 0.
// Read whole: a zone number may need more than 32 bits.
Reading zoneRead(rt::Transaction &tx, const QString &sql, const rt::Binds &binds)
{
    Reading reading = readOne(tx, sql, binds, rt::ValueType::Decimal);
    // Turning a zone of 0 into NotFound is what lets zoneOf go on from the city's row to the
    // country's.
    if (reading.found() && reading.value.toDecimal() == 0) {
        reading.status = Status::NotFound;
        reading.value = rt::Value::null(rt::ValueType::Decimal);
    }
    return reading;
}

// Zone numbers, city codes and shipment types are bound whole: a 32-bit value would miss the rows
// above it.
rt::Value wholeBind(std::int64_t code)
{
    return rt::Value(rt::Decimal(code));
}

float single(const rt::Value &value)
{
    return static_cast<float>(value.toDouble());
}

// A single-precision result holds about seven significant digits; more would show binary noise.
rt::Decimal fromSingle(float f)
{
    // Zero has no logarithm, and an infinity or NaN (a division by a value that became 0 in single
    // precision, say) has no decimal form; these give 0.
    if (f == 0.0f || !std::isfinite(f))
        return rt::Decimal(0);
    // The power of ten of the first digit decides how many decimals remain: 1234.5678 has
    // magnitude 3 and keeps 3 decimals, giving 1234.568, while 0.05 has magnitude -2 and keeps 8.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(f)))));
    return rt::roundHalfAwayFromZero(rt::decimalFromDouble(static_cast<double>(f)), 6 - magnitude);
}

// A table name cannot be a bound value, so it is put into the statement's text; it comes from
// these two constants and not from input.
QString periodTable(Period period)
{
    return period == Period::Fuel ? QStringLiteral("fuel_int") : QStringLiteral("seguros_int");
}

} // namespace

Reading zoneOf(rt::Transaction &tx, Direction direction, const QString &pais, std::int64_t ciudad)
{
    const bool exporting = direction == Direction::Export;
    const rt::Binds cityBinds{{QStringLiteral("pais"), pais}, {QStringLiteral("ciudad"), wholeBind(ciudad)}};
    const QString citySql = exporting
        ? QStringLiteral("select zona from destinos_ciudad_exportacion where ciudad = :ciudad and pais = :pais "
                         "order by zona limit 1")
        : QStringLiteral("select zona from origen_ciudad_importacion where ciudad = :ciudad and pais = :pais "
                         "order by zona limit 1");
    // The city goes first because its row overrides the country's. With city zone 3 and country
    // zone 5 the result is 3; with city zone 0 it is 5.
    Reading zone = zoneRead(tx, citySql, cityBinds);
    // a city reading that failed finds no zone: the country's row still places the shipment
    if (zone.found())
        return zone;

    const QString countrySql = exporting
        ? QStringLiteral("select zona from destinos_pais_exportacion where pais = :pais and todas = 'S' "
                         "order by zona limit 1")
        : QStringLiteral("select zona from origen_pais_importacion where pais = :pais and todas = 'S' "
                         "order by zona limit 1");
    // This last reading is returned as it is, so a failure here reaches the caller as Failed,
    // unlike one in the city reading.
    return zoneRead(tx, countrySql, {{QStringLiteral("pais"), pais}});
}

rt::Decimal roundUpToHalfKilogram(const rt::Decimal &peso)
{
    const rt::Decimal whole = rt::truncateToPlaces(peso, 0);
    // Cutting to whole thousandths before comparing drops smaller parts: 12.0004 gives 0 and stays
    // 12, while 12.0010 gives 1 and becomes 12.5.
    rt::Decimal thousandths = rt::truncateToPlaces((peso - whole) * 1000, 0);
    if (thousandths < 0)
        thousandths = -thousandths;
    if (thousandths == 0)
        return whole;
    if (thousandths <= 500)
        return whole + rt::Decimal("0.5");
    return whole + 1;
}

Reading tariffPrice(rt::Transaction &tx, Direction direction, std::int64_t zona, std::int64_t tipo,
                    const rt::Decimal &peso)
{
    // For an import the type only decides whether the weight is used; it is not part of the
    // statement.
    const bool flat = tipo == flatShipmentType;
    rt::Binds binds{{QStringLiteral("zona"), wholeBind(zona)}};
    QString sql;
    if (direction == Direction::Export) {
        binds.append({QStringLiteral("tipo"), wholeBind(tipo)});
        sql = flat ? QStringLiteral("select precio from tarifas_exportacion where zona = :zona and tipo = :tipo "
                                    "order by peso limit 1")
                   : QStringLiteral("select precio from tarifas_exportacion where zona = :zona and peso = :peso "
                                    "and tipo = :tipo");
    } else {
        sql = flat ? QStringLiteral("select precio from tarifas_importacion where zona = :zona order by peso limit 1")
                   : QStringLiteral("select precio from tarifas_importacion where zona = :zona and peso = :peso");
    }
    // Bound only for the statements that name :peso; the flat ones take the first row by weight.
    if (!flat)
        binds.append({QStringLiteral("peso"), rt::Value(peso)});
    // An empty price must stay apart from a missing row: as NotFound it would send the weight to
    // the excess step and get a price there.
    return readOne(tx, sql, binds, rt::ValueType::Decimal, EmptyValue::Found);
}

bool needsExcessStep(const Reading &price)
{
    // A failed reading answers false, so the caller has to test for failure itself; false does not
    // mean that a price is present.
    return price.status == Status::NotFound || (price.found() && !price.value.isNull() && price.value.toDecimal() == 0);
}

bool ExcessStep::defined() const
{
    // Besides ruling out a missing excess row, this keeps excessPrice from dividing by a zero or
    // negative frecuencia.
    return status == Status::Found && !frecuencia.isNull() && frecuencia.toDecimal() > 0;
}

ExcessStep excessStep(rt::Transaction &tx, std::int64_t zona, std::int64_t tipo)
{
    ExcessStep step;
    const rt::Binds binds{{QStringLiteral("zona"), wholeBind(zona)}, {QStringLiteral("tipo"), wholeBind(tipo)}};
    // Returns a copy of the step with whatever was read so far; the Failed status makes defined()
    // false, so no price is worked out from a half-read step.
    const auto fail = [&step, &tx] {
        step.status = Status::Failed;
        step.error = tx.sqlerrtext();
        return step;
    };
    // The two maxima are taken independently and may come from different rows. An aggregate
    // without matching rows still yields one row, with nulls.
    if (tx.selectInto(QStringLiteral("select max ( peso ) , max ( precio ) from tarifas_exportacion "
                                     "where zona = :zona and tipo = :tipo"),
                      binds, {&step.pesoMax, &step.precioMax})
        == rt::Transaction::failure)
        return fail();
    if (tx.selectInto(QStringLiteral("select adicional , frecuencia from excedentes_exportacion "
                                     "where zona = :zona and tipo = :tipo"),
                      binds, {&step.adicional, &step.frecuencia})
        == rt::Transaction::failure)
        return fail();
    // Set even when the zone and type have no excess row, since that is no failure; defined()
    // tells the two apart through frecuencia.
    step.status = Status::Found;
    return step;
}

rt::Value excessPrice(const ExcessStep &step, const rt::Decimal &peso)
{
    if (!step.defined() || step.pesoMax.isNull() || step.precioMax.isNull() || step.adicional.isNull())
        return rt::Value::null(rt::ValueType::Decimal);
    // With pesoMax 30, precioMax 100, frecuencia 0.5 and adicional 4, a weight of 31.5 gives 1.5 /
    // 0.5 * 4 + 100 = 112. Changing the order of operations or the type can change the last
    // digits.
    const float diferencia = static_cast<float>(rt::Value(peso).toDouble()) - single(step.pesoMax);
    const float precio = diferencia / single(step.frecuencia) * single(step.adicional) + single(step.precioMax);
    return rt::Value(fromSingle(precio));
}

Reading periodPercentage(rt::Transaction &tx, Period period, const QDate &d)
{
    const QString table = periodTable(period);
    const rt::Binds binds{{QStringLiteral("d"), rt::Value(d)}};
    // The coalesce makes an empty valor 0, so readOne reports NotFound only when no period covers
    // the date.
    Reading covering = readOne(tx,
                               QStringLiteral("select coalesce ( valor , 0 ) from %1 where :d between desde and hasta "
                                              "order by desde desc limit 1")
                                   .arg(table),
                               binds, rt::ValueType::Decimal);
    // A failure ends the search here, so the older percentage is not used in place of one that
    // could not be read.
    if (covering.failed() || (covering.found() && !isZero(covering.value)))
        return covering;

    // Reached when no period covers the date or the covering one is 0: with 0 % now and 12.5 % in
    // the period that ended last, the result is 12.5.
    Reading ended = readOne(tx,
                            QStringLiteral("select coalesce ( valor , 0 ) from %1 where hasta <= :d "
                                           "order by hasta desc limit 1")
                                .arg(table),
                            binds, rt::ValueType::Decimal);
    if (ended.status == Status::NotFound && covering.found())
        return covering; // a covering period of 0 % and none ended before it
    // The status stays NotFound, so a caller can use the 0 and still tell that no period exists.
    if (ended.status == Status::NotFound)
        ended.value = rt::Value(rt::Decimal(0));
    return ended;
}

} // namespace rate_reading
