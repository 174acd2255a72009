#include <gtest/gtest.h>

#include "country_fixture.h"
#include "geography/geography_dataobjects.h"
#include "runtime/datastore/datastore.h"

namespace {

using geography_test::CountrySuite;

class GeographyListsTest : public CountrySuite
{
protected:
    void SetUp() override
    {
        CountrySuite::SetUp();
        admin(QStringLiteral("DELETE FROM ciudades_int WHERE pais IN ('T01', 'T02')"));
        admin(QStringLiteral("DELETE FROM paises WHERE pais IN ('T01', 'T02')"));
        admin(QStringLiteral("INSERT INTO paises VALUES ('T01', 'Aaa Tierra'), ('T02', 'Aab Vacia')"));
        admin(QStringLiteral("INSERT INTO ciudades_int VALUES ('T01', 2, 'Zeta'), ('T01', 7, 'Alfa')"));
    }

    rt::DataStore *store(const QString &name)
    {
        auto *ds = new rt::DataStore(name, &m_owner);
        ds->SetTransObject(m_sqlca.get());
        return ds;
    }

    QObject m_owner;
};

TEST_F(GeographyListsTest, CountryListHoldsEveryCountryByName)
{
    rt::DataStore *list = store(kDddwPaisesLista);
    EXPECT_EQ(list->Retrieve(), count(QStringLiteral("select count(*) from paises")));
    EXPECT_EQ(list->GetItemString(1, QStringLiteral("pais")).toString(),
              scalar(QStringLiteral("select pais from paises order by descripcion limit 1")).toString());
    const long found = list->Find(QStringLiteral("pais = 'T01'"), 1, list->RowCount());
    ASSERT_GT(found, 0);
    EXPECT_EQ(list->GetItemString(found, QStringLiteral("descripcion")).toString(), QStringLiteral("Aaa Tierra"));
}

TEST_F(GeographyListsTest, CityListHoldsTheCitiesOfOneCountryByName)
{
    rt::DataStore *list = store(kDddwCiudadesintLista);
    ASSERT_EQ(list->Retrieve(QStringLiteral("T01")), 2);
    EXPECT_EQ(list->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Alfa"));
    EXPECT_EQ(list->GetItemNumber(1, QStringLiteral("ciudad")).toLong(), 7);
    EXPECT_EQ(list->Retrieve(QStringLiteral("T02")), 0);   // a country without cities
}

TEST_F(GeographyListsTest, ZoneAndCodeListsRetrieve)
{
    EXPECT_EQ(store(kDddwZonasintLista)->Retrieve(), count(QStringLiteral("select count(*) from zonas_int")));
    rt::DataStore *codes = store(kDddwPaisDescripcion);
    EXPECT_EQ(codes->Retrieve(), count(QStringLiteral("select count(*) from paises")));
    EXPECT_GT(codes->Find(QStringLiteral("pais = 'T02' and descripcion = 'Aab Vacia'"), 1, codes->RowCount()), 0);
}

} // namespace
