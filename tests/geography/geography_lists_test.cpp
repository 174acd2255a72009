/*
 * Retrieves the geography lookup lists from the test database and compares them with direct
 * queries or with rows the tests insert. SetUp stores two countries, T01 with two cities and T02
 * with none, and each test then builds its list through store, which ties it to the suite's
 * connection. Row counts are checked against the tables, so the demo's own countries may change
 * without breaking a test. The ordering test also holds the server's order against the program's
 * own comparison.
 */
#include <gtest/gtest.h>

#include "country_fixture.h"
#include "geography/geography_dataobjects.h"
#include "runtime/datastore/datastore.h"
#include "runtime/value/text_order.h"

#include <algorithm>

namespace {

using geography_test::CountrySuite;

class GeographyListsTest : public CountrySuite
{
protected:
    void SetUp() override
    {
        CountrySuite::SetUp();
        // Nothing in this class removes these rows after a test, so they are cleared before being
        // inserted again, cities ahead of their countries.
        admin(QStringLiteral("DELETE FROM ciudades_int WHERE pais IN ('T01', 'T02')"));
        admin(QStringLiteral("DELETE FROM paises WHERE pais IN ('T01', 'T02')"));
        admin(QStringLiteral("INSERT INTO paises VALUES ('T01', 'Aaa Tierra'), ('T02', 'Aab Vacia')"));
        // Name order and number order disagree on purpose: by name Alfa (7) comes before Zeta (2),
        // so a list sorted by number would be caught.
        admin(QStringLiteral("INSERT INTO ciudades_int VALUES ('T01', 2, 'Zeta'), ('T01', 7, 'Alfa')"));
    }

    rt::DataStore *store(const QString &name)
    {
        // m_owner is the parent and deletes the store when the test's fixture goes, so callers
        // must not delete it.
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
    // Rows count from 1 and Find gives no positive row when nothing matches, so the read below
    // needs this stop.
    ASSERT_GT(found, 0);
    EXPECT_EQ(list->GetItemString(found, QStringLiteral("descripcion")).toString(), QStringLiteral("Aaa Tierra"));
}

// The server orders the list as the program's own sorts do: accents and case only break ties,
// and "ñ" is a letter after "n".
TEST_F(GeographyListsTest, CountryListComesInTheOrderTheProgramSortsIn)
{
    const QStringList expected = {QStringLiteral("Bélgica S"), QStringLiteral("Brasil S"),     QStringLiteral("nube S"),
                                  QStringLiteral("Nube S"),    QStringLiteral("Nueva S"),      QStringLiteral("Ñandutí S"),
                                  QStringLiteral("Países Bajos S"), QStringLiteral("Paraguay S")};
    QStringList sorted = expected;
    // Starting from the reverse order makes the sort do the work; a comparison that called
    // everything equal could not pass by leaving the list as it was.
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return rt::compareTextsForSort(a, b) < 0; });
    ASSERT_EQ(sorted, expected) << "the program's sort";

    admin(QStringLiteral("DELETE FROM paises WHERE pais LIKE 'S0_'"));
    // Codes run against the names: S00 gets the last one, "Paraguay S", and S07 the first,
    // "Bélgica S". A list ordered by code or by insertion would therefore come out reversed.
    for (qsizetype n = 0; n < expected.size(); ++n)
        admin(QStringLiteral("INSERT INTO paises VALUES (?, ?)"), {QStringLiteral("S0%1").arg(n), expected[expected.size() - 1 - n]});
    rt::DataStore *list = store(kDddwPaisesLista);
    list->Retrieve();
    QStringList listed;
    // The other countries in the table are skipped, so only the relative order of the S0 rows
    // counts.
    for (long row = 1; row <= list->RowCount(); ++row) {
        if (list->GetItemString(row, QStringLiteral("pais")).toString().startsWith(QLatin1String("S0")))
            listed << list->GetItemString(row, QStringLiteral("descripcion")).toString().trimmed();
    }
    // SetUp clears only T01 and T02, so this test has to take its own rows away.
    admin(QStringLiteral("DELETE FROM paises WHERE pais LIKE 'S0_'"));
    EXPECT_EQ(listed, expected);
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
