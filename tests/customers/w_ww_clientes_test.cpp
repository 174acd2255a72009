#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "customers/customer_dataobjects.h"
#include "customers_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/database.h"
#include "support/dialog_script.h"
#include "support/union_member.h"
#include "waybill_standin.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kBrowse = QStringLiteral("w_ww_clientes");
const QString kList = QStringLiteral("dw_1");
const QString kBox = QStringLiteral("em_like");
const QString kCode = QStringLiteral("clientes_clientes");

class CustomerBrowseTest : public customers_test::CustomerSuite
{
protected:
    void SetUp() override
    {
        CustomerSuite::SetUp();
        admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) VALUES "
                             "(900001, 'Qzx O''Neil SA', 'Qzx O''Neil SA', 'A'), "
                             "(900002, 'Qzx 100% Algodon', 'Qzx 100% Algodon', 'A'), "
                             "(900003, 'Qzx Cero', 'Qzx Cero', 'A')"));
        admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, nombres) VALUES (900003, 1, 'Uno')"));
        admin(QStringLiteral("INSERT INTO guias_internacionales (guia, clientes) VALUES ('QZX0000000001', 900002)"));
    }

    // `names` customers "Aa 00001" on, numbered from 700,001 in the list's order, their numbers
    // padded to `digits` digits; those for which `holding` (a condition on n) holds end in
    // `ending`. Then the statistics count them, as at any database at work.
    void addNames(int names, int digits, const QString &holding = QStringLiteral("false"),
                  const QString &ending = QStringLiteral(" qwk"))
    {
        admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) SELECT 700000 + n, "
                             "'Aa ' || lpad(n::text, %1, '0') || CASE WHEN %2 THEN %3 ELSE '' END, 'Qzx', 'A' "
                             "FROM generate_series(1, %4) n")
                  .arg(QString::number(digits), holding, intl::test::sqlLiteral(ending), QString::number(names)));
        admin(QStringLiteral("ANALYZE clientes"));
    }

    void openBrowse(const rt::WindowParm &parm = {}) { openWindow(kBrowse, parm); }
    rt::DataGrid *list() { return grid(kList); }
    bool enabled(const QString &button) { return driver().control<QPushButton>(button)->isEnabled(); }
    void search(const QString &text)
    {
        driver().type(kBox, text);
        driver().pressIn(kBox, rt::vk::Enter);
    }
    QList<long> listed()
    {
        QList<long> codes;
        for (long row = 1; row <= list()->RowCount(); ++row)
            codes << list()->GetItemNumber(row, kCode).toDecimal().convert_to<long>();
        return codes;
    }
    void selectCustomer(long code)
    {
        for (long row = 1; row <= list()->RowCount(); ++row) {
            if (list()->GetItemNumber(row, kCode).toDecimal() == rt::Decimal(code)) {
                driver().clickCell(kList, kCode, row);
                return;
            }
        }
        FAIL() << "customer " << code << " not listed";
    }
    static int customers(long code) { return count(QStringLiteral("select count(*) from clientes where clientes = ?"), {qlonglong(code)}); }
};

TEST_F(CustomerBrowseTest, SearchesThePartOfANameTypedOnTheServer)
{
    openBrowse();
    EXPECT_EQ(list()->RowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), driver().control(kBox));
    // typing alone does not search
    driver().type(kBox, QStringLiteral("qzx"));
    EXPECT_EQ(list()->RowCount(), 0);

    const struct
    {
        QString typed;
        QList<long> found;
    } cases[] = {
        {"qzx", {900002, 900003, 900001}},   // by description, case ignored
        {"o'neil", {900001}},                // an apostrophe is just a character
        {"100%", {900002}},
        {"x%cero", {900003}},                // "%" and "_" keep their pattern meaning
        {"zx_c", {900003}},
        {"no such customer", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        search(c.typed);
        EXPECT_EQ(listed(), c.found);
        EXPECT_EQ(list()->GetSelectedRow(0), c.found.isEmpty() ? 0 : 1);
    }
    // an empty box searches nothing: the list keeps its rows
    search(QStringLiteral("qzx"));
    driver().control<QLineEdit>(kBox)->clear();
    driver().pressIn(kBox, rt::vk::Enter);
    EXPECT_EQ(list()->RowCount(), 3);
}

TEST_F(CustomerBrowseTest, ShortTextsFindWhatIlikeFindsAccentsAndCaseAsBefore)
{
    // One or two letters are looked up among each name's letters and pairs, not by ILIKE: the
    // list must be what ILIKE over the whole name gives, demo customers included.
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) VALUES "
                         "(900011, 'Kaiser Wolff, Yoko', 'Qzx', 'A'), "
                         "(900012, 'TSUJI, Ñandú', 'Qzx', 'A'), "
                         "(900013, 'Muñoz Ávila, Óscar', 'Qzx', 'A'), "
                         "(900014, 'Pizza y Más S.R.L.', 'Qzx', 'A'), "
                         "(900015, 'Ñu Guazú 50% A_B', 'Qzx', 'A'), "
                         "(900016, 'İnci École', 'Qzx', 'A'), "
                         "(900017, 'Barra \\ Invertida', 'Qzx', 'A'), "
                         "(900018, 'x', 'Qzx', 'A')"));
    const QString typedTexts[] = {
        // one and two letters, of either case, rare and common
        QStringLiteral("K"), QStringLiteral("k"), QStringLiteral("W"), QStringLiteral("Wo"), QStringLiteral("Ka"),
        QStringLiteral("Yo"), QStringLiteral("Ts"), QStringLiteral("tS"), QStringLiteral("Qz"), QStringLiteral("zz"),
        QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("xx"),
        // accents and Ñ are letters of their own, lower-cased as ILIKE does
        QStringLiteral("Ñ"), QStringLiteral("ñ"), QStringLiteral("n"), QStringLiteral("ÑA"), QStringLiteral("Ó"),
        QStringLiteral("o"), QStringLiteral("É"), QStringLiteral("e"), QStringLiteral("İ"), QStringLiteral("i"),
        QStringLiteral("ú "),
        // blanks and punctuation
        QStringLiteral(" "), QStringLiteral(", "), QStringLiteral("."),
        // wildcards and the escape keep their ILIKE meaning
        QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral("0%"), QStringLiteral("a_"),
        QStringLiteral("\\%"), QStringLiteral("\\\\"),
        // three letters and more, as before
        QStringLiteral("wol"), QStringLiteral("MUÑOZ"), QStringLiteral("ñandú"), QStringLiteral("Qzx no"),
    };
    openBrowse();
    for (const QString &typed : typedTexts) {
        SCOPED_TRACE(typed.toStdString());
        search(typed);
        QStringList listedCodes;
        for (const long code : listed())
            listedCodes << QString::number(code);
        EXPECT_EQ(listedCodes.join(QLatin1Char(',')).toStdString(),
                  scalar(QStringLiteral("SELECT coalesce(string_agg(clientes::text, ',' ORDER BY descripcion, clientes), '') "
                                        "FROM clientes WHERE descripcion ILIKE '%' || ? || '%'"),
                         {typed})
                      .toString()
                      .toStdString());
    }
}

TEST_F(CustomerBrowseTest, ALongAnswerIsListedWholeAndTheArrowKeysReachItsLastRow)
{
    // more customers than the first screen the list is given at once
    constexpr int kMany = 250;
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) SELECT 900100 + n, "
                         "'Qzx Lista ' || lpad(n::text, 3, '0'), 'Qzx Lista', 'A' FROM generate_series(0, %1) n")
              .arg(kMany - 1));
    openBrowse();
    search(QStringLiteral("qzx lista"));
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    EXPECT_EQ(list()->GetItemNumber(1, kCode).toLong(), 900100);
    for (int step = 1; step < kMany; ++step)
        driver().pressIn(kBox, rt::vk::Down);
    EXPECT_EQ(list()->GetSelectedRow(0), kMany);
    driver().pressIn(kBox, rt::vk::Down);   // the last row of the answer is the last one
    EXPECT_EQ(list()->GetSelectedRow(0), kMany);
    QList<long> expected;
    for (long code = 900100; code < 900100 + kMany; ++code)
        expected << code;
    EXPECT_EQ(listed(), expected);
}

TEST_F(CustomerBrowseTest, ScreensOfNamesThatSortAfterManyOthersAreListedWholeInOrder)
{
    // More names than the first screen walks, first in the list's order, hold none of these texts;
    // the 150 that do sort after them (as "Zyx…" names do among real customers): the first screen
    // is found by the names' own letters, pairs or trigrams, the rest of the answer meets it
    // without a row lost or repeated. A text that the first names hold as well is listed the same
    // way.
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) SELECT 740000 + n, "
                         "'Aa Relleno ' || lpad(n::text, 5, '0'), 'Qzx', 'A' FROM generate_series(1, %1) n")
              .arg(kNamesWalked + 200));
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) SELECT 720000 + n, "
                         "'Zyxq Tardío ' || lpad((151 - n)::text, 3, '0'), 'Qzx', 'A' FROM generate_series(1, 150) n"));
    admin(QStringLiteral("ANALYZE clientes"));
    openBrowse();
    for (const QString &typed : {QStringLiteral("Zy"), QStringLiteral("yX"), QStringLiteral("q"),
                                 QStringLiteral("zyxq tard"), QStringLiteral("Tardío"), QStringLiteral("o 0")}) {
        SCOPED_TRACE(typed.toStdString());
        search(typed);
        QElapsedTimer waited;
        waited.start();
        while (list()->store().isRetrieving() && waited.elapsed() < 10000)
            QCoreApplication::processEvents();
        QStringList listedCodes;
        for (const long code : listed())
            listedCodes << QString::number(code);
        const QString expected
            = scalar(QStringLiteral("SELECT string_agg(clientes::text, ',' ORDER BY descripcion, clientes) "
                                    "FROM clientes WHERE descripcion ILIKE '%' || ? || '%'"),
                     {typed})
                  .toString();
        EXPECT_GT(expected.count(QLatin1Char(',')), 100);
        EXPECT_EQ(listedCodes.join(QLatin1Char(',')).toStdString(), expected.toStdString());
    }
}

// The first screen's statement run as the browse binds it, with a walk short enough to place
// names on either side of its end: the customers it lists, which of its parts answered (0 the
// names walked, 1 the matches read; -1 none), and how many times the names that hold the text
// were read through their index (their condition, the ILIKE or the letters and pairs).
struct FirstScreenAnswer
{
    QList<long> codes;
    int part = -1;
    int matchReads = 0;
};

// The list's first screen for a text, by the plain statement: the customers whose name holds it,
// in the list's order.
QList<long> plainFirstScreen(QSqlDatabase db, const QString &text)
{
    QList<long> codes;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT clientes FROM clientes WHERE descripcion ILIKE '%' || ? || '%' "
                             "ORDER BY descripcion, clientes LIMIT %1").arg(rt::kFirstScreenRows));
    q.addBindValue(text);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    while (q.next())
        codes << q.value(0).toLongLong();
    return codes;
}

FirstScreenAnswer firstScreenWalking(QSqlDatabase db, int namesWalked, const QString &text)
{
    const QString statement = customerFirstScreenByName(namesWalked);
    FirstScreenAnswer answer;
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(statement)) << q.lastError().text().toStdString();
    q.bindValue(QStringLiteral(":texto"), text);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    while (q.next())
        answer.codes << q.value(0).toLongLong();
    const QString explained = QString(statement).replace(QStringLiteral(":texto"), intl::test::sqlLiteral(text));
    answer.part = intl::test::answeringUnionMember(db, explained);
    answer.matchReads
        = intl::test::executedScansBy(db, explained, {QStringLiteral("~~*"), QStringLiteral("gramas_de_texto")});
    return answer;
}

// What the costing says of the read of `text`: the names it hands on, and its cost in names walked
// at `walked` milliseconds a name, counted only as far as that cost reaches `enough`.
struct Costing
{
    double names = 0;
    double read = 0;
};
Costing costingOf(QSqlDatabase db, const QString &text, double walked, double enough)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT nombres, lectura FROM public.lectura_de_clientes_medida_en_la_muestra(?, ?, ?, NULL, NULL)"));
    q.addBindValue(text);
    q.addBindValue(walked);
    q.addBindValue(enough);
    EXPECT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
    return {q.value(0).toDouble(), q.value(1).toDouble()};
}

// How many names the read of `text` would hand on, as the customers' sample counts them: 32 for
// each sampled name its index hands on.
long namesTheSampleCosts(QSqlDatabase db, const QString &text)
{
    return long(costingOf(db, text, 0.001, 1e12).names);
}

// Where in the list's order the walk finds the first screen of `text`: the place of its screen's
// last match, or the list's end where fewer names hold it.
long screenEndInTheList(QSqlDatabase db, const QString &text)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT coalesce((SELECT place FROM (SELECT descripcion ILIKE '%' || ? || '%' AS holds, "
                             "row_number() OVER (ORDER BY descripcion, clientes) AS place FROM clientes) AS l "
                             "WHERE holds ORDER BY place OFFSET %1 LIMIT 1), (SELECT count(*) FROM clientes))")
                  .arg(rt::kFirstScreenRows - 1));
    q.addBindValue(text);
    EXPECT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
    return q.value(0).toLongLong();
}

// How many walks of the list's order ran, how far into the list they reached, and whether the
// read was costed, in a first screen's analyzed plan. A plan gives the rows of a node as their mean
// over its runs, to the unit: `reached` may be off by half a name for each walk.
struct Walks
{
    long walks = 0;
    long reached = 0;
    long costings = 0;
    bool costed() const { return costings > 0; }
};

bool walksTheList(const QJsonObject &node)
{
    return node.value(QStringLiteral("Index Name")).toString() == QLatin1String("clientes_listado_por_descripcion");
}

void addWalks(const QJsonObject &node, Walks &seen)
{
    const double loops = node.value(QStringLiteral("Actual Loops")).toDouble();
    const QJsonArray children = node.value(QStringLiteral("Plans")).toArray();
    // each walk goes past the names of the walks before it: the names it walks are those its
    // bound (OFFSET and LIMIT) hands on from the index, the walks one after the other
    if (node.value(QStringLiteral("Node Type")).toString() == QLatin1String("Limit") && children.size() == 1
        && walksTheList(children.first().toObject())) {
        seen.reached += std::lround(node.value(QStringLiteral("Actual Rows")).toDouble() * loops);
        seen.walks += long(loops);
    }
    if (node.value(QStringLiteral("Function Name")).toString() == QLatin1String("lectura_de_clientes_medida_en_la_muestra")
        && loops > 0)
        seen.costings += long(loops);
    for (const QJsonValue child : children)
        addWalks(child.toObject(), seen);
}

// What the walks of the first screen of `text` walked, and whether its read was costed, as run.
Walks walksOf(QSqlDatabase db, int namesWalked, const QString &text)
{
    Walks seen;
    addWalks(intl::test::analyzedPlan(db, customerFirstScreenByName(namesWalked)
                                              .replace(QStringLiteral(":texto"), intl::test::sqlLiteral(text))),
             seen);
    return seen;
}

// The furthest the walks may reach for a text whose screen's last match is `screenEnd` names into
// the list: the first walk, or that match, give or take the plan's rounding.
long furthestWalk(const Walks &seen, int namesWalked, long screenEnd)
{
    return std::max<long>(namesWalked, screenEnd) + seen.walks / 2;
}

TEST_F(CustomerBrowseTest, EveryWayToTheFirstScreenListsTheListsFirstScreenReadingTheMatchesOnceAtMost)
{
    // Names "Aa 00001" on, first in the list's order; those in the ranges end in " qwk". The first
    // 400 names are walked; where no screen lies among them, the walk goes on as far as three
    // quarters of what the read costs in the customers' sample, and the matches are read only
    // then, once: by their letters ("Qw"), their trigrams ("qwk"), the common trigrams of short
    // words (" qW"), or every name, for a pattern from which no trigram is drawn ("q_k"). A walk past the list's end
    // answers with what it found. Whatever the sample says, the rows are the plain statement's; a
    // screen within the first walk is the walk's, and no walk passes its screen's last match.
    constexpr int kWalked = 400;
    struct FirstScreenCase
    {
        const char *label;
        int names;
        std::vector<std::pair<int, int>> matching;
    };
    const FirstScreenCase cases[] = {
        {"a screen among the first names", 400, {{51, 150}, {300, 400}}},
        {"a screen among the names walked, its last the last walked", 400, {{52, 150}, {400, 400}}},
        {"one match, late", 400, {{399, 399}}},
        {"a screen in all, none among the first names", 400, {{151, 250}}},
        {"a screen in all, none among the names walked first", 600, {{401, 500}}},
        {"fewer than a screen in all, among the first names", 200, {{1, 60}}},
        {"the screen's last match one name past the first walk", 500, {{52, 150}, {401, 460}}},
        {"a screen and one, none among the names walked first", 600, {{401, 501}}},
        {"no match", 200, {}},
        {"a screen among thousands, less of it among the first names", 3000, {{101, 130}, {1001, 3000}}},
        {"a screen among hundreds only after the first names", 1200, {{601, 1200}}},
        {"twenty first, two hundred far on", 3000, {{301, 320}, {2501, 2700}}},
        {"hundreds of matches, past the first walk", 2000, {{1501, 2000}}},
        {"a few matches far on", 3000, {{2001, 2015}}},
        {"a few first, two hundred and fifty far on", 6000, {{41, 41}, {81, 81}, {121, 121}, {161, 161}, {201, 201},
                                                            {241, 241}, {281, 281}, {321, 321}, {361, 361}, {400, 400},
                                                            {5001, 5250}}},
        {"a screen just past the first walk among thousands read late", 4000, {{401, 3400}}},
        {"a thousand far on, a sixth of the names", 6000, {{5001, 6000}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        forgetTestRows();
        QStringList matching {QStringLiteral("false")};
        for (const auto &[from, to] : c.matching)
            matching << QStringLiteral("n BETWEEN %1 AND %2").arg(from).arg(to);
        addNames(c.names, 5, matching.join(QStringLiteral(" OR ")));
        for (const QString &text : {QStringLiteral("Qw"), QStringLiteral("qwk"), QStringLiteral(" qW"), QStringLiteral("q_k")}) {
            SCOPED_TRACE(text.toStdString());
            const QList<long> plain = plainFirstScreen(database().admin(), text);
            const FirstScreenAnswer answer = firstScreenWalking(database().admin(), kWalked, text);
            EXPECT_EQ(answer.codes, plain);
            const long screenEnd = screenEndInTheList(database().admin(), text);
            if (plain.isEmpty()) {
                EXPECT_EQ(answer.part, -1);
            } else if (screenEnd <= kWalked) {
                EXPECT_EQ(answer.part, 0);
            }
            EXPECT_LE(answer.matchReads, 1);
            const Walks seen = walksOf(database().admin(), kWalked, text);
            EXPECT_LE(seen.reached, furthestWalk(seen, kWalked, screenEnd));
        }
    }
}

TEST_F(CustomerBrowseTest, AWrongCostingCostsAtMostTheFirstWalk)
{
    // 6,000 names "Aa 00001" on. Whatever the customers' sample (one in 32 by the hash of the
    // number) says of a text, the first 400 names are walked first, and no walk goes past the
    // screen's last match nor further than the read costs:
    // - a screen's names among the first 300, none of them in any sample, and a hundred at the end:
    //   the first walk finds the screen, and the read is never costed (a sample of the list's
    //   order that missed those names sent the text to a read of all of them);
    // - a text of short words that three names far on hold ("o Qw"): its read through its trigrams
    //   is selective, costed at next to nothing, and it is read right after the first walk (costed
    //   as the whole table's read, it was walked to the list's end);
    // - a text every third name holds: the first walk finds its screen, nothing is costed;
    // - a quarter of a screen among the first names and the rest just past them: walked on at
    //   the pace of those matches, and found, before anything is costed (costing a read of a
    //   screen that near cost more than the walk to it);
    // - a quarter of a screen among the first names and the rest a little sparser after them, the
    //   screen's last match a fifth past where their pace puts it: found by that walk too (walked
    //   only as far as the pace, it stopped short, and the text paid the costing and a walk more);
    //   and so where the rest is half as sparse again, its last match half past their pace (walked
    //   half as far again as the pace, it stopped short);
    // - a pattern from which the trigram index draws no trigram ("qw_k"), a screen just past the
    //   first walk, none of it in the sample: its read hands on every name and rechecks each, and
    //   is costed so; the walk goes on and finds the screen (costed as the sampled names that hold
    //   the pattern, none, it was read at once);
    // - a text a thousand names at the list's end hold: walked to its screen where its read costs
    //   at least 0.8 of the whole list's walk at this server's pace, otherwise as far as 0.85 of
    //   what its read costs, no further; which way answers rests on that pace.
    constexpr int kWalked = 400;
    constexpr int kEitherWay = -2;
    const struct
    {
        const char *label;
        const char *text;
        const char *matching;
        const char *name;
        int part;
        bool costed;
    } cases[] = {
        {"a screen early, outside every sample", "Qw",
         "(n <= 300 AND (hash_numeric(700000 + n) & 15) <> 0) OR n > 5900", " qwk", 0, false},
        {"a screen early, outside every sample, by trigrams", "qwk",
         "(n <= 300 AND (hash_numeric(700000 + n) & 15) <> 0) OR n > 5900", " qwk", 0, false},
        {"short words few names hold", "o Qw", "n IN (5101, 5202, 5303)", "o Qwk", 1, true},
        {"every third name", "Qw", "n % 3 = 0", " qwk", 0, false},
        {"a quarter of a screen among the first names, the rest just past them", "Qw",
         "(n <= 400 AND n % 16 = 0) OR (n BETWEEN 401 AND 800 AND n % 3 = 0) OR n > 5900", " qwk", 0, false},
        {"a quarter of a screen among the first names, the rest a little past their pace", "Qw",
         "(n <= 400 AND n % 16 = 0) OR (n BETWEEN 401 AND 2000 AND n % 20 = 0) OR n > 5900", " qwk", 0, false},
        {"a quarter of a screen among the first names, the rest half as sparse again as their pace", "Qw",
         "(n <= 400 AND n % 16 = 0) OR (n BETWEEN 401 AND 2600 AND n % 28 = 0) OR n > 5900", " qwk", 0, false},
        {"a pattern no trigram is drawn from, a screen just past the first walk outside every sample", "qw_k",
         "n BETWEEN 401 AND 540 AND (hash_numeric(700000 + n) & 31) <> 0", " qwxk", 0, true},
        {"a thousand at the list's end", "Qw", "n > 5000", " qwk", kEitherWay, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        forgetTestRows();
        addNames(6000, 5, QString::fromLatin1(c.matching), QString::fromLatin1(c.name));
        const QString text = QString::fromLatin1(c.text);
        const FirstScreenAnswer answer = firstScreenWalking(database().admin(), kWalked, text);
        EXPECT_EQ(answer.codes, plainFirstScreen(database().admin(), text));
        if (c.part != kEitherWay) {
            EXPECT_EQ(answer.part, c.part);
        }
        EXPECT_LE(answer.matchReads, 1);
        const Walks seen = walksOf(database().admin(), kWalked, text);
        EXPECT_EQ(seen.costed(), c.costed);
        // the first, one at its pace, one after each costing
        EXPECT_LE(seen.walks, 4);
        EXPECT_LE(seen.reached, furthestWalk(seen, kWalked, screenEndInTheList(database().admin(), text)));
    }
}

// The scans of the sample's indexes that this session has not yet reported, which it reports only
// between transactions: within one, what a search adds is its own.
long long sampleIndexScans(QSqlDatabase db)
{
    QSqlQuery scans(db);
    EXPECT_TRUE(scans.exec(QStringLiteral("SELECT pg_stat_get_xact_numscans('public.clientes_trigramas_de_la_muestra'::regclass) "
                                          "+ pg_stat_get_xact_numscans('public.clientes_gramas_de_la_muestra'::regclass)"))
                && scans.next())
        << scans.lastError().text().toStdString();
    return scans.value(0).toLongLong();
}

// One run of the first screen of `text`, in a transaction of its own: what its walks did and how
// many times it read the sample's indexes.
struct SampleScans
{
    Walks seen;
    long long scans = 0;
};
SampleScans sampleScansOf(QSqlDatabase db, int namesWalked, const QString &text)
{
    SampleScans run;
    EXPECT_TRUE(db.transaction());
    const long long before = sampleIndexScans(db);
    run.seen = walksOf(db, namesWalked, text);
    run.scans = sampleIndexScans(db) - before;
    db.rollback();
    return run;
}

TEST_F(CustomerBrowseTest, AScreenJustPastTheFirstWalkIsFoundAfterOneCostingThatCountsTheSampleOnceAtMost)
{
    // 6,000 names "Aa 00001" on, those after the first 400 ending in " qwk": some 175 sampled names
    // for the read to hand on, more than the costing times. The first 400 names are walked and hold
    // none; the read is costed once, its sample read for the names timed and counted at most once,
    // only as far as the read costs kReadCountedFirstInWalks times the first walk; the walk goes on
    // and finds the screen, the hundred names after them, with no costing again. (Counted as far as
    // the whole list's walk at every costing, a text whose screen lay a few thousand names on paid
    // that count: the index's whole answer built again and, after a day's edits, every counted
    // name's page fetched.)
    constexpr int kWalked = 400;
    addNames(6000, 5, QStringLiteral("n > 400"));
    ASSERT_GT(count(QStringLiteral("SELECT count(*) FROM clientes WHERE descripcion LIKE '%qwk' "
                                   "AND (hash_numeric(clientes) & 31) = 0")),
              150);
    for (const QString &text : {QStringLiteral("qwk"), QStringLiteral("Qw")}) {
        SCOPED_TRACE(text.toStdString());
        const SampleScans run = sampleScansOf(database().admin(), kWalked, text);
        EXPECT_EQ(run.seen.costings, 1);
        EXPECT_LE(run.scans, 2);
        const FirstScreenAnswer answer = firstScreenWalking(database().admin(), kWalked, text);
        EXPECT_EQ(answer.codes, plainFirstScreen(database().admin(), text));
        EXPECT_EQ(answer.part, 0);
    }
}

TEST_F(CustomerBrowseTest, AReadCostedAgainOnlyCountsItsSample)
{
    // 120,000 names "Aa 000001" on, the last 25,000 ending in " qwk": some 780 sampled names for
    // the read to hand on, a read that costs more than the first costing counts, whatever this
    // server's pace. The first costing reads the sample's index for the names it times and, where
    // those price the read within what it counts, once more to count; the walk goes as far as
    // that price says, nowhere near the screen; costed again there, the read is counted at the
    // prices the first costing timed: the sample's index is read once for each costing after the
    // first. (Timed again, it built the index's whole answer once more, milliseconds for a text of
    // common trigrams.)
    constexpr int kWalked = 400;
    addNames(120000, 6, QStringLiteral("n > 95000"));
    for (const QString &text : {QStringLiteral("qwk"), QStringLiteral("Qw")}) {
        SCOPED_TRACE(text.toStdString());
        const SampleScans run = sampleScansOf(database().admin(), kWalked, text);
        EXPECT_GE(run.seen.costings, 2);
        EXPECT_LE(run.scans, run.seen.costings + 1);
        // given the prices, a costing reads the index once, for its count
        QSqlDatabase db = database().admin();
        ASSERT_TRUE(db.transaction());
        const long long before = sampleIndexScans(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT nombres FROM public.lectura_de_clientes_medida_en_la_muestra(?, 0.001, 1e12, 0.002, 0.003)"));
        q.addBindValue(text);
        EXPECT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        EXPECT_GT(q.value(0).toDouble(), 20000);
        EXPECT_EQ(sampleIndexScans(db) - before, 1);
        db.rollback();
    }
}

TEST_F(CustomerBrowseTest, AReadThatCostsLittleMoreThanTheFirstWalkIsCostedOnceAndWalkedTowardInOneStep)
{
    // 120,000 names "Aa 000001" on, one in five of the last 40,000 ending in " qwk": some 250
    // sampled names for the read to hand on, more than the costing times, and a screen far past
    // any walk. The first costing counts the sample as far as the read costs kReadCountedFirstInWalks
    // times the first walk, which this read does not: it is settled there, the walk goes on once
    // toward the share of it, and the read answers. (Counted only as far as the read cost the first
    // walk, the names timed priced it at half of what it costs: the walk stopped there, the read was
    // costed again, and the walk after it passed every name walked before, 5 to 10 ms of a read of
    // 25 to 45 after a day's edits.)
    constexpr int kWalked = 4000;
    addNames(120000, 6, QStringLiteral("n > 80000 AND n % 5 = 0"));
    ASSERT_GT(namesTheSampleCosts(database().admin(), QStringLiteral("qwk")), 128 * 32);
    for (const QString &text : {QStringLiteral("qwk"), QStringLiteral("Qw")}) {
        SCOPED_TRACE(text.toStdString());
        const FirstScreenAnswer answer = firstScreenWalking(database().admin(), kWalked, text);
        EXPECT_EQ(answer.codes, plainFirstScreen(database().admin(), text));
        // which way answers rests on this server's pace (a read it prices at 0.8 of the whole
        // list's walk or more is walked to its screen); either way, one costing and one step
        const Walks seen = walksOf(database().admin(), kWalked, text);
        EXPECT_EQ(seen.costings, 1);
        // the first walk and the one toward the share of the read, or to the screen
        EXPECT_LE(seen.walks, 2);
    }
}

// The rows the node of `plan` that scans the index `index` gave, searched through the whole plan.
long rowsFromIndex(const QJsonObject &plan, const QString &index)
{
    if (plan.value(QStringLiteral("Index Name")).toString() == index)
        return long(plan.value(QStringLiteral("Actual Rows")).toDouble());
    for (const QJsonValue child : plan.value(QStringLiteral("Plans")).toArray()) {
        const long rows = rowsFromIndex(child.toObject(), index);
        if (rows >= 0)
            return rows;
    }
    return -1;
}

TEST_F(CustomerBrowseTest, TheSampleCountsAsReadEveryNameTheTrigramIndexHandsOnForAPattern)
{
    // The read of a text hands on every name its trigram index finds for the pattern and rechecks
    // each; the sample costs that read by the names that hold the trigrams the index draws from
    // the pattern: each run of letters on its own, not padded on a side that touches a wildcard,
    // none from a run too short, and every name where the pattern gives none. Counted the same
    // way over the whole table, they are exactly the names the index hands on, for texts with
    // wildcards and escapes as for plain ones. (Costed by the sampled names that hold the pattern
    // itself, a pattern the index draws nothing from was costed as a read of a few names.)
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) VALUES "
                         "(910001, 'González Benítez, María', 'x', 'A'), (910002, 'Gonzalez Rolón, Ana', 'x', 'A'), "
                         "(910003, 'Rolón Vera, José', 'x', 'A'), (910004, 'Benítez, Mario', 'x', 'A'), "
                         "(910005, 'Villalba S.A.', 'x', 'A'), (910006, 'Abc Cabo', 'x', 'A'), "
                         "(910007, 'Lux_Total', 'x', 'A'), (910008, 'Ñandutí 100% Algodón', 'x', 'A')"));
    // the names alone, in a table of their own with an index of the same kind: the customers'
    // index also hands on the names earlier tests removed, until the table is vacuumed
    admin(QStringLiteral("CREATE TEMPORARY TABLE nombres AS SELECT descripcion FROM clientes"));
    admin(QStringLiteral("CREATE INDEX ON nombres USING gin (descripcion gin_trgm_ops)"));
    admin(QStringLiteral("SET enable_seqscan = off"));
    admin(QStringLiteral("SET work_mem = '64MB'")); // an exact bitmap: every name counted once
    for (const QString &text : {QStringLiteral("Gonz_lez"), QStringLiteral("Ben_tez%Mar"), QStringLiteral("ab_c"),
                                QStringLiteral("z_a"), QStringLiteral("o%n"), QStringLiteral("x\\_T"),
                                QStringLiteral("100\\%"), QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("a b"),
                                QStringLiteral("ez, M"), QStringLiteral("Rol_n V"), QStringLiteral("on%ra"),
                                QStringLiteral("Qzx"), QStringLiteral("Ñandu_í"), QStringLiteral("lba S.")}) {
        SCOPED_TRACE(text.toStdString());
        const long handedOn = rowsFromIndex(
            intl::test::analyzedPlan(database().admin(),
                                     QStringLiteral("SELECT count(*) FROM nombres WHERE descripcion ILIKE '%' || %1 || '%'")
                                         .arg(intl::test::sqlLiteral(text))),
            QStringLiteral("nombres_descripcion_idx"));
        EXPECT_GE(handedOn, 0) << "the read goes through the trigram index";
        QSqlQuery q(database().admin());
        q.prepare(QStringLiteral("SELECT count(*) FROM nombres WHERE trigramas_de_nombre(descripcion) @> trigramas_de_texto_buscado(?)"));
        q.addBindValue(text);
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toLongLong(), handedOn);
    }
    admin(QStringLiteral("RESET enable_seqscan"));
    admin(QStringLiteral("RESET work_mem"));
    admin(QStringLiteral("DROP TABLE nombres"));
}

TEST_F(CustomerBrowseTest, AReadOfManyNamesCountedOnlySoFarIsPricedAtLeastAsFarAsTheWalkMayGo)
{
    // 20,000 names, one in two of them holding "qwk": some 300 sampled names for its read to hand
    // on. The sample is counted only as far as the read costs what the walk may spend (`basta`);
    // a read whose count stops there must be priced at that at least, or the walk stops short of
    // a screen that lies well within what the read really costs. (Counted as far as the read cost
    // that much at the price of names on pages of their own, and priced at that of names that lie
    // many to a page, such a read was priced at a fraction of what the walk may spend.)
    addNames(20000, 5, QStringLiteral("n % 2 = 0"));
    constexpr double kWalkedMs = 0.001;
    for (const QString &text : {QStringLiteral("Qw"), QStringLiteral("qwk"), QStringLiteral(" qW")}) {
        SCOPED_TRACE(text.toStdString());
        const Costing whole = costingOf(database().admin(), text, kWalkedMs, 1e12);
        ASSERT_GT(whole.names, 5000);
        // half of it: the count stops short, unless this server's pace between the two calls
        // changed twofold; counted whole, it counts what it counted before, whatever the pace
        const double enough = whole.read / 2;
        const Costing cut = costingOf(database().admin(), text, kWalkedMs, enough);
        if (cut.names < whole.names) {
            EXPECT_GE(cut.read, enough) << "a count cut short, at " << cut.names << " names of " << whole.names;
        }
    }
}

TEST_F(CustomerBrowseTest, TheReadIsCostedByTheNamesAsTheyAreNowForTheOfficeStaffToo)
{
    // 6,000 names "Aa 00001" on, counted by ANALYZE; then 2,000 of them renamed to hold "Qw", and
    // the statistics not gathered again. The sample is kept by the server as the names change:
    // the read is costed by the names that hold the text now, the same for the table's owner and
    // for the office staff, who may not see an index's statistics and call no function that runs
    // with more rights than theirs.
    addNames(6000, 5);
    admin(QStringLiteral("UPDATE clientes SET descripcion = descripcion || ' qwk' WHERE clientes > 704000"));
    const long holding = count(QStringLiteral("SELECT count(*) FROM clientes WHERE descripcion ILIKE '%qw%'"));
    ASSERT_GE(holding, 2000);
    const long owners = namesTheSampleCosts(database().admin(), QStringLiteral("Qw"));
    EXPECT_GT(owners, holding / 2);
    EXPECT_LT(owners, holding * 2);
    admin(QStringLiteral("SET ROLE \"%1\"").arg(intl::test::PgServer::fromEnvironment().staffUser));
    EXPECT_EQ(namesTheSampleCosts(database().admin(), QStringLiteral("Qw")), owners);
    // and as the program before this one calls it, on a workstation left open through an update
    EXPECT_EQ(scalar(QStringLiteral("SELECT nombres FROM public.lectura_de_clientes_medida_en_la_muestra(?, 0.001, 1e12)"),
                     {QStringLiteral("Qw")})
                  .toLongLong(),
              owners);
    const FirstScreenAnswer answer = firstScreenWalking(database().admin(), 400, QStringLiteral("Qw"));
    EXPECT_EQ(answer.codes, plainFirstScreen(database().admin(), QStringLiteral("Qw")));
    admin(QStringLiteral("RESET ROLE"));
}

TEST_F(CustomerBrowseTest, ATextHeldByTheNamesAtEvenStepsOfTheListIsCostedByHowManyNamesHoldIt)
{
    // 20,000 names "Aa 00001" on, every one of which ANALYZE reads, so that the statistics'
    // histogram of the names is the names at even steps of the list's order, a 200th of it apart.
    // Those names end in " Qzjk": one name in two hundred holds it, yet the histogram's names all
    // do. Its read, a hundred matches through the trigram index, weighs far less than the walk to
    // its screen, the whole list. Costed by the histogram, as if every name held it, the walk ran
    // on to the screen's last match, near the list's end, before it would read; costed by the
    // names that hold it, the walk stops far short of that, whatever this server's pace.
    constexpr int kWalked = 400;
    addNames(20000, 5);
    // appended, the names keep their places, and ANALYZE, reading every name again, takes the same
    admin(QStringLiteral("UPDATE clientes SET descripcion = descripcion || ' Qzjk' WHERE clientes >= 700000 "
                         "AND descripcion = ANY (SELECT unnest(s.histogram_bounds::text::text[]) FROM pg_stats AS s "
                         "WHERE s.schemaname = 'public' AND s.tablename = 'clientes' AND s.attname = 'descripcion')"));
    admin(QStringLiteral("ANALYZE clientes"));
    const QString text = QStringLiteral("Qzjk");
    const int holding = count(QStringLiteral("SELECT count(*) FROM clientes WHERE descripcion ILIKE '%Qzjk%'"));
    ASSERT_GE(holding, rt::kFirstScreenRows);
    ASSERT_GE(count(QStringLiteral("SELECT count(*) FROM pg_stats AS s, unnest(s.histogram_bounds::text::text[]) AS h (n) "
                                   "WHERE s.schemaname = 'public' AND s.tablename = 'clientes' "
                                   "AND s.attname = 'descripcion' AND h.n ILIKE '%Qzjk%'")),
              holding - 2);
    const FirstScreenAnswer answer = firstScreenWalking(database().admin(), kWalked, text);
    EXPECT_EQ(answer.codes, plainFirstScreen(database().admin(), text));
    const Walks seen = walksOf(database().admin(), kWalked, text);
    EXPECT_LE(seen.reached, 5000);
}

TEST_F(CustomerBrowseTest, TheBoxTakesAtMost26Characters)
{
    openBrowse();
    driver().type(kBox, QString(40, QLatin1Char('q')));
    EXPECT_EQ(driver().text(kBox).size(), 26);
}

TEST_F(CustomerBrowseTest, ArrowKeysInTheBoxMoveTheHighlightWithinTheList)
{
    openBrowse();
    search(QStringLiteral("qzx"));
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        long selected;
    } steps[] = {
        {rt::vk::Up, Qt::NoModifier, 1},   // nothing above the first row
        {rt::vk::Down, Qt::NoModifier, 2},   {rt::vk::Down, Qt::ShiftModifier, 3},
        {rt::vk::Down, Qt::ControlModifier, 3},   // nothing below the last row
        {rt::vk::Up, Qt::NoModifier, 2},
    };
    for (const auto &step : steps) {
        driver().pressIn(kBox, step.key, step.modifiers);
        EXPECT_EQ(list()->GetSelectedRow(0), step.selected);
        EXPECT_EQ(list()->GetSelectedRow(step.selected), 0);   // one row highlighted
        EXPECT_EQ(list()->GetRow(), step.selected);
    }
    // with nothing highlighted Down takes the first row
    list()->SelectRow(0, false);
    driver().pressIn(kBox, rt::vk::Down);
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
}

TEST_F(CustomerBrowseTest, ButtonsFollowTheListAndTheUserType)
{
    const struct
    {
        QString tipo;
        bool add, remove;
    } cases[] = {{"A", true, true}, {"1", true, true}, {"V", true, false}, {"a", false, false}, {"", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipo.toStdString());
        globals::usuario_tipo = c.tipo;
        openBrowse();
        EXPECT_EQ(enabled(QStringLiteral("cb_2")), c.add);
        for (const QString &rowButton : {QStringLiteral("cb_modificar"), QStringLiteral("cb_eliminar"),
                                         QStringLiteral("cb_contactos"), QStringLiteral("cb_3"),
                                         QStringLiteral("cb_tarifas"), QStringLiteral("cb_1")})
            EXPECT_FALSE(enabled(rowButton)) << rowButton.toStdString();
        search(QStringLiteral("qzx"));
        EXPECT_EQ(enabled(QStringLiteral("cb_2")), c.add);
        EXPECT_TRUE(enabled(QStringLiteral("cb_modificar")));
        EXPECT_TRUE(enabled(QStringLiteral("cb_contactos")));
        EXPECT_TRUE(enabled(QStringLiteral("cb_tarifas")));
        EXPECT_EQ(enabled(QStringLiteral("cb_eliminar")), c.remove);
        EXPECT_EQ(enabled(QStringLiteral("cb_3")), c.remove);
        EXPECT_FALSE(enabled(QStringLiteral("cb_1")));   // browse mode: never Seleccionar
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

TEST_F(CustomerBrowseTest, DeleteIsRefusedForACustomerWithWaybills)
{
    openBrowse();
    search(QStringLiteral("qzx"));
    selectCustomer(900002);
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Atención"), QStringLiteral("No se puede borrar el cliente porque tiene guías asociadas."));
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(customers(900002), 1);
    EXPECT_EQ(list()->RowCount(), 3);
}

// Another user's waybill save holds the customer, not committed yet, when the delete starts:
// the delete waits for it and then finds the waybill, so the customer stays.
TEST_F(CustomerBrowseTest, DeleteIsRefusedForAWaybillSavedAtTheSameMoment)
{
    openBrowse();
    search(QStringLiteral("qzx cero"));
    selectCustomer(900003);
    std::thread otherUser([database = database().name()] {
        {
            const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("otro_usuario"));
            db.setHostName(server.host);
            db.setPort(server.port);
            db.setUserName(server.user);
            db.setPassword(server.password);
            db.setDatabaseName(database);
            if (db.open())
                QSqlQuery(db).exec(QStringLiteral(
                    "BEGIN; SELECT 1 FROM clientes WHERE clientes = 900003 FOR KEY SHARE;"
                    "INSERT INTO guias_internacionales (guia, clientes) VALUES ('QZX0000000003', 900003);"
                    "SELECT pg_sleep(1); COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otro_usuario"));
    });
    // the other save has its lock and its waybill once it sleeps
    for (int i = 0; i < 500 && count(QStringLiteral("select count(*) from pg_stat_activity "
                                                    "where wait_event = 'PgSleep' and datname = current_database()")) == 0;
         ++i)
        QTest::qWait(10);
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Atención"), QStringLiteral("No se puede borrar el cliente porque tiene guías asociadas."));
    driver().click(QStringLiteral("cb_eliminar"));
    otherUser.join();
    script.verify();
    EXPECT_EQ(customers(900003), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from guias_internacionales where clientes = 900003")), 1);
}

TEST_F(CustomerBrowseTest, DeleteRemovesACustomerWithoutWaybillsAndLeavesItsContacts)
{
    openBrowse();
    search(QStringLiteral("qzx"));
    selectCustomer(900003);
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 2);
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(customers(900003), 1);

    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El cliente ha sido borrado"));
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(customers(900003), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from contactos where clientes = 900003")), 1);
    EXPECT_EQ(listed(), (QList<long>{900002, 900001}));
    EXPECT_EQ(list()->GetSelectedRow(0), 1);
    EXPECT_TRUE(driver().text(kBox).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), driver().control(kBox));
}

// Customer numbers take ten digits: Borrar deletes, or refuses for its waybills, the customer
// selected, never customer 2147483647, the largest 32-bit number, which it was once cut to.
TEST_F(CustomerBrowseTest, DeleteTakesATenDigitCustomerItself)
{
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, estado) VALUES "
                         "(2147483647, 'Qzx Tope', 'Qzx Tope', 'A'), (9999999999, 'Qzx Maximo', 'Qzx Maximo', 'A'), "
                         "(3000000000, 'Qzx Tres Mil Millones', 'Qzx Tres Mil Millones', 'A')"));
    admin(QStringLiteral("INSERT INTO guias_internacionales (guia, clientes) VALUES ('QZX0000000002', 3000000000)"));
    openBrowse();
    search(QStringLiteral("qzx"));
    selectCustomer(9999999999);
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Suceso"), QStringLiteral("El cliente ha sido borrado"));
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    selectCustomer(3000000000);
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessage(QStringLiteral("Atención"), QStringLiteral("No se puede borrar el cliente porque tiene guías asociadas."));
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(customers(9999999999), 0);
    EXPECT_EQ(customers(3000000000), 1);
    EXPECT_EQ(customers(2147483647), 1);
}

TEST_F(CustomerBrowseTest, AFailedDeleteIsReportedAndKeepsOtherPendingWork)
{
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_customer_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'borrado rechazado'; END $$"));
    admin(QStringLiteral("CREATE TRIGGER refuse_customer_delete BEFORE DELETE ON clientes FOR EACH ROW "
                         "EXECUTE FUNCTION refuse_customer_delete()"));
    openBrowse();
    search(QStringLiteral("qzx cero"));
    // another window's work, not committed yet
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into zonas (zona, descripcion) values (9901, 'Pendiente')")), 0);
    DialogScript script;
    script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
        .expectMessageWhere(QStringLiteral("the SQL box"), [](const rt::MessageBoxRequest &box) {
            return box.title == QStringLiteral("SQL") && box.text.contains(QStringLiteral("borrado rechazado"));
        });
    driver().click(QStringLiteral("cb_eliminar"));
    script.verify();
    EXPECT_EQ(list()->RowCount(), 1);
    ASSERT_EQ(m_sqlca->commit(), 0);
    EXPECT_EQ(customers(900003), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zonas where zona = 9901")), 1);
}

TEST_F(CustomerBrowseTest, WithoutAHighlightedRowTheButtonsDoNothing)
{
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    customers_test::registerWaybillStandIn();
    search(QStringLiteral("qzx cero"));
    list()->SelectRow(0, false);
    for (const QString &button : {QStringLiteral("cb_eliminar"), QStringLiteral("cb_modificar"),
                                  QStringLiteral("cb_contactos"), QStringLiteral("cb_1")})
        driver().click(button);   // an unscripted box would fail the test
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_abm_clientes")), nullptr);
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_ww_contactos")), nullptr);
    EXPECT_NE(rt::WindowRegistry::find(kBrowse), nullptr);
    EXPECT_EQ(customers(900003), 1);
}

TEST_F(CustomerBrowseTest, PickHandsTheCustomerToTheOpenWaybillAndCloses)
{
    customers_test::WaybillStandIn *standIn = customers_test::openWaybillStandIn();
    ASSERT_NE(standIn, nullptr);
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    EXPECT_FALSE(enabled(QStringLiteral("cb_1")));
    // leaving the box searches
    driver().type(kBox, QStringLiteral("qzx"));
    driver().pressIn(kBox, rt::vk::Tab);
    EXPECT_TRUE(enabled(QStringLiteral("cb_1")));
    driver().pressIn(kBox, rt::vk::Down);
    QPointer<rt::Window> browse(rt::WindowRegistry::find(kBrowse));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(standIn->customersGiven, QList<long>{900003});
    EXPECT_EQ(standIn->dw_datos->GetColumnName(), QStringLiteral("remi_desc"));
    EXPECT_TRUE(browse.isNull());

    // Enter searches and, Seleccionar being the default button, picks the first customer found
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    browse = rt::WindowRegistry::find(kBrowse);
    search(QStringLiteral("qzx o'neil"));
    WindowDriver::settle();
    EXPECT_EQ(standIn->customersGiven, (QList<long>{900003, 900001}));
    EXPECT_TRUE(browse.isNull());

    // a search without matches disables the pick
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    driver().type(kBox, QStringLiteral("no such customer"));
    driver().pressIn(kBox, rt::vk::Tab);
    EXPECT_FALSE(enabled(QStringLiteral("cb_1")));
}

TEST_F(CustomerBrowseTest, PickWithTheWaybillClosedWritesNothingAndStays)
{
    customers_test::registerWaybillStandIn();
    openBrowse(rt::WindowParm::fromText(QStringLiteral("GINT")));
    search(QStringLiteral("qzx"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_NE(rt::WindowRegistry::find(kBrowse), nullptr);
}

TEST_F(CustomerBrowseTest, DoubleClickAndModificarOpenTheFormOnTheRowsCustomer)
{
    openBrowse();
    search(QStringLiteral("qzx"));
    driver().doubleClickCell(kList, QStringLiteral("clientes_descripcion"), 3);
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_clientes"));
    ASSERT_NE(form, nullptr);
    auto *data = form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Qzx O'Neil SA"));
}

} // namespace
