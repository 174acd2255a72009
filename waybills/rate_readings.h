#pragma once

#include <QDate>

#include "runtime/decimal.h"
#include "runtime/value.h"

namespace rt {
class Transaction;
}

// The rate-table readings the charge computation makes, one per statement. A reading that finds
// no row, or fails, leaves its targets as they were; a failure undoes only its own statement.
class RateReadings
{
public:
    virtual ~RateReadings() = default;

    // Export zone of a destination city, then of a whole destination country.
    virtual void exportZoneOfCity(const rt::Value &pais, const rt::Value &ciudad, rt::Value &zona) = 0;
    virtual void exportZoneOfCountry(const rt::Value &pais, rt::Value &zona) = 0;
    // Price of a zone and type whatever the weight (type 1), and at one weight.
    virtual void exportFlatPrice(const rt::Value &zona, const rt::Value &tipo, rt::Value &precio) = 0;
    virtual void exportPrice(const rt::Value &zona, const rt::Value &peso, const rt::Value &tipo, rt::Value &precio) = 0;
    // The tariff's top weight and top price of a zone and type, and its excess step.
    virtual void exportTop(const rt::Value &zona, const rt::Value &tipo, rt::Value &pesoMax, rt::Value &precioMax) = 0;
    virtual void exportExcess(const rt::Value &zona, const rt::Value &tipo, rt::Value &adicional,
                              rt::Value &frecuencia) = 0;

    virtual void importZoneOfCity(const rt::Value &pais, const rt::Value &ciudad, rt::Value &zona) = 0;
    virtual void importZoneOfCountry(const rt::Value &pais, rt::Value &zona) = 0;
    virtual void importFlatPrice(const rt::Value &zona, rt::Value &precio) = 0;
    virtual void importPrice(const rt::Value &zona, const rt::Value &peso, rt::Value &precio) = 0;
};

// The readings over the main database's rate tables.
class SqlRateReadings : public RateReadings
{
public:
    explicit SqlRateReadings(rt::Transaction *transaction) : m_tx(transaction) {}

    void exportZoneOfCity(const rt::Value &pais, const rt::Value &ciudad, rt::Value &zona) override;
    void exportZoneOfCountry(const rt::Value &pais, rt::Value &zona) override;
    void exportFlatPrice(const rt::Value &zona, const rt::Value &tipo, rt::Value &precio) override;
    void exportPrice(const rt::Value &zona, const rt::Value &peso, const rt::Value &tipo, rt::Value &precio) override;
    void exportTop(const rt::Value &zona, const rt::Value &tipo, rt::Value &pesoMax, rt::Value &precioMax) override;
    void exportExcess(const rt::Value &zona, const rt::Value &tipo, rt::Value &adicional, rt::Value &frecuencia) override;
    void importZoneOfCity(const rt::Value &pais, const rt::Value &ciudad, rt::Value &zona) override;
    void importZoneOfCountry(const rt::Value &pais, rt::Value &zona) override;
    void importFlatPrice(const rt::Value &zona, rt::Value &precio) override;
    void importPrice(const rt::Value &zona, const rt::Value &peso, rt::Value &precio) override;

private:
    rt::Transaction *m_tx;
};

// The fuel-surcharge and insurance percentages in force on a date: the period holding it, or
// when none holds it (or its value is 0 or null) the latest period ended on or before it; 0
// when there is none either.
struct PeriodPercentages
{
    rt::Decimal fuel = 0;
    rt::Decimal insurance = 0;
};
PeriodPercentages percentagesInForce(rt::Transaction *transaction, const QDate &date);
