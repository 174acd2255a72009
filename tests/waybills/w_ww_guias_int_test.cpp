#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include "runtime/datagrid/datagrid.h"
#include "runtime/value/decimal.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/union_member.h"
#include "support/window_driver.h"
#include "waybill_fixture.h"
#include "waybills/w_abm_guias_int.h"
#include "waybills/ww_guias_int.h"

using intl::test::DialogScript;
using intl::test::OtherUserSave;
using intl::test::WindowDriver;
using waybills_test::dec;

namespace {

const QString kBrowse = QStringLiteral("w_ww_guias_int");

// The rows of a query of the list's columns, as listedRows() gives them.
QStringList rowsOf(QSqlQuery &q)
{
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << q.value(c).toString();
        rt::Decimal total;
        rt::decimalFromPlainString(q.value(6).toString(), total);
        cells << rt::decimalToPlainString(total);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
const QString kList = QStringLiteral("dw_1");

class WaybillBrowseTest : public waybills_test::WaybillSuite
{
protected:
    void SetUp() override
    {
        WaybillSuite::SetUp();
        admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, pais, ciudad, total) VALUES"
                             " ('4000001', 'ABETO SRL', 'Lima Norte', '901', 2, 10),"
                             " ('4000002', 'abeto minuscula', 'Otro', '901', 1, 11),"
                             " ('4000003', 'Pino', 'ABEDUL', '999', 1, 12),"
                             " ('4000004', 'Roble', 'Cedro', '901', 1, 13)"));
        admin(QStringLiteral("INSERT INTO guias_detalles (guia, mcarga, estado) VALUES ('4000004', 77, 1),"
                             " ('4000004', null, 1)"));
    }
    void TearDown() override
    {
        m_driver.reset();
        WaybillSuite::TearDown();
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia LIKE '4%' OR guia LIKE '0%'"));
        admin(QStringLiteral("DELETE FROM guias_detalles WHERE guia LIKE '4%'"));
    }

    rt::Window *openBrowse()
    {
        m_driver = WindowDriver::open(kBrowse);
        EXPECT_TRUE(m_driver);
        return m_driver ? m_driver->window() : nullptr;
    }
    void search(const QString &text)
    {
        m_driver->type(QStringLiteral("em_like"), text);
        m_driver->press(rt::vk::Enter);
    }
    QStringList listed()
    {
        QStringList numbers;
        rt::DataGrid *g = m_driver->grid(kList);
        for (long row = 1; row <= g->RowCount(); ++row)
            numbers << g->GetItemString(row, QStringLiteral("guias_internacionales_guia")).toString();
        return numbers;
    }
    // Every column of every row listed, the total as a plain decimal.
    QStringList listedRows()
    {
        static const char *const textColumns[] = {"guias_internacionales_guia", "guias_internacionales_remi_desc",
                                                  "guias_internacionales_cons_desc", "paises_descripcion",
                                                  "ciudades_int_descripcion", "guias_internacionales_facturamd"};
        QStringList rows;
        rt::DataGrid *g = m_driver->grid(kList);
        for (long row = 1; row <= g->RowCount(); ++row) {
            QStringList cells;
            for (const char *column : textColumns)
                cells << g->GetItemString(row, QString::fromLatin1(column)).toString();
            cells << rt::decimalToPlainString(g->GetItemDecimal(row, QStringLiteral("guias_internacionales_total")).toDecimal());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // What the browse must list for the text, read by a plain query of its own: the waybills whose
    // number, sender, invoice, consignee or city begins with the text, once each, in number order.
    QStringList matchedInNumberOrder(const QString &text)
    {
        QSqlQuery q(database().admin());
        q.prepare(QStringLiteral(
            "SELECT g.guia, g.remi_desc, g.cons_desc, p.descripcion, c.descripcion, g.facturamd, g.total::text "
            "FROM guias_internacionales g LEFT JOIN paises p ON p.pais = g.pais "
            "LEFT JOIN ciudades_int c ON c.pais = g.pais AND c.ciudad = g.ciudad "
            "WHERE g.guia LIKE ? || '%' OR g.remi_desc LIKE ? || '%' OR g.facturamd LIKE ? || '%' "
            "OR g.cons_desc LIKE ? || '%' OR c.descripcion LIKE ? || '%' ORDER BY g.guia"));
        for (int i = 0; i < 5; ++i)
            q.addBindValue(text);
        EXPECT_TRUE(q.exec());
        return rowsOf(q);
    }
    long selected() { return m_driver->grid(kList)->GetSelectedRow(0); }
    // The rest of the answer arrives while the user looks at the first screen.
    void waitForEveryRow()
    {
        rt::DataGrid *list = m_driver->grid(kList);
        QElapsedTimer waited;
        waited.start();
        while (list->store().isRetrieving() && waited.elapsed() < 10000)
            QCoreApplication::processEvents();
    }
    WindowDriver &driver() { return *m_driver; }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(WaybillBrowseTest, SearchesThePrefixOfFiveFieldsOnEnterOnly)
{
    openBrowse();
    driver().type(QStringLiteral("em_like"), QStringLiteral("400"));
    EXPECT_TRUE(listed().isEmpty()) << "typing alone never searches";
    const struct
    {
        const char *text;
        QStringList numbers;
    } cases[] = {
        {"400000", {"4000001", "4000002", "4000003", "4000004"}},
        {"AB", {"4000001", "4000003"}},             // sender or consignee, capitals only
        {"ab", {"4000002"}},
        {"Bet", {"4000001"}},                       // city name of 901/2
        {"%ed", {"4000004"}},                       // a leading % searches inside, case-sensitive
        {"Zapateria", {"1000001"}},
        {"1000000", {"1000001"}},                   // invoice number
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        search(QString::fromLatin1(c.text));
        EXPECT_EQ(listed(), c.numbers);
        EXPECT_EQ(selected(), 1);
    }
    // Enter on an empty box keeps the list
    driver().type(QStringLiteral("em_like"), QString());
    driver().press(rt::vk::Enter);
    EXPECT_EQ(listed(), QStringList{"1000001"});
}

TEST_F(WaybillBrowseTest, AWaybillMatchedByMoreThanOneFieldIsListedOnce)
{
    admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, facturamd, pais, ciudad, total)"
                         " VALUES ('4000005', 'Cedro Sur', 'Cedro Norte', 'Cedro', '901', 1, 14)"));
    openBrowse();
    search(QStringLiteral("Cedro"));
    EXPECT_EQ(listed(), (QStringList{"4000004", "4000005"}));
}

TEST_F(WaybillBrowseTest, ALongAnswerFromSeveralFieldsIsListedInNumberOrder)
{
    // more waybills than the first screen, matched by sender, consignee or invoice in turn and
    // stored in the reverse of their numbers' order
    admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, facturamd, pais, ciudad, total) "
                         "SELECT '41' || lpad(n::text, 5, '0'), CASE WHEN n % 3 = 0 THEN 'Zorzal ' || n END, "
                         "CASE WHEN n % 3 = 1 THEN 'Zorzal ' || n END, CASE WHEN n % 3 = 2 THEN 'Zorzal' END, "
                         "'901', 1, n FROM generate_series(250, 1, -1) n"));
    openBrowse();
    search(QStringLiteral("Zorzal"));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(driver().grid(kList)->GetItemString(1, QStringLiteral("guias_internacionales_guia")).toString(),
              QStringLiteral("4100001"));
    waitForEveryRow();
    QStringList expected;
    for (int n = 1; n <= 250; ++n)
        expected << QStringLiteral("41%1").arg(n, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(listed(), expected);
}

TEST_F(WaybillBrowseTest, NumbersAreListedInTheOrderOfTheirCharacters)
{
    // The order in which the numbers a prefix matches lie together, read where they start: for
    // digits, capitals and "-./" it is the Spanish order too; a small letter comes after capitals.
    admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, pais, ciudad, total) VALUES "
                         "('44a1', 'Alerce', '901', 1, 1), ('44A2', 'Alerce', '901', 1, 2), "
                         "('44-3', 'Alerce', '901', 1, 3), ('4404', 'Alerce', '901', 1, 4)"));
    openBrowse();
    for (const char *text : {"44", "Alerce"}) {
        SCOPED_TRACE(text);
        search(QString::fromLatin1(text));
        EXPECT_EQ(listed(), (QStringList{"44-3", "4404", "44A2", "44a1"}));
    }
}

TEST_F(WaybillBrowseTest, TheFirstScreenAndTheRowsAfterItMeetWithoutARowLostOrRepeated)
{
    // Waybills 4300001 to 4300260, stored in the reverse of their numbers' order, each matched by
    // one of the sender, consignee, invoice or city (Epsilon) in turn; around the hundredth, where
    // the first screen ends, each is matched by all four and comes from four branches.
    admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, facturamd, pais, ciudad, total) "
                         "SELECT '43' || lpad(n::text, 5, '0'), "
                         "CASE WHEN n % 4 = 0 OR seam THEN 'Epifanio ' || n ELSE 'Remitente ' || n END, "
                         "CASE WHEN n % 4 = 1 OR seam THEN 'Epson ' || n ELSE 'Consignatario ' || n END, "
                         "CASE WHEN n % 4 = 2 OR seam THEN 'Ep' || n END, "
                         "CASE WHEN n % 4 = 3 OR seam THEN '903' ELSE '901' END, 2, n + 0.25 "
                         "FROM generate_series(260, 1, -1) n, LATERAL (SELECT n BETWEEN 95 AND 105 AS seam) s"));
    openBrowse();
    for (const char *text : {"Ep", "%"}) {
        SCOPED_TRACE(text);
        const QStringList expected = matchedInNumberOrder(QString::fromLatin1(text));
        ASSERT_GT(expected.size(), 200);
        search(QString::fromLatin1(text));
        waitForEveryRow();
        EXPECT_EQ(listedRows(), expected);
    }
}

TEST_F(WaybillBrowseTest, TheFirstScreenIsTheListsWhereverTheMatchesLieInNumberOrder)
{
    // Waybills 000001 to 0NNNNN, the first numbers of the list's order, matched by their sender,
    // consignee, invoice or city (Zeta) where `matches` holds for n, their place in that order.
    // The first screen reads a few matches, walks the first numbers, reads more, walks on or reads
    // the rest, as the matches found on the way tell it; whichever way, the list is the same.
    const int walked = kWaybillsWalkedFirst;
    const struct
    {
        const char *shape;
        const char *text;
        int count;
        const char *matches;
        QStringList fields;
    } cases[] = {
        {"fewer consignees than are read at once, all late", "Tuyu", walked + 1000, "n > %1 + 850", {"cons_desc"}},
        {"a screen of senders among the first numbers walked, the last of them the hundredth", "Tuyu", walked + 300,
         "(n <= %1 AND n % (%1 / 100) = 0) OR n > %1", {"remi_desc"}},
        {"99 consignees among them, the hundredth just after them", "Tuyu", walked + 1500,
         "(n < %1 AND n % (%1 / 100) = 0) OR (n > %1 AND n % 3 = 0)", {"cons_desc"}},
        {"a few invoices among them, more than are read at once after them", "F9", walked + 1000,
         "(n <= %1 AND n % (%1 / 10) = 0) OR n > %1 + 500", {"facturamd"}},
        {"a few cities among them, then none for long, then more than were read", "Zet", walked * 7 + 1500,
         "(n <= %1 AND n % 40 = 0) OR n > %1 * 7", {"ciudad"}},
        {"the late high-volume sender, consignee too: none among them", "Tuyu", walked + 1000, "n > %1 + 700",
         {"remi_desc", "cons_desc"}},
        {"the late high-volume sender after part of a screen among the first numbers", "Tuyu", walked + 1000,
         "n <= 60 OR n > %1 + 700", {"remi_desc", "cons_desc"}},
    };
    openBrowse();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        const QString matches = QString::fromLatin1(c.matches).arg(walked);
        const auto field = [&](const char *name, const QString &matched, const QString &other) {
            return c.fields.contains(QLatin1String(name)) ? QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                                                                .arg(matches, matched, other)
                                                          : other;
        };
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia LIKE '0%'"));
        admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, facturamd, pais, ciudad, total) "
                             "SELECT '0' || lpad(n::text, 5, '0'), %1, %2, %3, %4, 1, n FROM generate_series(%5, 1, -1) n")
                  .arg(field("remi_desc", QStringLiteral("'Tuyutí ' || n"), QStringLiteral("'Remitente ' || n")),
                       field("cons_desc", QStringLiteral("'Tuyutí Norte'"), QStringLiteral("'Consignatario'")),
                       field("facturamd", QStringLiteral("'F9' || n"), QStringLiteral("null")),
                       field("ciudad", QStringLiteral("'904'"), QStringLiteral("'901'")))
                  .arg(c.count));
        const QStringList expected = matchedInNumberOrder(QString::fromLatin1(c.text));
        ASSERT_GT(expected.size(), 100);
        search(QString::fromLatin1(c.text));
        waitForEveryRow();
        EXPECT_EQ(listedRows(), expected);
    }
}

// What the first screen's statement spent, run under EXPLAIN ANALYZE: the waybills it walked in
// number order (the scans of the number index that no number bounds to one value), the matches it
// read through the fields' indexes (the rows the reading gave) and the waybills it read name by
// name (each name's first screen).
struct SearchSpent
{
    long walked = 0;
    long read = 0;
    long readByName = 0;
    long waybillBitmaps = 0;   // bitmaps built on the waybills' indexes
};

void addSpent(const QJsonObject &node, SearchSpent &spent)
{
    const auto rows = [&node] {
        return long(node.value(QStringLiteral("Actual Rows")).toDouble()
                    * node.value(QStringLiteral("Actual Loops")).toDouble());
    };
    if (node.value(QStringLiteral("Subplan Name")).toString() == QLatin1String("CTE matched"))
        spent.read += rows();
    if (node.value(QStringLiteral("Subplan Name")).toString() == QLatin1String("CTE named"))
        spent.readByName += rows();
    if (node.value(QStringLiteral("Node Type")).toString() == QLatin1String("Bitmap Index Scan")
        && node.value(QStringLiteral("Index Name")).toString().startsWith(QLatin1String("guias_internacionales"))
        && node.value(QStringLiteral("Actual Loops")).toDouble() > 0)
        ++spent.waybillBitmaps;
    if (node.value(QStringLiteral("Node Type")).toString() == QLatin1String("Index Scan")
        && node.value(QStringLiteral("Index Name")).toString() == QLatin1String("guias_internacionales_guia_prefix_idx")
        && !node.value(QStringLiteral("Index Cond")).toString().contains(QLatin1String(" = ")))
        spent.walked += rows();
    for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray())
        addSpent(child.toObject(), spent);
}

// The first screen's statement for a text, run and explained: its rows and what it spent.
std::pair<QStringList, SearchSpent> firstScreenOf(QSqlDatabase db, const QString &statement, const QString &text)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(statement)) << q.lastError().text().toStdString();
    q.bindValue(QStringLiteral(":texto"), text);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    SearchSpent spent;
    addSpent(intl::test::analyzedPlan(db, QString(statement).replace(QStringLiteral(":texto"), intl::test::sqlLiteral(text))),
             spent);
    return {rowsOf(q), spent};
}

TEST_F(WaybillBrowseTest, TheFirstScreenWalksOrReadsNoFartherThanTwiceWhatTheOtherWayNeeds)
{
    // Waybills 0000001 to 0100000, the first numbers of the list's order: a sender ("Yguazú") who
    // shipped once long ago, waybill 50, and then 3 in 10 of the numbers after the first fifth; a
    // consignee ("Acaray") 3 in 10 of them after the first twentieth; each under more names than
    // are read apart. The first walk is 100 numbers long. The two ways are weighed by time, a
    // waybill walked costing kWaybillWalkedCostInReads matches read: whichever ends the search, the
    // other spent within about twice what the one that ended needed (plus the first round). Past a
    // fifth, the walk would cost more than reading every match, and the reading ends it; past a
    // twentieth, the walk ends it before the matches are all read, however far the pace of the
    // first numbers walked would put the screen.
    constexpr int kWalked = 100;
    constexpr int kWalkCost = kWaybillWalkedCostInReads;
    admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia LIKE '0%'"));
    admin(QStringLiteral(
              "INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, pais, ciudad, total) "
              "SELECT '0' || lpad(n::text, 6, '0'), CASE WHEN n = 50 THEN 'Yguazú Antiguo' "
              "WHEN n > 20000 AND n % 10 IN (0, 1, 2) THEN 'Yguazú Binacional ' || (n / 10 % %1) ELSE 'Remitente' END, "
              "CASE WHEN n > 5000 AND n % 10 IN (3, 4, 5) THEN 'Acaray Binacional ' || (n / 10 % %1) "
              "ELSE 'Consignatario' END, '901', 1, n FROM generate_series(1, 100000) n")
              .arg(kWaybillNamesReadApart + 1));
    const struct
    {
        const char *shape;
        const char *text;
        bool walkEnds;
    } cases[] = {
        {"one early waybill, none until a fifth of the numbers, then 3 in 10", "Yguazú", false},
        {"none until a fifth of the numbers, then 3 in 10", "Yguazú B", false},
        {"none until a twentieth of the numbers, then 3 in 10", "Acaray", true},
    };
    const QString statement = waybillFirstScreen(kWalked);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        const QString text = QString::fromUtf8(c.text);
        QStringList expected = matchedInNumberOrder(text);
        const long matches = expected.size(); // one field matches each
        expected = expected.mid(0, rt::kFirstScreenRows);
        ASSERT_EQ(expected.size(), rt::kFirstScreenRows);
        const long walkNeeds
            = count(QStringLiteral("SELECT count(*) FROM guias_internacionales WHERE guia COLLATE \"C\" "
                                   "<= '%1' COLLATE \"C\"")
                        .arg(expected.last().section(QLatin1Char('|'), 0, 0)));
        const auto [rows, spent] = firstScreenOf(database().admin(), statement, text);
        EXPECT_EQ(rows, expected);
        if (c.walkEnds)
            EXPECT_LT(spent.read, matches) << "the walk ends the search";
        else
            EXPECT_EQ(spent.read, matches) << "the reading ends the search";
        EXPECT_LE(kWalkCost * spent.walked, 2 * matches + kWalkCost * kWalked);
        EXPECT_LE(spent.read, 2 * kWalkCost * walkNeeds + 2 * kWaybillMatchesReadFirst);
        EXPECT_EQ(spent.readByName, 0) << "more names than are read apart";
    }
}

TEST_F(WaybillBrowseTest, AFewNamesHaveTheirFirstScreensReadNameByNameWhereverTheirWaybillsLie)
{
    // Waybills 0000001 to 0100000: senders ("Ypacaraí"), consignees ("Tobatí"), an invoice and a
    // city (Zeta), each with one early waybill and a run far later in the number order, where a
    // walk would be long and the matches too many to read them all; and senders of more names
    // than are read apart ("Yuty 0", "Yuty 1", ...), a few waybills each, all along the numbers.
    const int names = kWaybillNamesReadApart + 1;
    admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia LIKE '0%'"));
    admin(QStringLiteral(
              "INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, facturamd, pais, ciudad, total) "
              "SELECT '0' || lpad(n::text, 6, '0'), CASE WHEN n = 50 THEN 'Ypacaraí Antiguo' "
              "WHEN n > 60000 AND n % 10 IN (0, 1, 2) THEN 'Ypacaraí Binacional' "
              "WHEN n % 100 = 7 THEN 'Yuty ' || (n / 100 % %1) ELSE 'Remitente' END, "
              "CASE WHEN n = 70 THEN 'Tobatí Sur' WHEN n > 90000 AND n % 10 = 5 THEN 'Tobatí Norte' "
              "ELSE 'Consignatario' END, CASE WHEN n = 80 OR (n > 50000 AND n % 50 = 0) THEN '777001' END, "
              "CASE WHEN n = 60 OR (n > 97000 AND n % 3 = 0) THEN '904' ELSE '901' END, 1, n "
              "FROM generate_series(1, 100000) n")
              .arg(names));
    const struct
    {
        const char *shape;
        const char *text;
        int names;   // the distinct names and cities the text begins
    } cases[] = {
        {"a sender of one early waybill and a late dense run", "Ypacaraí", 2},
        {"a consignee likewise, the run sparse", "Tobatí", 2},
        {"an invoice likewise", "777001", 1},
        {"a city likewise", "Zeta", 1},
        {"senders of as many names as are read apart", "Yuty 1", 11},
        {"senders of one name more", "Yuty", names},
    };
    const QString statement = waybillFirstScreen(kWaybillsWalkedFirst);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        const QString text = QString::fromUtf8(c.text);
        const QStringList expected = matchedInNumberOrder(text).mid(0, rt::kFirstScreenRows);
        ASSERT_FALSE(expected.isEmpty());
        const auto [rows, spent] = firstScreenOf(database().admin(), statement, text);
        EXPECT_EQ(rows, expected);
        if (c.names <= kWaybillNamesReadApart) {
            EXPECT_EQ(spent.walked, 0);
            EXPECT_EQ(spent.read, 0);
            EXPECT_GT(spent.readByName, 0);
            EXPECT_LE(spent.readByName, c.names * rt::kFirstScreenRows) << "at most a screen a name";
        } else {
            EXPECT_EQ(spent.readByName, 0);
            EXPECT_GT(spent.walked + spent.read, 0) << "the turns between walking and reading";
        }
    }
}

TEST_F(WaybillBrowseTest, StatisticsThatMissALateRenameBuildNoBitmapOfTheMatchesBeforeTheFirstScreen)
{
    // Waybills 0000001 to 0100000 counted by the statistics when one sender in a thousand began
    // with "Z" ("Zeta 1", "Zeta 2"...) and none with "Zy"; then the senders of the last 30,000
    // numbers renamed "Zyx …", each its own name, and the statistics left as they were, as between
    // two runs of the server's background ANALYZE. The matches are read from the senders' prefix
    // index as far as the screen needs, never from a bitmap of every one of them first.
    admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia LIKE '0%'"));
    admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, pais, ciudad, total) "
                         "SELECT '0' || lpad(n::text, 6, '0'), CASE WHEN n % 1000 = 7 THEN 'Zeta ' || (n / 1000) "
                         "ELSE 'Remitente ' || (n % 997) END, 'Consignatario', '901', 1, n "
                         "FROM generate_series(1, 100000) n"));
    const AutovacuumHeldOff heldOff(QStringLiteral("guias_internacionales"));
    admin(QStringLiteral("VACUUM (ANALYZE) guias_internacionales"));
    admin(QStringLiteral("UPDATE guias_internacionales SET remi_desc = 'Zyx ' || guia WHERE guia LIKE '0%' "
                         "AND guia > '0070000'"));
    admin(QStringLiteral("VACUUM guias_internacionales"));
    const QString statement = waybillFirstScreen(kWaybillsWalkedFirst);
    for (const char *text : {"Zyx", "Zy", "Z"}) {
        SCOPED_TRACE(text);
        const QStringList expected = matchedInNumberOrder(QString::fromLatin1(text)).mid(0, rt::kFirstScreenRows);
        EXPECT_EQ(expected.size(), rt::kFirstScreenRows) << "a screen of matches";
        const auto [rows, spent] = firstScreenOf(database().admin(), statement, QString::fromLatin1(text));
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(spent.waybillBitmaps, 0);
    }
}

TEST_F(WaybillBrowseTest, WildcardsAloneListEveryWaybillOnceInNumberOrder)
{
    // every field of these matches a wildcard: each waybill comes from all five and is listed once
    admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, facturamd, pais, ciudad, total) "
                         "SELECT '42' || lpad(n::text, 5, '0'), 'Remitente ' || n, 'Consignatario ' || n, "
                         "'001' || lpad(n::text, 6, '0'), '901', 2, n FROM generate_series(150, 1, -1) n"));
    QStringList every;
    QSqlQuery numbers(database().admin());
    ASSERT_TRUE(numbers.exec(QStringLiteral("SELECT guia FROM guias_internacionales ORDER BY guia")));
    while (numbers.next())
        every << numbers.value(0).toString();
    openBrowse();
    for (const char *text : {"%", "%%", "_"}) {
        SCOPED_TRACE(text);
        search(QString::fromLatin1(text));
        waitForEveryRow();
        EXPECT_EQ(listed(), every);
    }
}

TEST_F(WaybillBrowseTest, ArrowKeysMoveTheSelectedRowWithinTheList)
{
    openBrowse();
    search(QStringLiteral("400000"));
    ASSERT_EQ(selected(), 1);
    driver().press(rt::vk::Up);
    EXPECT_EQ(selected(), 1);
    for (int expected : {2, 3, 4, 4}) {
        driver().press(rt::vk::Down);
        EXPECT_EQ(selected(), expected);
    }
    driver().press(rt::vk::Up);
    EXPECT_EQ(selected(), 3);
}

TEST_F(WaybillBrowseTest, OpensAWaybillWhoseNewWeightRepricesItAndSavesIt)
{
    openBrowse();
    search(QStringLiteral("1000001"));
    driver().doubleClickCell(kList, QStringLiteral("guias_internacionales_guia"), 1);
    rt::Window *form = rt::WindowRegistry::find(kWaybillForm);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    WindowDriver f(form);
    rt::DataGrid *g = f.grid(QStringLiteral("dw_datos"));
    EXPECT_EQ(g->GetItemString(1, QStringLiteral("remi_desc")).toString(), QStringLiteral("Viajero Ocasional"));
    f.clickCell(QStringLiteral("dw_datos"), QStringLiteral("peso"), 1);
    f.typeInGrid(QStringLiteral("dw_datos"), QStringLiteral("2"));
    f.pressInGrid(QStringLiteral("dw_datos"), rt::vk::Tab);
    // export zone 10, 2 kg: 10.00; the stored waybill has no fuel percentage
    EXPECT_EQ(g->GetItemDecimal(1, QStringLiteral("total")).toDecimal(), dec("10"));
    f.click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select total::text from guias_internacionales where guia = '1000001'")).toString(),
              QStringLiteral("10.00"));
    EXPECT_EQ(scalar(QStringLiteral("select peso::text from guias_internacionales where guia = '1000001'")).toString(),
              QStringLiteral("2.000"));
    admin(QStringLiteral("UPDATE guias_internacionales SET peso = 1, total = 5.25 WHERE guia = '1000001'"));
}

TEST_F(WaybillBrowseTest, DeletesAtOnceOrAfterDetachingFromItsManifest)
{
    openBrowse();
    search(QStringLiteral("4000004"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the manifest question"),
                                  [](const rt::MessageBoxRequest &box) {
                                      return box.title == QStringLiteral("Atencion")
                                             && box.text == QStringLiteral("La guia ya esta relacionada al manifiesto nro.: 77\n"
                                                                           "Con su modificacion dejara a la guia excluida de dicho manifiesto.\n"
                                                                           "Desea Continuar?")
                                             && box.buttons == rt::MessageButtons::OKCancel && box.defaultButton == 2;
                                  },
                                  2);
        driver().click(QStringLiteral("cb_eliminar"));
        script.verify();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '4000004'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_detalles where guia = '4000004' and estado = 1")), 2);
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the manifest question"),
                                  [](const rt::MessageBoxRequest &box) { return box.title == QStringLiteral("Atencion"); }, 1);
        script.expectMessage(QStringLiteral("Suceso"), QStringLiteral("La guia ha sido borrada"));
        driver().click(QStringLiteral("cb_eliminar"));
        script.verify();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '4000004'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_detalles where guia = '4000004' and estado = 2 "
                                   "and mcarga is null")),
              2);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(driver().control<QPushButton>(QStringLiteral("cb_eliminar"))->isEnabled());

    // a waybill in no manifest goes without a question
    search(QStringLiteral("4000002"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Suceso"), QStringLiteral("La guia ha sido borrada"));
        driver().click(QStringLiteral("cb_eliminar"));
        script.verify();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '4000002'")), 0);
}

// Another user links the waybill to a manifest, holding its row, while the clerk deletes it
// without a question (no link was there when Borrar was clicked): the delete waits, finds the
// link and asks about it before anything goes; no link to a manifest outlives its waybill.
TEST_F(WaybillBrowseTest, AManifestLinkMadeWhileTheDeleteWaitsIsAskedAboutFirst)
{
    const struct
    {
        const char *answer;
        int button;
        int waybillsLeft;
        int linksLeft;   // links of the waybill still in a manifest
    } cases[] = {
        {"the clerk goes on: the waybill leaves the manifest and goes", 1, 0, 0},
        {"the clerk cancels: the waybill and its link stay", 2, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        admin(QStringLiteral("DELETE FROM guias_detalles WHERE guia = '4000002';"
                             "INSERT INTO guias_internacionales (guia, remi_desc, cons_desc, pais, ciudad, total) VALUES "
                             "('4000002', 'abeto minuscula', 'Otro', '901', 1, 11) ON CONFLICT DO NOTHING"));
        openBrowse();
        search(QStringLiteral("4000002"));
        ASSERT_EQ(listed(), QStringList{"4000002"});
        OtherUserSave linking(database().name(),
                              {QStringLiteral("select guia from guias_internacionales where guia = '4000002' for update"),
                               QStringLiteral("insert into guias_detalles (guia, mcarga, estado) values ('4000002', 88, 1)")},
                              OtherUserSave::Commit::DuringTheWait);
        ASSERT_TRUE(linking.ok()) << linking.error().toStdString();
        {
            DialogScript script;
            script.expectMessageWhere(QStringLiteral("the manifest question"),
                                      [](const rt::MessageBoxRequest &box) {
                                          return box.title == QStringLiteral("Atencion")
                                                 && box.text.startsWith(QStringLiteral(
                                                     "La guia ya esta relacionada al manifiesto nro.: 88\n"));
                                      },
                                      c.button);
            if (c.waybillsLeft == 0)
                script.expectMessage(QStringLiteral("Suceso"), QStringLiteral("La guia ha sido borrada"));
            driver().click(QStringLiteral("cb_eliminar"));
            script.verify();
        }
        EXPECT_TRUE(linking.committed());
        EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '4000002'")), c.waybillsLeft);
        EXPECT_EQ(count(QStringLiteral("select count(*) from guias_detalles where guia = '4000002' and mcarga is not null")),
                  c.linksLeft);
        EXPECT_EQ(count(QStringLiteral("select count(*) from guias_detalles d where d.mcarga is not null and not exists "
                                       "( select 1 from guias_internacionales g where g.guia = d.guia )")),
                  0);
        EXPECT_FALSE(transactionOpen());
        driver().window()->closeWindow();
        WindowDriver::settle();
    }
}

TEST_F(WaybillBrowseTest, AFailedDeleteLeavesTheManifestLinkAndOtherPendingWork)
{
    admin(QStringLiteral("CREATE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'borrado rechazado por la base'; END $$"));
    admin(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON guias_internacionales "
                         "FOR EACH ROW WHEN (OLD.guia = '4000004') EXECUTE FUNCTION refuse_delete()"));
    openBrowse();
    // another window's work, not yet committed on the shared connection
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into guias (guia) values ('4999999')")), 0);
    search(QStringLiteral("4000004"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the manifest question"),
                                  [](const rt::MessageBoxRequest &box) { return box.title == QStringLiteral("Atencion"); }, 1);
        script.expectMessageWhere(QStringLiteral("the refusal"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("borrado rechazado"));
        });
        driver().click(QStringLiteral("cb_eliminar"));
        script.verify();
    }
    EXPECT_EQ(listed(), QStringList{"4000004"});
    ASSERT_EQ(m_sqlca->commit(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where guia = '4000004'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_detalles where guia = '4000004' and mcarga = 77")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias where guia = '4999999'")), 1);
    admin(QStringLiteral("DELETE FROM guias WHERE guia = '4999999'"));
    admin(QStringLiteral("DROP TRIGGER refuse_delete ON guias_internacionales"));
    admin(QStringLiteral("DROP FUNCTION refuse_delete()"));
}

TEST_F(WaybillBrowseTest, ComingBackFromTheFormSelectsTheFirstRowOnce)
{
    rt::Window *browse = openBrowse();
    search(QStringLiteral("400000"));
    driver().press(rt::vk::Down);
    driver().press(rt::vk::Down);
    ASSERT_EQ(selected(), 3);
    driver().click(QStringLiteral("cb_2"));
    rt::Window *form = rt::WindowRegistry::find(kWaybillForm);
    ASSERT_NE(form, nullptr);
    form->closeWindow();
    WindowDriver::settle();
    browse->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse));
    EXPECT_TRUE(driver().grid(kList)->IsSelected(1));
    EXPECT_TRUE(driver().grid(kList)->IsSelected(3));
}

} // namespace
