// The country browse's list read as the browse reads it, its first screen apart, against the plain
// statement of the same search: the same rows in the same order, whichever way the first screen
// was found.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "country_fixture.h"
#include "geography/dw_ww_paises.h"
#include "runtime/datastore/datastore.h"
#include "support/union_member.h"

namespace {

// The plain statement of the list: countries by name, each country's cities by name (a country
// without cities once), narrowed by the country text or, when it is blank, by the city text; each
// row as "country code/city number".
const QString kPlainRows = QStringLiteral(
    "SELECT p.pais || '/' || coalesce(c.ciudad::text, '') FROM paises p LEFT JOIN ciudades_int c ON c.pais = p.pais "
    "WHERE CASE WHEN length(trim(?)) > 0 THEN p.descripcion ILIKE '%' || ? || '%' "
    "WHEN length(trim(?)) > 0 THEN c.descripcion ILIKE '%' || ? || '%' END "
    "ORDER BY p.descripcion, p.pais, c.descripcion, c.ciudad");

// Three countries sort before the demo's, a fourth without cities among them and a fifth named
// as the third; their cities are the test's own.
const QString kCountries = QStringLiteral(
    "INSERT INTO paises VALUES ('Q0A', 'Aaa 1'), ('Q0B', 'Aaa 2'), ('Q0E', 'Aaa 2 sin ciudades'), "
    "('Q0C', 'Aaa 3'), ('Q0D', 'Aaa 3')");

class CountryListFirstScreenTest : public geography_test::CountrySuite
{
protected:
    void SetUp() override
    {
        CountrySuite::SetUp();
        forgetTestRows();
        admin(kCountries);
    }
    void TearDown() override
    {
        forgetTestRows();
        CountrySuite::TearDown();
    }
    static void forgetTestRows()
    {
        admin(QStringLiteral("DELETE FROM ciudades_int WHERE pais LIKE 'Q0%'"));
        admin(QStringLiteral("DELETE FROM paises WHERE pais LIKE 'Q0%'"));
    }
    // `cities` cities named "Aa 00001" on, two of each name (the later city first by number), a
    // quarter in each of the four countries with cities in the list's order; those whose place
    // lies in `matching` end in " qwk".
    static void addCities(int cities, const std::vector<std::pair<int, int>> &matching)
    {
        admin(QStringLiteral("DELETE FROM ciudades_int WHERE pais LIKE 'Q0%'"));
        QStringList matches {QStringLiteral("false")};
        for (const auto &[from, to] : matching)
            matches << QStringLiteral("n BETWEEN %1 AND %2").arg(from).arg(to);
        admin(QStringLiteral("INSERT INTO ciudades_int (pais, ciudad, descripcion) SELECT "
                             "(ARRAY['Q0A', 'Q0B', 'Q0C', 'Q0D'])[1 + (n - 1) * 4 / %2], 100000 - n, "
                             "'Aa ' || lpad(((n + 1) / 2)::text, 5, '0') || CASE WHEN %1 THEN ' qwk' ELSE '' END "
                             "FROM generate_series(1, %2) n")
                  .arg(matches.join(QStringLiteral(" OR ")))
                  .arg(cities));
    }
    static QStringList plainRows(const QString &country, const QString &city, int limit = 0)
    {
        QSqlQuery q(database().admin());
        EXPECT_TRUE(q.prepare(limit > 0 ? kPlainRows + QStringLiteral(" LIMIT %1").arg(limit) : kPlainRows));
        for (const QString &bound : {country, country, city, city})
            q.addBindValue(bound);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }
};

// The first screen's statement run as the browse binds it: the rows it lists, and which of its
// parts answered (0 the search by country, 1 the first cities walked, 2 the walk gone on, 3 the
// matches sorted; -1 none).
struct FirstScreenAnswer
{
    QStringList rows;
    int part = -1;
};

FirstScreenAnswer firstScreenUnder(QSqlDatabase db, const FirstScreenWalk &bounds, const QString &country,
                                   const QString &city)
{
    const QString statement = countryListFirstScreen(bounds);
    FirstScreenAnswer answer;
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(QStringLiteral("SELECT pais || '/' || coalesce(ciudad::text, '') FROM (%1) AS screen")
                              .arg(statement)))
        << q.lastError().text().toStdString();
    q.bindValue(QStringLiteral(":pais"), country);
    q.bindValue(QStringLiteral(":ciudad"), city);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    while (q.next())
        answer.rows << q.value(0).toString();
    answer.part = intl::test::answeringUnionMember(db, QString(statement)
                                                           .replace(QStringLiteral(":pais"), intl::test::sqlLiteral(country))
                                                           .replace(QStringLiteral(":ciudad"), intl::test::sqlLiteral(city)));
    return answer;
}

TEST_F(CountryListFirstScreenTest, EveryWayToTheFirstScreenListsTheListsFirstScreenAtItsBounds)
{
    // Under these bounds the first 150 cities are walked, at most 250 matches counted, and with
    // that many the walk goes on to the 650th city. The places are those of the cities in the
    // list's order; the country texts list every city of their countries.
    constexpr FirstScreenWalk bounds {150, 250, 2};
    const struct
    {
        const char *label;
        int cities;
        std::vector<std::pair<int, int>> matching;
        int part;
    } cases[] = {
        {"a screen among the first cities, its last the last walked", 400, {{51, 150}, {300, 400}}, 1},
        {"one short of it there, few matches after", 400, {{52, 150}, {400, 400}}, 3},
        {"one match fewer than counted, the rest late", 1000, {{52, 150}, {851, 1000}}, 3},
        {"as many as counted, the screen filled on the walk on", 700, {{52, 150}, {451, 601}}, 2},
        {"the screen's last match the walk on's last city", 800, {{52, 150}, {650, 800}}, 2},
        {"the screen's last match one city past the walk on", 801, {{52, 150}, {651, 801}}, 3},
        {"fewer than a screen in all, among the first cities", 200, {{1, 50}}, 3},
        {"no match", 200, {}, -1},
    };
    const struct
    {
        QString country;
        QString city;
        bool byCity;
    } searches[] = {
        {QString(), QStringLiteral("qwk"), true},
        {QStringLiteral("  "), QStringLiteral(" QW"), true},   // a country text of blanks is none
        {QStringLiteral("aaa 3"), QStringLiteral("qwk"), false},   // the country text wins
        {QStringLiteral("aa"), QString(), false},
        {QStringLiteral("sin ciudades"), QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        addCities(c.cities, c.matching);
        for (const auto &search : searches) {
            SCOPED_TRACE(("\"" + search.country + "\" \"" + search.city + "\"").toStdString());
            const FirstScreenAnswer answer = firstScreenUnder(database().admin(), bounds, search.country, search.city);
            const QStringList expected = plainRows(search.country, search.city, rt::kFirstScreenRows);
            EXPECT_EQ(answer.rows, expected);
            EXPECT_EQ(answer.part, search.byCity ? c.part : 0);
        }
    }
}

TEST_F(CountryListFirstScreenTest, TheListReadAsTheBrowseReadsItHoldsThePlainStatementsRows)
{
    // late matches past the first cities walked and counted, as many as several screens
    addCities(3 * kCityWalkBounds.walkedFirst,
              {{1, 30}, {kCityWalkBounds.walkedFirst + 1, kCityWalkBounds.walkedFirst + 250}});
    admin(QStringLiteral("ANALYZE ciudades_int"));
    const struct
    {
        QString country;
        QString city;
    } searches[] = {
        {QString(), QStringLiteral("qwk")},   {QString(), QStringLiteral("a")},
        {QString(), QStringLiteral("aA 0")},  {QString(), QStringLiteral("%")},
        {QString(), QStringLiteral("_ 00")},  {QString(), QStringLiteral("encarna")},
        {QString(), QStringLiteral("zzqq")},  {QStringLiteral("a"), QString()},
        {QStringLiteral("aaa"), QStringLiteral("zzqq")},   {QStringLiteral("%"), QString()},
        {QStringLiteral("ESPA"), QString()},  {QString(), QString()},
    };
    for (const auto &search : searches) {
        SCOPED_TRACE(("\"" + search.country + "\" \"" + search.city + "\"").toStdString());
        rt::DataStore store(kDwWwPaises);
        store.SetTransObject(m_sqlca.get());
        store.Retrieve(search.country, search.city);
        QElapsedTimer waited;
        waited.start();
        while (store.isRetrieving() && waited.elapsed() < 20000)
            QCoreApplication::processEvents();
        ASSERT_FALSE(store.isRetrieving());
        QStringList rows;
        for (long row = 1; row <= store.RowCount(); ++row) {
            const rt::Value city = store.GetItem(row, QStringLiteral("ciudades_int_ciudad"));
            rows << store.GetItemString(row, QStringLiteral("paises_pais")).toString().trimmed() + QLatin1Char('/')
                        + (city.isNull() ? QString() : QString::number(city.toLong()));
        }
        EXPECT_EQ(rows, plainRows(search.country, search.city));
    }
}

} // namespace
