/*
 * Checks the rate readings against tables seeded for each test: the zone of a city, the price of a
 * weight, the excess step and the percentage valid on a date. Pricing is a chain, and the tariff
 * test follows it in order: the weight is rounded to half kilograms, the tariff is read, and if
 * that gives no usable price the excess step is read and applied. Results carry a status beside
 * their value, so the tests tell a missing row from a failed query.
 */
#include <gtest/gtest.h>

#include "rates/rate_reading.h"
#include "rates_fixture.h"

#include <optional>

namespace {

using rate_reading::Direction;
using rate_reading::Period;
using rate_reading::Status;
using rates_test::RatesSuite;

// Expected amounts are written as text so that no binary floating point rounding gets into the
// comparison.
rt::Decimal dec(const char *text)
{
    return rt::Decimal(text);
}

// Turns a status into text so that a failed comparison prints a word. The switch has no default,
// which lets a compiler warn when a new status is not handled here.
std::string statusName(Status status)
{
    switch (status) {
    case Status::Found:
        return "Found";
    case Status::NotFound:
        return "NotFound";
    case Status::Failed:
        return "Failed";
    }
    return "?";
}

class RateReadingTest : public RatesSuite
{
};

TEST_F(RateReadingTest, ZoneIsTheCityRowsThenTheWholeCountrysOfEachDirection)
{
    // The column order differs by direction. Export rows end with the zone, so ('AR', 10, 3) puts
    // city 10 in zone 3; import rows begin with it, so (11, 'AR', 10) puts city 10 in zone 11. The
    // S or N is the todas flag: S extends the zone to the whole country.
    admin(QStringLiteral(
        "INSERT INTO destinos_ciudad_exportacion VALUES ('AR', 10, 3), ('CL', 20, 7), ('PE', 1, 0),"
        " ('AR', 3000000000, 9), ('AR', 9999999999, 6);"
        "INSERT INTO destinos_pais_exportacion VALUES ('AR', 'S', 5), ('UY', 'N', 4), ('CL', 'N', 7), ('PE', 'S', 8);"
        "INSERT INTO origen_ciudad_importacion VALUES (11, 'AR', 10), (12, 'BR', 3), (15, 'BR', 4294967299);"
        "INSERT INTO origen_pais_importacion VALUES (13, 'AR', 'S'), (14, 'BR', 'N');"));
    const struct
    {
        Direction direction;
        const char *pais;
        std::int64_t ciudad;
        // Empty when no zone is expected, which must read as NotFound with a null value.
        std::optional<int> zona;
    } cases[] = {
        {Direction::Export, "AR", 10, 3},            // a city row wins over its country's other zone
        {Direction::Export, "AR", 11, 5},            // any other city: the whole country
        {Direction::Export, "CL", 20, 7},            // a listed city of a country listed with todas 'N'
        {Direction::Export, "CL", 21, std::nullopt}, // todas 'N' places no other city
        {Direction::Export, "UY", 1, std::nullopt},
        {Direction::Export, "XX", 1, std::nullopt},  // a country no zone lists
        {Direction::Export, "PE", 1, 8},             // zone 0 is no zone: the country decides
        {Direction::Export, "AR", 3000000000, 9},    // city codes beyond 32 bits have rows of their own
        {Direction::Export, "AR", 9999999999, 6},
        {Direction::Export, "AR", 4294967306, 5},    // 2^32 + 10 is not city 10
        {Direction::Import, "AR", 10, 11},
        {Direction::Import, "AR", 99, 13},
        {Direction::Import, "BR", 3, 12},
        {Direction::Import, "BR", 4, std::nullopt},
        {Direction::Import, "BR", 4294967299, 15},   // 2^32 + 3 is not city 3
        {Direction::Import, "CL", 20, std::nullopt}, // export rows never place an import
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.direction == Direction::Export ? "export " : "import ") + c.pais + " "
                     + std::to_string(c.ciudad));
        const rate_reading::Reading zone = rate_reading::zoneOf(*m_sqlca, c.direction, QString::fromUtf8(c.pais), c.ciudad);
        if (c.zona) {
            // Stops here on a wrong status, before a value that may be null is converted.
            ASSERT_EQ(statusName(zone.status), "Found");
            EXPECT_EQ(zone.value.toLong(), *c.zona);
        } else {
            EXPECT_EQ(statusName(zone.status), "NotFound");
            EXPECT_TRUE(zone.value.isNull());
        }
    }
}

// A plain TEST, because the rounding needs no database. Thousandths are cut before stepping:
// 3.0004 becomes 3.000 and stays 3, while 12.001 is over 12 and goes up to 12.5.
TEST(RateReadingWeight, StepsUpToTheNextHalfKilogram)
{
    const struct
    {
        const char *peso;
        const char *stepped;
    } cases[] = {
        {"12.000", "12"}, {"12.001", "12.5"}, {"12.5", "12.5"}, {"12.501", "13"}, {"12.999", "13"},
        {"0.001", "0.5"}, {"0.2", "0.5"},     {"0.5", "0.5"},   {"0.501", "1"},   {"20", "20"},
        {"1.5972", "2"},   // what a volumetric weight with four decimals reads as
        {"3.0004", "3"},   // decimals beyond the thousandth are ignored
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.peso);
        EXPECT_EQ(rate_reading::roundUpToHalfKilogram(dec(c.peso)), dec(c.stepped));
    }
}

class TariffReadingTest : public RatesSuite
{
protected:
    // Each further zone isolates one condition: zone 5 has a price of 0 and no excess row, and
    // zone 6 has an excess row and no tariff. Import rows hold zone, weight and price, with no
    // type column.
    void SetUp() override
    {
        RatesSuite::SetUp();
        // Zone 3, type 2: a row every half kilogram up to 20 kg at 5 per half kilogram, and an
        // excess of 10 per 0.5 kg. Type 1 is flat. Zone 4 type 2 has a step of length 0.
        admin(QStringLiteral(
            "INSERT INTO tarifas_exportacion SELECT 3, 2, g * 0.5, g * 5 FROM generate_series(1, 40) g;"
            "INSERT INTO tarifas_exportacion VALUES (3, 1, 0.5, 42), (4, 2, 0.5, 9), (5, 2, 0.5, 0);"
            "INSERT INTO excedentes_exportacion VALUES (3, 2, 10, 0.5), (4, 2, 10, 0), (6, 2, 10, 1);"
            "INSERT INTO tarifas_importacion VALUES (2, 0.5, 8), (2, 1.0, 12), (2, 10.0, 70);"));
    }
};

// Beyond the table the price is that of the highest weight plus one charge per step begun. For
// 21.5 kg that is 200 for 20 kg plus three steps of 10, which gives 230. For 20.2 kg the weight
// first becomes 20.5, one step over, which gives 210.
TEST_F(TariffReadingTest, PricesTheSteppedWeightAndBeyondTheTableByTheExcessStep)
{
    const struct
    {
        const char *label;
        Direction direction;
        int zona;
        int tipo;
        const char *peso; // chargeable weight, before the half-kilogram step
        const char *precio; // nullptr: no price at all
        bool excess;        // priced by the excess step
    } cases[] = {
        {"smallest weight", Direction::Export, 3, 2, "0.001", "5", false},
        {"exact half", Direction::Export, 3, 2, "0.5", "5", false},
        {"just over a half", Direction::Export, 3, 2, "0.501", "10", false},
        {"last row", Direction::Export, 3, 2, "20.0", "200", false},
        {"1.5 kg beyond", Direction::Export, 3, 2, "21.5", "230", true},
        {"a part of a step", Direction::Export, 3, 2, "20.2", "210", true},
        {"type 1 flat", Direction::Export, 3, 1, "7.3", "42", false},
        {"price 0 goes to the step", Direction::Export, 5, 2, "0.5", nullptr, true},
        {"import exact", Direction::Import, 2, 2, "0.7", "12", false},
        {"import flat by zone", Direction::Import, 2, 1, "55", "8", false},
        {"import gap", Direction::Import, 2, 2, "3", nullptr, true},
        {"unknown zone", Direction::Export, 0, 2, "1", nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Rounding has to come first, because tariff rows exist only at half kilogram weights:
        // 0.501 becomes 1 and finds the row priced 10.
        const rt::Decimal peso = rate_reading::roundUpToHalfKilogram(dec(c.peso));
        const rate_reading::Reading price = rate_reading::tariffPrice(*m_sqlca, c.direction, c.zona, c.tipo, peso);
        ASSERT_FALSE(price.failed()) << price.error.toStdString();
        // A missing row and a price of 0 both ask for the excess step.
        ASSERT_EQ(rate_reading::needsExcessStep(price), c.excess);
        rt::Value charged = price.value;
        if (c.excess) {
            // The step is read by zone and type alone, without a direction. The import gap asks
            // for zone 2, which has no excess row, and so ends with no price.
            const rate_reading::ExcessStep step = rate_reading::excessStep(*m_sqlca, c.zona, c.tipo);
            ASSERT_EQ(statusName(step.status), "Found");
            charged = rate_reading::excessPrice(step, peso);
        }
        if (c.precio) {
            ASSERT_FALSE(charged.isNull());
            EXPECT_EQ(charged.toDecimal(), dec(c.precio));
        } else {
            EXPECT_TRUE(charged.isNull());
        }
    }
}

// Separates three questions: whether the reading worked, whether it gave a usable step, and
// whether that step can price a weight. Zone 5 has no excess row and still reads as Found, so
// callers have to ask defined() and not rely on the status.
TEST_F(TariffReadingTest, AnExcessStepIsDefinedOnlyWithAPositiveFrequency)
{
    const struct
    {
        const char *label;
        int zona;
        bool defined;
        bool priced;
    } cases[] = {
        {"frecuencia 0.5", 3, true, true},
        {"frecuencia 0 refused", 4, false, false},
        {"no excess row", 5, false, false},
        {"step without tariff rows", 6, true, false}, // no highest weight to step from
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const rate_reading::ExcessStep step = rate_reading::excessStep(*m_sqlca, c.zona, 2);
        ASSERT_EQ(statusName(step.status), "Found");
        EXPECT_EQ(step.defined(), c.defined);
        // At 25 kg zone 3 has a price, as its table ends at 20 kg. Zone 6 has a valid step but no
        // weight to count from, so its price is null.
        EXPECT_EQ(!rate_reading::excessPrice(step, dec("25")).isNull(), c.priced);
    }
    // Comes after the loop because it overwrites the 0.5 that the first case needs. A negative and
    // a null frecuencia both leave the step undefined, as 0 does.
    admin(QStringLiteral("UPDATE excedentes_exportacion SET frecuencia = -1 WHERE zona = 3"));
    EXPECT_FALSE(rate_reading::excessStep(*m_sqlca, 3, 2).defined());
    admin(QStringLiteral("UPDATE excedentes_exportacion SET frecuencia = NULL WHERE zona = 3"));
    EXPECT_FALSE(rate_reading::excessStep(*m_sqlca, 3, 2).defined());
}

// Runs the same checks for fuel and for insurance, whose tables have the same columns.
class PeriodReadingTest : public RatesSuite, public ::testing::WithParamInterface<Period>
{
};

TEST_P(PeriodReadingTest, PercentageOfADateIsItsPeriodsElseTheLatestEndedOne)
{
    const QString table = GetParam() == Period::Fuel ? QStringLiteral("fuel_int") : QStringLiteral("seguros_int");
    // Queries the table on every call, so rows added between calls count.
    const auto percentage = [this](const QDate &d) { return rate_reading::periodPercentage(*m_sqlca, GetParam(), d); };

    const rate_reading::Reading none = percentage(QDate(2026, 1, 15));
    EXPECT_EQ(statusName(none.status), "NotFound");
    // With no period to use the value is 0 and not null, unlike a zone that is not found. Only the
    // status tells it from a real 0 percent.
    EXPECT_EQ(none.value.toDecimal(), dec("0"));

    // Period 2 has no valor, so 5 February falls inside it and still gets 5.5 from period 1, which
    // ended on 31 January.
    admin(QStringLiteral("INSERT INTO %1 VALUES (1, 5.50, '2026-01-01', '2026-01-31'), (2, NULL, '2026-02-01', "
                         "'2026-02-09'), (3, 7.25, '2026-02-10', '2026-02-28')")
              .arg(table));
    const struct
    {
        QDate d;
        const char *valor;
        Status status;
    } cases[] = {
        {QDate(2026, 1, 15), "5.5", Status::Found},
        {QDate(2026, 1, 1), "5.5", Status::Found},   // first day included
        {QDate(2026, 1, 31), "5.5", Status::Found},  // last day included
        {QDate(2026, 2, 5), "5.5", Status::Found},   // an empty valor: the period that ended last
        {QDate(2026, 2, 28), "7.25", Status::Found},
        {QDate(2026, 6, 1), "7.25", Status::Found},  // after the last period it goes on serving
        {QDate(2025, 12, 31), "0", Status::NotFound}, // before the first
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.d.toString(Qt::ISODate).toStdString());
        const rate_reading::Reading read = percentage(c.d);
        EXPECT_EQ(statusName(read.status), statusName(c.status));
        EXPECT_EQ(read.value.toDecimal(), dec(c.valor));
    }

    // Period 4 starts on 10 March, so on 5 March it must not be used yet; period 3, ended on 28
    // February, still serves.
    admin(QStringLiteral("INSERT INTO %1 VALUES (4, 3.00, '2026-03-10', '2026-03-20')").arg(table));
    EXPECT_EQ(percentage(QDate(2026, 3, 5)).value.toDecimal(), dec("7.25")); // in a gap: the one before it
}

// The generator names the instances, so test names end in /Fuel or /Insurance instead of an index.
INSTANTIATE_TEST_SUITE_P(FuelAndInsurance, PeriodReadingTest, ::testing::Values(Period::Fuel, Period::Insurance),
                         [](const ::testing::TestParamInfo<Period> &info) {
                             return info.param == Period::Fuel ? "Fuel" : "Insurance";
                         });

// PostgreSQL refuses further statements in a transaction once one has failed, until it is rolled
// back. The test leaves an uncommitted row on the shared connection, makes a reading fail, and
// checks that both the row and the connection can still be used.
TEST_F(RateReadingTest, AFailedReadingSaysSoAndKeepsTheCallersPendingWork)
{
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("INSERT INTO monedas VALUES (1, 'U$S', 'Dolar')")), 0);
    admin(QStringLiteral("ALTER TABLE fuel_int RENAME TO fuel_int_oculta"));
    const rate_reading::Reading fuel = rate_reading::periodPercentage(*m_sqlca, Period::Fuel, QDate(2026, 1, 1));
    // Renamed back before the first check, so that a failing assertion cannot leave the table
    // missing.
    admin(QStringLiteral("ALTER TABLE fuel_int_oculta RENAME TO fuel_int"));

    EXPECT_EQ(statusName(fuel.status), "Failed");
    EXPECT_TRUE(fuel.error.contains(QStringLiteral("fuel_int"))) << fuel.error.toStdString();
    rt::Value pending = rt::Value::null(rt::ValueType::Long);
    // Read on the same connection, the only one that sees the uncommitted row. A count of 1 shows
    // that the failed reading neither broke nor rolled back the transaction.
    ASSERT_EQ(m_sqlca->selectInto(QStringLiteral("select count(*) from monedas"), {}, {&pending}), 0);
    EXPECT_EQ(pending.toLong(), 1);
    EXPECT_EQ(rate_reading::zoneOf(*m_sqlca, Direction::Export, QStringLiteral("AR"), 1).status, Status::NotFound);
    // Ends the transaction open since the insert, dropping the currency row and its locks.
    m_sqlca->rollback();
}

} // namespace
