/*
 * Checks the rate lists against rows written for each test. The first test builds a data store for
 * each list, retrieves it on the suite's connection and compares the shown column with the
 * expected texts. The second retrieves two geography grids and asks what they display for a stored
 * code, which has to come from the currency and shipment type lists.
 */
#include <gtest/gtest.h>

#include "geography/dw_ww_zonas_ini.h"
#include "geography/zone_dataobjects.h"
#include "rates/rate_lists.h"
#include "rates_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"

namespace {

// RatesSuite with one zone, its currency and one tariff row, enough for both the lists and the
// geography grids.
class RateListsTest : public rates_test::RatesSuite
{
protected:
    void SetUp() override
    {
        RatesSuite::SetUp();
        // The zone tables need a TRUNCATE of their own because RatesSuite does not empty them.
        // Currencies and types go in against the expected order: U$S is number 1 and $ number 2,
        // so neither insertion nor key order gives "$", "U$S".
        admin(QStringLiteral(
            "INSERT INTO tipo_envio_int (tipo, descripcion, sigla) VALUES (1, 'Paquetes', 'PAQ'), (2, 'Documentos', 'DOC');"
            "INSERT INTO monedas VALUES (1, 'U$S', 'Dolar'), (2, '$', 'Peso');"
            "INSERT INTO zonas_exportacion VALUES (9, 'Europa'), (4, 'Asia');"
            "TRUNCATE zonas_int, paises_x_zonas, tarifario_x_zona CASCADE;"
            "INSERT INTO zonas_int (zona, descripcion, moneda) VALUES (1, 'Norte', 2);"
            "INSERT INTO tarifario_x_zona (zona, tipo, peso_base, monto_base) VALUES (1, 2, 0.5, 10);"));
    }

    rt::DataStore *store(const QString &name)
    {
        auto *ds = new rt::DataStore(name, &m_owner);
        ds->SetTransObject(m_sqlca.get());
        return ds;
    }

    QObject m_owner;
};

TEST_F(RateListsTest, ListsHoldTheirTableInTheirOrder)
{
    const struct
    {
        const QString &list;
        const char *shown;
        QStringList expected;
    } cases[] = {
        {kDddwTipoEnvio, "sigla", {"DOC", "PAQ"}},
        {kDddwMonedasSimbLista, "simbolo", {"$", "U$S"}},
        {kDddwZonasExport, "zona", {"9", "4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        rt::DataStore *list = store(c.list);
        // An ASSERT, since comparing texts is pointless once the row count differs.
        ASSERT_EQ(list->Retrieve(), c.expected.size());
        QStringList shown;
        for (long row = 1; row <= list->RowCount(); ++row)
            shown << list->GetItem(row, QString::fromLatin1(c.shown)).toString();
        // This list promises no order, so both sides are sorted: 9, 4 and 4, 9 both compare as 4,
        // 9.
        if (c.list == kDddwZonasExport)
            shown.sort();   // the database's order
        QStringList expected = c.expected;
        if (c.list == kDddwZonasExport)
            expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(RateListsTest, TheGeographyZoneWindowsShowCurrencySymbolAndShipmentTypeCode)
{
    rt::DataGrid zones;
    zones.setDataObject(kDwWwZonasIni);
    zones.SetTransObject(m_sqlca.get());
    ASSERT_EQ(zones.Retrieve(), 1);
    // Zone 1 stores moneda 2, which the display turns into that currency's symbol.
    EXPECT_EQ(zones.LookUpDisplay(QStringLiteral("zonas_int_moneda"), 1), QStringLiteral("$"));
    rt::DataGrid tariff;
    tariff.setDataObject(kDwAbmZonasDetalles);
    tariff.SetTransObject(m_sqlca.get());
    ASSERT_EQ(tariff.Retrieve(rt::Value(rt::Decimal(1))), 1);
    // The row stores tipo 2, shown as its sigla and not as the number.
    EXPECT_EQ(tariff.LookUpDisplay(QStringLiteral("tipo"), 1), QStringLiteral("DOC"));
}

} // namespace
