#pragma once

// The rules by which a waybill's charges read the rate tables: the zone of a shipment, the
// tariff price at the chargeable weight, the excess step beyond a tariff's last weight and the
// fuel and insurance percentages of a date. The rate forms keep the tables so that these
// readings find what is meant; the waybill pricing calls them and writes no SQL of its own for
// them.
//
// Every reading runs on the given transaction (normally sqlca) with bound values only, under the
// transaction's statement savepoint: a failed reading undoes nothing but itself and never
// commits or rolls back the caller's work. No reading shows a message; the caller decides what
// the user sees (the excess notice, for instance).
//
// The order in which the pricing calls them:
//   1. zoneOf(direction, pais, ciudad)          city row first, then the whole country
//   2. roundUpToHalfKilogram(chargeable weight) when the caller does not step the weight itself
//   3. tariffPrice(direction, zona, tipo, peso) type 1 is flat: read without the weight
//   4. when tipo is not 1 and the price is missing or 0:
//        excessStep(zona, tipo) then excessPrice(step, peso), or the notice when !step.defined()
//      (the import pricing reads this same export step with its import zone number)
//   5. periodPercentage(Fuel, date) and periodPercentage(Insurance, date) for the reception date

#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace rt {
class Transaction;
}

namespace rate_reading {

enum class Direction { Export, Import };

enum class Status {
    Found,    // value holds what was read
    NotFound, // no row (or, for a zone, only zone 0); value is a typed null unless said otherwise
    Failed,   // the database refused the statement; error holds its text
};

struct Reading
{
    Status status = Status::NotFound;
    rt::Value value;
    QString error;

    bool found() const { return status == Status::Found; }
    bool failed() const { return status == Status::Failed; }
};

// Zone of a shipment (a whole Decimal in value: zone numbers, like city codes, may exceed 32
// bits). Export: the destinos_ciudad_exportacion row of
// the country and city; only when there is none, the destinos_pais_exportacion row of the
// country with todas = 'S'. Import: the same through origen_ciudad_importacion and
// origen_pais_importacion. A country row with todas 'N' is never read. Zone 0 counts as no zone,
// as the pricing starts from 0. Where several rows match, the lowest zone is taken.
Reading zoneOf(rt::Transaction &tx, Direction direction, const QString &pais, std::int64_t ciudad);

// The chargeable weight stepped up to the next half kilogram: 12.000 -> 12, 12.001 -> 12.5,
// 12.500 -> 12.5, 12.501 -> 13; decimals beyond the thousandth are ignored (1.5972 -> 2).
rt::Decimal roundUpToHalfKilogram(const rt::Decimal &peso);

// The shipment type priced by zone alone: every new waybill starts with it.
constexpr std::int64_t flatShipmentType = 1;

// Tariff price (Decimal in value) of zone, shipment type and stepped weight: the precio of the
// row whose peso equals the weight exactly. Export reads tarifas_exportacion by zone and type,
// import tarifas_importacion by zone (it has no type). Type 1 is flat: the price is read without
// the weight (the lowest weight's row where the zone has several). A row with an empty precio
// is Found with a null value: the weight has a row and no price, which makes the total null.
Reading tariffPrice(rt::Transaction &tx, Direction direction, std::int64_t zona, std::int64_t tipo,
                    const rt::Decimal &peso);

// Whether a tariff reading leaves the weight to the excess step: no row, or a price of 0 (an
// empty price is not 0).
bool needsExcessStep(const Reading &price);

// What the export excess step of a zone and type reads: the highest weight and the highest price
// of its tariff rows (both null when it has none) and the excess row's adicional and frecuencia
// (null without an excess row).
struct ExcessStep
{
    Status status = Status::NotFound; // Found once both statements ran
    rt::Value pesoMax = rt::Value::null(rt::ValueType::Decimal);
    rt::Value precioMax = rt::Value::null(rt::ValueType::Decimal);
    rt::Value adicional = rt::Value::null(rt::ValueType::Decimal);
    rt::Value frecuencia = rt::Value::null(rt::ValueType::Decimal);
    QString error;

    // A step is defined only with a frecuencia greater than 0; otherwise the caller shows the
    // notice "No está definida la frecuencia para esta zona y tipo de envío." and has no price.
    bool defined() const;
};

ExcessStep excessStep(rt::Transaction &tx, std::int64_t zona, std::int64_t tipo);

// The price beyond the table: precioMax + (peso - pesoMax) / frecuencia * adicional, a part of a
// step costing the same part of adicional. Worked in single precision, left to right, as the
// pricing has always done, and carried into a decimal at seven significant digits (what single
// precision holds). Null when the step is not defined or a value it needs is null.
rt::Value excessPrice(const ExcessStep &step, const rt::Decimal &peso);

enum class Period { Fuel, Insurance };

// Percentage (Decimal in value) of fuel_int or seguros_int on date d: the valor of the row with
// desde <= d <= hasta; when none covers d, or its valor is empty or 0, the valor of the row with
// the latest hasta on or before d; an empty valor counts as 0. NotFound, with value 0, when
// neither reading finds a row. Where several periods cover d, the latest desde wins.
Reading periodPercentage(rt::Transaction &tx, Period period, const QDate &d);

} // namespace rate_reading
