/*
 * Looks up zones, tariff prices and excess steps with one select each, and the fuel and insurance
 * percentages in force on a date. Every query goes through one helper that writes into the
 * caller's values and reports no status, so callers have to judge a reading by what the values
 * hold afterwards. The export and import queries mirror each other, except that the import tariff
 * is not keyed by shipment type.
 */
#include "waybills/rate_readings.h"

#include "runtime/transaction.h"

namespace {

// Without a transaction the targets keep what they held, so a caller should set them beforehand.
// Their order is that of the select list.
void readInto(rt::Transaction *tx, const QString &sql, const rt::Binds &binds, const QList<rt::Value *> &targets)
{
    if (tx)
        tx->selectInto(sql, binds, targets);
}

} // namespace

void SqlRateReadings::exportZoneOfCity(const rt::Value &pais, const rt::Value &ciudad, rt::Value &zona)
{
    readInto(m_tx, QStringLiteral("select zona from destinos_ciudad_exportacion where ciudad = :ciudad and pais = :pais"),
             {{QStringLiteral("ciudad"), ciudad}, {QStringLiteral("pais"), pais}}, {&zona});
}

// Only a country marked todas = 'S' has a zone here; for others the query finds no row.
void SqlRateReadings::exportZoneOfCountry(const rt::Value &pais, rt::Value &zona)
{
    readInto(m_tx, QStringLiteral("select zona from destinos_pais_exportacion where pais = :pais and todas = 'S'"),
             {{QStringLiteral("pais"), pais}}, {&zona});
}

void SqlRateReadings::exportFlatPrice(const rt::Value &zona, const rt::Value &tipo, rt::Value &precio)
{
    readInto(m_tx, QStringLiteral("select precio from tarifas_exportacion where zona = :zona and tipo = :tipo"),
             {{QStringLiteral("zona"), zona}, {QStringLiteral("tipo"), tipo}}, {&precio});
}

// The weight must equal a row's weight: with rows at 12 and 12.5, a weight of 12.3 finds no price.
void SqlRateReadings::exportPrice(const rt::Value &zona, const rt::Value &peso, const rt::Value &tipo, rt::Value &precio)
{
    readInto(m_tx,
             QStringLiteral("select precio from tarifas_exportacion where zona = :zona and peso = :peso and tipo = :tipo"),
             {{QStringLiteral("zona"), zona}, {QStringLiteral("peso"), peso}, {QStringLiteral("tipo"), tipo}}, {&precio});
}

// The two maxima are taken separately, so the price need not come from the heaviest row. With no
// tariff rows the query still yields one row, of nulls.
void SqlRateReadings::exportTop(const rt::Value &zona, const rt::Value &tipo, rt::Value &pesoMax, rt::Value &precioMax)
{
    readInto(m_tx,
             QStringLiteral("select max ( peso ) , max ( precio ) from tarifas_exportacion where zona = :zona and tipo = :tipo"),
             {{QStringLiteral("zona"), zona}, {QStringLiteral("tipo"), tipo}}, {&pesoMax, &precioMax});
}

void SqlRateReadings::exportExcess(const rt::Value &zona, const rt::Value &tipo, rt::Value &adicional,
                                   rt::Value &frecuencia)
{
    readInto(m_tx,
             QStringLiteral("select adicional , frecuencia from excedentes_exportacion where zona = :zona and tipo = :tipo"),
             {{QStringLiteral("zona"), zona}, {QStringLiteral("tipo"), tipo}}, {&adicional, &frecuencia});
}

void SqlRateReadings::importZoneOfCity(const rt::Value &pais, const rt::Value &ciudad, rt::Value &zona)
{
    readInto(m_tx, QStringLiteral("select zona from origen_ciudad_importacion where ciudad = :ciudad and pais = :pais"),
             {{QStringLiteral("ciudad"), ciudad}, {QStringLiteral("pais"), pais}}, {&zona});
}

void SqlRateReadings::importZoneOfCountry(const rt::Value &pais, rt::Value &zona)
{
    readInto(m_tx, QStringLiteral("select zona from origen_pais_importacion where pais = :pais and todas = 'S'"),
             {{QStringLiteral("pais"), pais}}, {&zona});
}

void SqlRateReadings::importFlatPrice(const rt::Value &zona, rt::Value &precio)
{
    readInto(m_tx, QStringLiteral("select precio from tarifas_importacion where zona = :zona"),
             {{QStringLiteral("zona"), zona}}, {&precio});
}

void SqlRateReadings::importPrice(const rt::Value &zona, const rt::Value &peso, rt::Value &precio)
{
    readInto(m_tx, QStringLiteral("select precio from tarifas_importacion where zona = :zona and peso = :peso"),
             {{QStringLiteral("zona"), zona}, {QStringLiteral("peso"), peso}}, {&precio});
}

namespace {

// A table name cannot be a bind, hence the concatenation; the condition must use :fecha, the one
// value bound.
rt::Decimal periodValue(rt::Transaction *tx, const QString &table, const QDate &date, const QString &condition)
{
    // Starting at 0 makes the result 0 when there is no transaction.
    rt::Value value(rt::Decimal(0));
    // The table name is one of two fixed names, never outside input.
    readInto(tx, QStringLiteral("select coalesce ( valor , 0 ) from ") + table + QStringLiteral(" where ") + condition,
             {{QStringLiteral("fecha"), rt::Value(date)}}, {&value});
    return value.isNull() ? rt::Decimal(0) : value.toDecimal();
}

// Both ends count: a period holds on its first and on its last day.
const QString kHolding = QStringLiteral(":fecha between desde and hasta");
// Of the periods ended by the date, the latest: on 10 March, one ended 28 February wins over one
// ended 31 January.
const QString kLatestEnded = QStringLiteral(":fecha >= hasta order by hasta desc limit 1");

} // namespace

PeriodPercentages percentagesInForce(rt::Transaction *transaction, const QDate &date)
{
    PeriodPercentages p;
    p.fuel = periodValue(transaction, QStringLiteral("fuel_int"), date, kHolding);
    p.insurance = periodValue(transaction, QStringLiteral("seguros_int"), date, kHolding);
    // A 0 stands both for no percentage found and for a period stored with 0, so either falls back
    // to the last ended period. Fuel and insurance do so independently.
    if (p.fuel == 0)
        p.fuel = periodValue(transaction, QStringLiteral("fuel_int"), date, kLatestEnded);
    if (p.insurance == 0)
        p.insurance = periodValue(transaction, QStringLiteral("seguros_int"), date, kLatestEnded);
    return p;
}
