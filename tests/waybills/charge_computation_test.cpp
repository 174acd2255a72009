/*
 * Prices waybills held in memory against the rate tables of a test database and compares the
 * amounts written back. The fixture's rowOf turns a compact case into a row, and check runs
 * computeCharges on it and compares the result, so many of the tests are tables of cases. In the
 * figures, fuel is a percentage of the tariff alone, and the total adds the tariff, the fuel and
 * the charges whose switch is on. Tests that need rates of their own insert them through admin and
 * remove them at the end. The last test leaves the charges aside and checks how fuel and insurance
 * percentages are read by date.
 */
#include <gtest/gtest.h>

#include "runtime/datastore/column_scale.h"
#include "runtime/sql/transaction.h"
#include "waybill_fixture.h"
#include "waybills/charge_computation.h"
#include "waybills/waybill_dataobjects.h"
#include "rates/rate_reading.h"

using waybills_test::dec;
using waybills_test::MemoryChargeRow;

namespace {

// A row that holds each value written as the waybill's column stores it, as the form's grid does.
class ColumnPlacesRow : public MemoryChargeRow
{
public:
    // The values already in `row` are copied as they are; only what is set afterwards goes through
    // the rounding in setItem.
    explicit ColumnPlacesRow(const MemoryChargeRow &row)
        : MemoryChargeRow(row), m_waybill(rt::DataObjectRegistry::instance().find(kDwAbmGuiasInt))
    {
    }
    // computeCharges writes through this override, so a result with four decimals is held with the
    // places of its column: 12.0006 is kept as 12.001. Anything that reads the item afterwards
    // gets the rounded value.
    void setItem(const QString &column, const rt::Value &value) override
    {
        // A negative index means that the waybill has no such column, and the value is then kept
        // unrounded.
        const int c = m_waybill->columnIndex(column);
        MemoryChargeRow::setItem(column, c < 0 ? value : rt::asColumnStores(m_waybill->columns[c], value));
    }

private:
    std::shared_ptr<const rt::DataObject> m_waybill;
};

class ChargeComputationTest : public waybills_test::WaybillSuite
{
protected:
    // One case in the order in which the tables below spell it out. The trailing members have
    // defaults, so a short case has no dimensions, 10 % fuel and every switch off.
    struct Waybill
    {
        const char *name;
        // One letter. In these cases "E" and "D" are priced by the export tables and "I" by the
        // import ones, while "G", "C", "B" and an empty service have no tariff.
        const char *service;
        const char *pais;
        // 64 bits wide, as is `tipo`, because cases use codes such as 3000000002 that a signed
        // 32-bit number cannot hold.
        std::int64_t ciudad;
        std::int64_t tipo;
        const char *peso;            // null: no weight
        int dims[3] = {0, 0, 0};     // 0: no dimensions
        const char *fuel = "10";     // null: no fuel percentage
        const char *switches = "";   // letters of the switches on: s(eguro) o(tros) f(lete) a(dmin) e(xterior)
    };
    struct Expected
    {
        const char *total;           // null: a null total
        const char *fuel;
        const char *insurance;
        // Null means more than "not compared": check then requires that the column was never
        // written.
        const char *volumetric = nullptr;
        bool frequencyMissing = false;
    };

    // Fills the inputs only. The amounts to be computed stay unset, so a later look at written()
    // tells whether computeCharges wrote them.
    static MemoryChargeRow rowOf(const Waybill &w)
    {
        MemoryChargeRow row;
        row.setItem(QStringLiteral("tipo_servicio"), rt::Value(QString::fromLatin1(w.service)));
        row.setItem(QStringLiteral("pais"), rt::Value(QString::fromLatin1(w.pais)));
        row.setItem(QStringLiteral("ciudad"), rt::Value(rt::Decimal(w.ciudad)));
        row.setItem(QStringLiteral("tipo"), rt::Value(rt::Decimal(w.tipo)));
        row.setItem(QStringLiteral("peso"), w.peso ? rt::Value(dec(w.peso)) : rt::Value::null(rt::ValueType::Decimal));
        const char *dimColumns[] = {"m_ancho", "m_alto", "m_largo"};
        for (int i = 0; i < 3; ++i) {
            // A 0 becomes a null dimension, so a case cannot express a dimension that is present
            // but zero.
            row.setItem(QString::fromLatin1(dimColumns[i]), w.dims[i] ? rt::Value(rt::Decimal(w.dims[i]))
                                                                      : rt::Value::null(rt::ValueType::Decimal));
        }
        row.setItem(QStringLiteral("fuel_porc"), w.fuel ? rt::Value(dec(w.fuel)) : rt::Value::null(rt::ValueType::Decimal));
        const QString on = QString::fromLatin1(w.switches);
        // Every switch is written, as "S" or "N", so that none is left null.
        const auto sw = [&](const char *column, char letter) {
            row.setItem(QString::fromLatin1(column), rt::Value(on.contains(QLatin1Char(letter)) ? QStringLiteral("S")
                                                                                               : QStringLiteral("N")));
        };
        sw("seguro_op", 's');
        sw("otros_op", 'o');
        sw("flete_op", 'f');
        sw("gastos_administrativos_op", 'a');
        sw("gastos_exterior_op", 'e');
        // amounts that count only while their switch is on
        row.setItem(QStringLiteral("seguroporc"), rt::Value(dec("2")));
        // Insurance is 2 % of 100, that is 2. The five switched amounts 2, 4, 5, 3 and 1.5 all
        // differ, so a charge taken under the wrong switch shows in the total.
        row.setItem(QStringLiteral("vdeclarado"), rt::Value(dec("100")));
        row.setItem(QStringLiteral("otros"), rt::Value(dec("4")));
        row.setItem(QStringLiteral("flete"), rt::Value(dec("5")));
        row.setItem(QStringLiteral("gastos_administrativos"), rt::Value(dec("3")));
        row.setItem(QStringLiteral("gastos_exterior"), rt::Value(dec("1.5")));
        return row;
    }

    static void expectAmount(const MemoryChargeRow &row, const char *column, const char *expected)
    {
        const rt::Value v = row.item(QString::fromLatin1(column));
        if (!expected) {
            EXPECT_TRUE(v.isNull()) << column << " = " << v.toString().toStdString();
            return;
        }
        // ASSERT leaves only this helper. The calling test goes on with its next amounts and still
        // reaches the statements that delete its rows.
        ASSERT_FALSE(v.isNull()) << column;
        EXPECT_EQ(v.toDecimal(), dec(expected)) << column << " = " << v.toString().toStdString();
    }

    void check(const Waybill &w, const Expected &e)
    {
        SCOPED_TRACE(w.name);
        MemoryChargeRow row = rowOf(w);
        const ChargeOutcome outcome = computeCharges(row, *m_sqlca);
        // A row must count as priced even where the total is null or zero, so cases in which
        // nothing is computed cannot go through check.
        EXPECT_TRUE(outcome.priced);
        EXPECT_EQ(outcome.frequencyMissing, e.frequencyMissing);
        expectAmount(row, "total", e.total);
        expectAmount(row, "fuel_total", e.fuel);
        expectAmount(row, "seguro_total", e.insurance);
        if (e.volumetric)
            expectAmount(row, "m_peso_volumetrico", e.volumetric);
        else
            EXPECT_FALSE(row.written(QStringLiteral("m_peso_volumetrico")));
    }
};

// The weight is cut to three decimals and raised to the next half kilogram: 12.0004 reads as
// 12.000 and stays 12, or 24 halves at 2.50, giving 60 and 6 of fuel. By contrast 0.501 becomes 1
// kg. The volumetric weight is the product of the sides divided by 5000, so 50x40x30 gives 12, and
// the larger of the two weights is charged.
TEST_F(ChargeComputationTest, PricesExportsByTheSteppedChargeableWeight)
{
    // zone 10 (country 901 as a whole): 2.50 per half kilogram, fuel 10 %
    const std::pair<Waybill, Expected> cases[] = {
        {{"0,001 kg is half a kilo", "E", "901", 1, 2, "0.001"}, {"2.75", "0.25", "0"}},
        {{"0,5 kg", "E", "901", 1, 2, "0.5"}, {"2.75", "0.25", "0"}},
        {{"0,501 kg is a kilo", "E", "901", 1, 2, "0.501"}, {"5.5", "0.5", "0"}},
        {{"1,5972 kg is two", "D", "901", 1, 2, "1.5972"}, {"11", "1", "0"}},
        {{"12,0004 kg is twelve", "E", "901", 1, 2, "12.0004"}, {"66", "6", "0"}},
        {{"12,5 kg", "E", "901", 1, 2, "12.5"}, {"68.75", "6.25", "0"}},
        {{"21,5 kg beyond the table: 100 + 3 steps of 10", "E", "901", 1, 2, "21.5"}, {"143", "13", "0"}},
        {{"volumetric 50x40x30 = 12 kg over 10 real", "E", "901", 1, 2, "10", {50, 40, 30}}, {"66", "6", "0", "12"}},
        {{"real 15 kg over volumetric 12", "E", "901", 1, 2, "15", {50, 40, 30}}, {"82.5", "7.5", "0", "12"}},
        {{"volumetric 0,2 equal to the real weight", "E", "901", 1, 2, "0.2", {10, 10, 10}},
         {"2.75", "0.25", "0", "0.2"}},
        {{"volumetric 1,5972 read back: two kilos", "E", "901", 1, 2, "0.1", {11, 22, 33}},
         {"11", "1", "0", "1.5972"}},
        {{"type 1 is flat whatever the weight", "E", "901", 1, 1, "7"}, {"7.7", "0.7", "0"}},
        {{"city row wins over the country", "E", "901", 2, 2, "1"}, {"44", "4", "0"}},
        {{"a city code beyond 32 bits has its own row", "E", "901", 3000000002, 2, "1"}, {"44", "4", "0"}},
        {{"gap in the table priced below the top", "E", "901", 2, 2, "1.5"}, {"46.75", "4.25", "0"}},
        {{"country row with todas N: zone 0", "E", "902", 1, 2, "1"}, {"0", "0", "0", nullptr, true}},
        {{"excess step without tariff rows", "E", "904", 1, 2, "1"}, {nullptr, nullptr, "0"}},
    };
    for (const auto &[waybill, expected] : cases)
        check(waybill, expected);
}

// The volumetric weight is priced as computed, its first three decimals read by the half-kilogram
// step, while the row holds it to its column's three places: a fourth decimal rounded up into
// the third would cost half a kilogram more. Real weight 1 kg, zone 10, 10 % fuel.
TEST_F(ChargeComputationTest, PricesTheVolumetricWeightAsComputedWhileTheRowHoldsItRounded)
{
    // The sides are chosen for their fourth decimal: 9x59x113 is 60003, and divided by 5000 that
    // is 12.0006. Priced from the held 12.001 it would step up to 12.5 kg and cost 68.75 instead
    // of 66.
    const struct
    {
        const char *name;
        int dims[3];
        const char *held;
        const char *total;
    } cases[] = {
        {"12,0006 kg is twelve", {9, 59, 113}, "12.001", "66"},
        {"19,0008 kg is nineteen", {6, 42, 377}, "19.001", "104.5"},
        {"16,5006 kg is sixteen and a half", {9, 89, 103}, "16.501", "90.75"},
        {"5,5008 kg is five and a half", {6, 12, 382}, "5.501", "30.25"},
        {"7,0004 kg is seven", {22, 37, 43}, "7", "38.5"},
        {"11,4996 kg is eleven and a half", {7, 74, 111}, "11.5", "63.25"},
        {"3,9996 kg is four", {6, 33, 101}, "4", "22"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The real weight of 1 kg is below each volumetric one, so the volumetric weight sets the
        // price in every case.
        ColumnPlacesRow row(rowOf({c.name, "E", "901", 1, 2, "1", {c.dims[0], c.dims[1], c.dims[2]}}));
        EXPECT_TRUE(computeCharges(row, *m_sqlca).priced);
        // The held weight is rounded while the total follows the unrounded one, so the two checks
        // together catch a price computed from the stored value.
        expectAmount(row, "m_peso_volumetrico", c.held);
        expectAmount(row, "total", c.total);
    }
}

TEST_F(ChargeComputationTest, NoChargeComesOutNegativeMadeUpForAnEmptyPriceOrLostToABigZone)
{
    // 905 is zone 70: 1 kg 5.00, 5 kg 10.00 and 100.00 per further kilogram. 906 is zone 71:
    // 1 kg 5.00, 2 kg without a price, 3 kg 10.00, 1.00 per further kilogram, type 1 without a
    // price. 907 is zone 3.000.000.000: 0,5 kg 6.00.
    admin(QStringLiteral(
        "INSERT INTO destinos_pais_exportacion VALUES ('905', 'S', 70), ('906', 'S', 71), ('907', 'S', 3000000000);"
        "INSERT INTO tarifas_exportacion VALUES (70, 2, 1.0, 5.00), (70, 2, 5.0, 10.00), (71, 2, 1.0, 5.00),"
        " (71, 2, 2.0, NULL), (71, 2, 3.0, 10.00), (71, 1, 0.5, NULL), (3000000000, 2, 0.5, 6.00);"
        "INSERT INTO excedentes_exportacion VALUES (70, 2, 100.00, 1), (71, 2, 1.00, 1)"));
    // For 905 at 1.5 kg, going down from the 5 kg row at 100.00 per kilogram would take over 300
    // from a price of 10.00. A null total is expected there, not a negative one and not 0. The
    // same holds for rows whose price is null: neither a neighbouring row nor an excess step may
    // stand in for them.
    const std::pair<Waybill, Expected> cases[] = {
        {{"0 kg is the first half kilogram", "E", "901", 1, 2, "0"}, {"2.75", "0.25", "0"}},
        {{"0 kg below a gap: the step from 0,5 kg", "E", "901", 2, 2, "0"}, {"43.45", "3.95", "0"}},
        {{"a gap the step would price below 0", "E", "905", 1, 2, "1.5"}, {nullptr, nullptr, "0"}},
        {{"a row without a price: no step", "E", "906", 1, 2, "2"}, {nullptr, nullptr, "0"}},
        {{"a flat row without a price", "E", "906", 1, 1, "2"}, {nullptr, nullptr, "0"}},
        {{"a zone above 32 bits", "E", "907", 1, 2, "0.3"}, {"6.6", "0.6", "0"}},
    };
    for (const auto &[waybill, expected] : cases)
        check(waybill, expected);
    // Takes out just the countries and zones added above, which leaves the rates that other tests
    // count on.
    admin(QStringLiteral(
        "DELETE FROM destinos_pais_exportacion WHERE pais IN ('905', '906', '907');"
        "DELETE FROM tarifas_exportacion WHERE zona IN (70, 71, 3000000000);"
        "DELETE FROM excedentes_exportacion WHERE zona IN (70, 71)"));
}

// A shipment type takes ten digits: each is priced by its own tariff and excess rows, never by
// those of type 2147483647, the largest 32-bit number, which it was once cut to.
TEST_F(ChargeComputationTest, PricesShipmentTypesBeyondThirtyTwoBitsByTheirOwnRows)
{
    // Each type gets a price that none of the others has, so the total shows which row was read.
    // 2147483648 is the first value past the signed 32-bit range, and 4294967298 is 2 to the power
    // 32 plus 2, which would turn into type 2 if only its low 32 bits were kept.
    admin(QStringLiteral(
        "INSERT INTO tarifas_exportacion VALUES (10, 9999999999, 1.0, 22.22), (10, 2147483648, 1.0, 30.00),"
        " (10, 4294967298, 1.0, 60.00);"
        "INSERT INTO excedentes_exportacion VALUES (10, 2147483648, 10.00, 0.5), (10, 4294967298, 20.00, 1)"));
    // 2.3 kg is charged as 2.5, which is 1.5 kg beyond the only row at 1 kg. With 10.00 per 0.5 kg
    // that makes 30 + 30 = 60 and 6 of fuel; with 20.00 per kilogram it makes 60 + 30 = 90 and 9
    // of fuel.
    const std::pair<Waybill, Expected> cases[] = {
        {{"type 9999999999", "E", "901", 1, 9999999999, "0.9"}, {"24.442", "2.222", "0"}},
        {{"type 2147483648 beyond its table: 30 + 3 steps of 10", "E", "901", 1, 2147483648, "2.3"}, {"66", "6", "0"}},
        {{"type 4294967298 beyond its table: 60 + 1,5 kg at 20", "E", "901", 1, 4294967298, "2.3"}, {"99", "9", "0"}},
    };
    for (const auto &[waybill, expected] : cases)
        check(waybill, expected);
    // with a type 2147483647 of its own, the larger types still read theirs
    admin(QStringLiteral("INSERT INTO tarifas_exportacion VALUES (10, 2147483647, 1.0, 50.00)"));
    // Now a cut type would find a row: it would read 50.00 and give 55, where the type's own 22.22
    // with 10 % fuel gives 24.442.
    check({"type 9999999999 beside type 2147483647", "E", "901", 1, 9999999999, "0.9"}, {"24.442", "2.222", "0"});
    // The bound is one below the largest 32-bit number so that the row of type 2147483647 goes as
    // well.
    admin(QStringLiteral(
        "DELETE FROM tarifas_exportacion WHERE tipo > 2147483646;"
        "DELETE FROM excedentes_exportacion WHERE tipo > 2147483646"));
}

TEST_F(ChargeComputationTest, PricesImportsByOriginWithTheExcessOfTheExportTables)
{
    // Imports find their zone by the origin, but weight beyond the import table is charged from
    // the export excess rows: 50 plus two steps of 4 is 58, and 5.8 of fuel makes 63.8. Type 1
    // costs 9 plus fuel at 7 kg as it would at any weight.
    const std::pair<Waybill, Expected> cases[] = {
        {{"origin country zone 40", "I", "903", 1, 2, "0.3"}, {"9.9", "0.9", "0"}},
        {{"7 kg beyond: export zone 40, 50 + 2 x 4", "I", "903", 1, 2, "7"}, {"63.8", "5.8", "0"}},
        {{"type 1 by zone alone", "I", "903", 1, 1, "7"}, {"9.9", "0.9", "0"}},
        {{"origin city zone 50", "I", "903", 2, 2, "1"}, {"12.1", "1.1", "0"}},
    };
    for (const auto &[waybill, expected] : cases)
        check(waybill, expected);
}

TEST_F(ChargeComputationTest, AddsTheSwitchedChargesAndWritesWhatDoesNotApplyAsZero)
{
    // Fuel is taken on the 2.50 of tariff alone, so it stays 0.25 with all switches on. Without a
    // fuel percentage, or without a tariff, fuel_total must be written as 0 and not as null, since
    // a null part would make the whole total null.
    const std::pair<Waybill, Expected> cases[] = {
        {{"all switches on: 2.50 + 0.25 + 2 + 4 + 5 + 3 + 1.5", "E", "901", 1, 2, "0.5", {}, "10", "soface"},
         {"18.25", "0.25", "2"}},
        {{"all switches off", "E", "901", 1, 2, "0.5", {}, "10", ""}, {"2.75", "0.25", "0"}},
        {{"insurance alone", "E", "901", 1, 2, "0.5", {}, "10", "s"}, {"4.75", "0.25", "2"}},
        {{"no fuel percentage", "E", "901", 1, 2, "0.5", {}, nullptr, "o"}, {"6.5", "0", "0"}},
        {{"co-mail: no tariff, no fuel", "G", "901", 1, 2, "0.5", {}, "10", "soface"}, {"15.5", "0", "2"}},
        {{"export FC: no tariff", "C", "901", 1, 2, "0.5", {}, "10", "f"}, {"5", "0", "0"}},
        {{"import FD: no tariff", "B", "903", 1, 2, "0.5", {}, "10", "a"}, {"3", "0", "0"}},
        {{"no service", "", "901", 1, 2, "0.5", {}, "10", ""}, {"0", "0", "0"}},
    };
    for (const auto &[waybill, expected] : cases)
        check(waybill, expected);
}

// A save checks that another user changed none of the price's inputs: every column the pricing
// reads must be one of them, or a change to it would slip past the check. The charges it writes
// are no input.
TEST_F(ChargeComputationTest, EveryColumnThePriceReadsIsAPriceInput)
{
    // All switches and all three dimensions are set so that the optional parts of the computation
    // run and their columns are read too.
    MemoryChargeRow row = rowOf({"every switch on, with dimensions", "D", "901", 1, 2, "1", {50, 40, 30}, "10",
                                 "soface"});
    computeCharges(row, *m_sqlca);
    for (const QString &column : row.read()) {
        // Charge columns are accepted as well, because the computation may read back an amount
        // that it has written itself.
        EXPECT_TRUE(chargeInputColumns().contains(column) || chargeColumns().contains(column))
            << column.toStdString();
    }
    // The opposite direction: with everything switched on, each column declared as a charge really
    // has to be written.
    for (const QString &column : chargeColumns())
        EXPECT_TRUE(row.written(column)) << column.toStdString();
}

TEST_F(ChargeComputationTest, InsuranceWithoutDeclaredValueGivesANullTotal)
{
    MemoryChargeRow row = rowOf({"", "E", "901", 1, 2, "0.5", {}, "10", "s"});
    // The switch stays on with 2 % set, so only the declared value is missing. The insurance is
    // then unknown, not 0, and the total that includes it has to be null too.
    row.setItem(QStringLiteral("vdeclarado"), rt::Value::null(rt::ValueType::Decimal));
    computeCharges(row, *m_sqlca);
    EXPECT_TRUE(row.item(QStringLiteral("seguro_total")).isNull());
    EXPECT_TRUE(row.item(QStringLiteral("total")).isNull());
}

TEST_F(ChargeComputationTest, WithoutPlaceOrWeightNothingIsWritten)
{
    // Each is removed in turn from a row that is otherwise complete.
    const char *missing[] = {"pais", "ciudad", "peso"};
    for (const char *column : missing) {
        SCOPED_TRACE(column);
        MemoryChargeRow row = rowOf({"", "E", "901", 1, 2, "10", {50, 40, 30}});
        // A null of decimal type serves for all three, the text column "pais" included, as only
        // the absence of a value matters.
        row.setItem(QString::fromLatin1(column), rt::Value::null(rt::ValueType::Decimal));
        // Not even the volumetric weight may be written, though the dimensions alone would give
        // 12. A row that cannot be priced keeps the amounts it had.
        EXPECT_FALSE(computeCharges(row, *m_sqlca).priced);
        for (const char *written : {"total", "fuel_total", "seguro_total", "m_peso_volumetrico"})
            EXPECT_FALSE(row.written(QString::fromLatin1(written))) << written;
    }
}

TEST_F(ChargeComputationTest, AMissingRateTableDoesNotSpoilTheLookUpsAfterIt)
{
    // With the table renamed the city look-up ends in a database error, which is a different path
    // from finding no row for the city.
    admin(QStringLiteral("ALTER TABLE destinos_ciudad_exportacion RENAME TO destinos_ciudad_exportacion_aparte"));
    // work another window left pending on the shared connection
    EXPECT_EQ(m_sqlca->execute(QStringLiteral("insert into guias (guia) values ('7777777')")), 0);
    // the failed city look-up leaves zone 0 and the country's zone prices the waybill
    check({"city table missing", "E", "901", 1, 2, "0.5"}, {"2.75", "0.25", "0"});
    // In PostgreSQL an error inside a transaction makes the statements after it fail until it is
    // rolled back, wholly or to a savepoint. A correct price here shows that the failed look-up
    // was contained.
    check({"after it, again", "E", "901", 1, 2, "12.5"}, {"68.75", "6.25", "0"});
    // Success alone proves little, since PostgreSQL answers the commit of a failed transaction by
    // rolling it back. The count below is what shows that the pending insert survived the failed
    // look-ups.
    EXPECT_EQ(m_sqlca->commit(), 0);
    admin(QStringLiteral("ALTER TABLE destinos_ciudad_exportacion_aparte RENAME TO destinos_ciudad_exportacion"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias where guia = '7777777'")), 1);
    admin(QStringLiteral("DELETE FROM guias WHERE guia = '7777777'"));
}

// The waybill takes its percentages through these readings: the cases its periods were made for.
TEST_F(ChargeComputationTest, PercentagesInForceFollowThePeriods)
{
    // Where no usable period covers the date, the last percentage before it goes on applying: on
    // 2026-01-15 fuel is still the 20 that began on 2025-07-01. Before the first period there is
    // nothing to carry on, and both read as 0.
    const struct
    {
        const char *date, *fuel, *insurance;
    } cases[] = {
        {"2025-03-10", "10", "1.5"},   // inside
        {"2025-01-01", "10", "1.5"},   // first day
        {"2025-06-30", "10", "1.5"},   // last day
        {"2025-07-01", "20", "1.5"},
        {"2026-01-15", "20", "1.5"},   // fuel in a gap; insurance in a period without value
        {"2026-03-15", "20", "1.5"},   // fuel period of 0 counts as none
        {"2024-12-31", "0", "0"},      // before every period
    };
    // Fuel and insurance are read for the same date but have periods of their own, so one can
    // change while the other stays: between 2025-06-30 and 2025-07-01 fuel goes from 10 to 20 and
    // insurance keeps 1.5.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        const QDate date = QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate);
        EXPECT_EQ(rate_reading::periodPercentage(*m_sqlca, rate_reading::Period::Fuel, date).value.toDecimal(), dec(c.fuel));
        EXPECT_EQ(rate_reading::periodPercentage(*m_sqlca, rate_reading::Period::Insurance, date).value.toDecimal(),
                  dec(c.insurance));
    }
}

} // namespace
