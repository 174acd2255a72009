#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "back_office_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/session_killer.h"
#include "support/waybill_send_failures.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::RowFailure;
using intl::test::WindowDriver;

namespace {

const QString kWindow = QStringLiteral("w_exp_clientes");
const QString kSqlError = QStringLiteral("SQL error");

class MigrationWindowTest : public migration_test::BackOfficeSuite
{
protected:
    void SetUp() override
    {
        BackOfficeSuite::SetUp();
        if (HasFatalFailure())
            return;
        m_sessionsBefore = ravoSessions();
    }

    WindowDriver &openWindow()
    {
        const rt::OpenResult result = rt::WindowRegistry::open(kWindow, nullptr, rt::WindowParm{});
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(result.window.data()));
        m_driver = std::make_unique<WindowDriver>(result.window);
        return *m_driver;
    }
    WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *dw_1() { return m_driver->grid(QStringLiteral("dw_1")); }

    // Every press releases its back-office connection before the window takes the next input.
    void expectReleased()
    {
        EXPECT_TRUE(WindowDriver::waitFor([this] { return ravoSessions() == m_sessionsBefore; }))
            << ravoSessions() << " sessions left open";
    }

    // Enters the customer and the period into the entry grid, as the user types them.
    void enterPeriod(const QString &cliente, const QString &ini, const QString &fin)
    {
        const struct { const char *column; QString text; } entries[] = {{"clientes", cliente}, {"ini", ini}, {"fin", fin}};
        for (const auto &e : entries) {
            if (e.text.isEmpty())
                continue;
            driver().clickListCell(QStringLiteral("dw_1"), QString::fromLatin1(e.column), 1);
            driver().typeInGrid(QStringLiteral("dw_1"), e.text);
        }
    }

    static void customer(qlonglong number, const QVariant &name, const QVariant &ruc, const QVariant &iva,
                         const QVariant &direccion = {}, const QVariant &telefono = {}, const QVariant &celular = {},
                         const QVariant &mail = {})
    {
        database().exec(QStringLiteral("insert into clientes (clientes, descripcion, ruc, iva, direccion, telefono, celular, mail)"
                                       " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {number, name, ruc, iva, direccion, telefono, celular, mail});
    }

    // A waybill received on `fecRec` for `cliente` going to city `ciudad` of country "600".
    static void waybill(const char *guia, const QVariant &cliente, const char *fecRec, const QVariant &total,
                        const QVariant &seguro, const QVariant &otros, const QVariant &sucursal, int ciudad = 1,
                        const QVariant &factura = {})
    {
        database().exec(QStringLiteral("insert into guias_internacionales (guia, clientes, fec_rec, total, seguro_total, otros,"
                                       " sucursal_fac, pais, ciudad, factura) values (?, ?, cast(? as date), ?, ?, ?, ?, '600', ?, ?)"),
                        {QString::fromLatin1(guia), cliente, QString::fromLatin1(fecRec), total, seguro, otros, sucursal,
                         ciudad, factura});
    }

    static void cities()
    {
        database().exec(QStringLiteral("insert into paises (pais, descripcion) values ('600', 'Paraguay')"));
        database().exec(QStringLiteral("insert into ciudades_int (pais, ciudad, descripcion) values ('600', 1, 'Asunción')"));
    }

    static QStringList storedLines()
    {
        return ravoRows(QStringLiteral("select guia, item, producto, precio_venta_iva::text, empresa, tipo_guia, cliente, fecha_guia,"
                                       " peso_bruto::text, peso_cobrar::text, cantidad::text from admin.guias"
                                       " order by guia, item, producto"));
    }

    int m_sessionsBefore = 0;

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(MigrationWindowTest, OpensWithOneEmptyEntryRowAndEveryCustomerByName)
{
    customer(7, QStringLiteral("Zárate, Luis"), {}, QStringLiteral("G"));
    customer(3, QStringLiteral("Acosta, Marta"), {}, QStringLiteral("E"));
    customer(5, QStringLiteral("Benítez, Ramón"), {}, QStringLiteral("G"));
    openWindow();
    EXPECT_EQ(driver().window()->windowTitle(), QStringLiteral("Untitled"));
    ASSERT_EQ(dw_1()->RowCount(), 1);
    for (const char *column : {"clientes", "ini", "fin"})
        EXPECT_TRUE(dw_1()->GetItem(1, QString::fromLatin1(column)).isNull()) << column;

    // picking a name puts the number in; a typed number replaces it
    driver().pickInGrid(QStringLiteral("dw_1"), QStringLiteral("clientes_1"), 1, QStringLiteral("Benítez, Ramón"));
    dw_1()->AcceptText();
    EXPECT_EQ(dw_1()->GetItemNumber(1, QStringLiteral("clientes")).toLong(), 5);
    enterPeriod(QStringLiteral("3"), {}, {});
    dw_1()->AcceptText();
    EXPECT_EQ(dw_1()->GetItemNumber(1, QStringLiteral("clientes")).toLong(), 3);

    rt::DataStore list(QStringLiteral("dddw_clientes_ravo"));
    list.SetTransObject(m_sqlca.get());
    ASSERT_EQ(list.Retrieve(), 3);
    EXPECT_EQ(list.GetItemString(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Acosta, Marta"));
    EXPECT_EQ(list.GetItemString(3, QStringLiteral("descripcion")).toString(), QStringLiteral("Zárate, Luis"));
}

TEST_F(MigrationWindowTest, BoxShowsOnlyWhenMaximisedAndIntlNever)
{
    WindowDriver &d = openWindow();
    const auto inside = [&d](const char *name) {
        QWidget *b = d.window()->findChild<QPushButton *>(QString::fromLatin1(name));
        return b && b->isVisible() && d.window()->rect().contains(b->geometry());
    };
    EXPECT_FALSE(inside("cb_3"));
    EXPECT_FALSE(inside("cb_4"));
    EXPECT_TRUE(inside("cb_1"));
    EXPECT_TRUE(inside("cb_7"));
    d.window()->showMaximized();
    EXPECT_TRUE(WindowDriver::waitFor([&] { return inside("cb_3"); }));
    EXPECT_FALSE(inside("cb_4"));
}

// Each clearing button empties its table (the back office's own customers stay), commits, and
// only then says so; pressed again it deletes nothing and says so again.
TEST_F(MigrationWindowTest, ClearingButtonsEmptyTheirTable)
{
    const struct
    {
        const char *button;
        const char *success;
        const char *table;
        QStringList left;
    } cases[] = {
        {"cb_7", "Clientes Borrados", "clientes", {"-1", "0"}},
        {"cb_6", "Facturas Borradas", "facturas", {}},
        {"cb_5", "Guias Borradas", "guias", {}},
    };
    openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        ravoExec(QStringLiteral("insert into admin.clientes (cliente, descripcion) values (-1, 'interno'), (0, 'final'),"
                                " (5, 'uno'), (6, 'dos') on conflict do nothing;"
                                "insert into admin.facturas (empresa, factura) values (1, 'F1'), (1, 'F2') on conflict do nothing;"
                                "insert into admin.guias (guia, item, producto) values ('G1', 1, '002') on conflict do nothing"));
        const QString key = QString::fromLatin1(c.table) == QLatin1String("clientes") ? QStringLiteral("cliente")
                            : QString::fromLatin1(c.table) == QLatin1String("facturas") ? QStringLiteral("factura")
                                                                                         : QStringLiteral("guia");
        for (int press = 0; press < 2; ++press) {
            DialogScript script;
            script.expectMessage(QString(), QString::fromLatin1(c.success));
            driver().click(QString::fromLatin1(c.button));
            script.verify();
            EXPECT_EQ(ravoRows(QStringLiteral("select %1 from admin.%2 order by 1").arg(key, QLatin1String(c.table))), c.left);
            expectReleased();
        }
    }
}

TEST_F(MigrationWindowTest, RefusedClearingLeavesTheTableAndShowsNoSuccess)
{
    ravoExec(QStringLiteral("insert into admin.guias (guia, item, producto) values ('G1', 1, '002'), ('G2', 1, '002');"
                            "create or replace function admin.keep_rows() returns trigger language plpgsql as $$"
                            " begin if old.guia = 'G2' then raise exception 'borrado rechazado'; end if; return old; end $$;"
                            "create trigger keep_rows before delete on admin.guias for each row execute function admin.keep_rows()"));
    openWindow();
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the refused delete"), [](const rt::MessageBoxRequest &box) {
        return box.title == kSqlError && box.text.contains(QStringLiteral("borrado rechazado"));
    });
    driver().click(QStringLiteral("cb_5"));
    script.verify();
    ravoExec(QStringLiteral("drop trigger keep_rows on admin.guias"));
    EXPECT_EQ(ravoRows(QStringLiteral("select guia from admin.guias order by 1")),
              (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    expectReleased();
}

// A back office that cannot be reached gives one box with the driver's reason and nothing else,
// whichever button is pressed; the password never shows.
TEST_F(MigrationWindowTest, UnreachableBackOfficeGivesOneBoxPerPress)
{
    customer(1, QStringLiteral("Uno"), QStringLiteral("1-1"), QStringLiteral("G"));
    ravoExec(QStringLiteral("insert into admin.guias (guia, item, producto) values ('G1', 1, '002')"));
    const QString password = QStringLiteral("Mala;Clave}9");
    const struct
    {
        const char *why;
        QString dsn;
        QString clave;
        QString reason;
    } setups[] = {
        {"wrong password", QStringLiteral("ravo"), password, QStringLiteral("password")},
        {"data source missing", QStringLiteral("ravo_no_configurado"), officePassword(), QStringLiteral("Data source name not found")},
    };
    WindowDriver &d = openWindow();
    for (const auto &setup : setups) {
        SCOPED_TRACE(setup.why);
        storeRavoParam(setup.dsn, officeUser(), setup.clave);
        for (const char *button : {"cb_7", "cb_6", "cb_5", "cb_1", "cb_3", "cb_4"}) {
            SCOPED_TRACE(button);
            DialogScript script;
            script.expectMessageWhere(QStringLiteral("the failed connect"), [&](const rt::MessageBoxRequest &box) {
                return box.title == kSqlError && box.text.contains(setup.reason) && !box.text.contains(password)
                       && !box.text.contains(QStringLiteral("Mala"));
            });
            if (QString::fromLatin1(button) == QLatin1String("cb_4"))
                d.control<QPushButton>(QStringLiteral("cb_4"))->click();   // hidden: only a script can press it
            else if (QString::fromLatin1(button) == QLatin1String("cb_3"))
                d.pressByKeyboard(QStringLiteral("cb_3"));   // below the window's lower edge: Tab reaches it
            else
                d.click(QString::fromLatin1(button));
            script.verify();
            EXPECT_EQ(script.messages().size(), 1u);
        }
        // the waybill transfer tells how many it read before it tries to connect
        DialogScript script;
        script.expectMessage(QString(), QStringLiteral("0"));
        script.expectMessageWhere(QStringLiteral("the failed connect"), [&](const rt::MessageBoxRequest &box) {
            return box.title == kSqlError && box.text.contains(setup.reason);
        });
        d.click(QStringLiteral("cb_2"));
        script.verify();
    }
    EXPECT_EQ(ravoRows(QStringLiteral("select guia from admin.guias")), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(ravoScalar(QStringLiteral("select count(*) from admin.clientes")).toInt(), 0);
    expectReleased();
}

// Every customer goes with its tax number split at the first dash, its tax mark turned into the
// back office's and the fixed conditions; afterwards every back-office customer sells on credit.
TEST_F(MigrationWindowTest, CustomersAreSentSplitAndReadBack)
{
    customer(1, QStringLiteral("Pérez, Ana"), QStringLiteral("123-4"), QStringLiteral("G"), QStringLiteral("Palma 1"),
             QStringLiteral("021 555"), QStringLiteral("0981 1"), QStringLiteral("ana@example.com"));
    customer(2, QStringLiteral("Gómez, Juan"), QStringLiteral("1-2-3"), QStringLiteral("E"));
    customer(3, QStringLiteral("Ríos, Eva"), QStringLiteral("123-"), {});
    customer(4, QStringLiteral("Sosa, Leo"), QStringLiteral("80012345"), QString(""));
    customer(5, {}, {}, QStringLiteral("X"));
    ravoExec(QStringLiteral("insert into admin.clientes (cliente, descripcion, condicion_venta) values (-1, 'interno', 1)"));
    openWindow();
    DialogScript script;
    script.expectMessage(QString(), QStringLiteral("clientes migrados"));
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    EXPECT_EQ(ravoRows(QStringLiteral("select cliente, descripcion, documento, digito_verificador, direccion, telefono, celular,"
                                      " email, contacto, pago_iva, condicion_venta, limite_credito::text, morosidad_dias_bloqueo,"
                                      " lista, zona from admin.clientes order by cliente")),
              (QStringList{
                  QStringLiteral("-1|interno|||||||||2||||"),
                  QStringLiteral("1|Pérez, Ana|123|4|Palma 1|021 555|0981 1|ana@example.com|Pérez, Ana|S|2|50000000.00|60|1|1"),
                  QStringLiteral("2|Gómez, Juan|1|2|||||Gómez, Juan|E|2|50000000.00|60|1|1"),
                  QStringLiteral("3|Ríos, Eva|123||||||Ríos, Eva|E|2|50000000.00|60|1|1"),
                  QStringLiteral("4|Sosa, Leo|80012345|8|||||Sosa, Leo|E|2|50000000.00|60|1|1"),
                  QStringLiteral("5|||||||||E|2|50000000.00|60|1|1"),
              }));
    // the trailing dash sends an empty check digit, not a null
    EXPECT_EQ(ravoScalar(QStringLiteral("select digito_verificador = '' from admin.clientes where cliente = 3")).toBool(), true);
    EXPECT_TRUE(ravoScalar(QStringLiteral("select digito_verificador from admin.clientes where cliente = 5")).isNull());
    expectReleased();
}

// A customer the back office refuses is reported with the driver's words, the others still
// go, and the closing box counts what failed instead of claiming success.
TEST_F(MigrationWindowTest, RefusedCustomerIsCountedAndTheOthersStillGo)
{
    // the back office's column is narrowed here so that a name the main table holds is longer
    // than the back office takes
    ravoExec(QStringLiteral("alter table admin.clientes alter column descripcion type varchar(100)"));
    customer(1, QStringLiteral("Uno"), QStringLiteral("1-1"), QStringLiteral("G"));
    customer(2, QString(120, QLatin1Char('n')), QStringLiteral("2-2"), QStringLiteral("G"));
    customer(3, QStringLiteral("Tres"), QStringLiteral("3-3"), QStringLiteral("E"));
    refuseCustomer(3);
    openWindow();
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the long name"), [](const rt::MessageBoxRequest &box) {
        return box.title == kSqlError && box.text.contains(QStringLiteral("100"));
    });
    script.expectMessageWhere(QStringLiteral("the refused customer"), [](const rt::MessageBoxRequest &box) {
        return box.title == kSqlError && box.text.contains(QStringLiteral("cliente rechazado"));
    });
    script.expectMessageWhere(QStringLiteral("the count"), [](const rt::MessageBoxRequest &box) {
        return box.title.isEmpty() && box.text.startsWith(QStringLiteral("Se enviaron 1 de 3 clientes; fallaron 2."))
               && box.text.contains(QStringLiteral("100"));
    });
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    EXPECT_EQ(ravoRows(QStringLiteral("select cliente, condicion_venta from admin.clientes order by 1")),
              QStringList{QStringLiteral("1|2")});
    expectReleased();
    // the customer list the window read holds the main table until the work is ended
    rt::WindowRegistry::closeAll();
    m_sqlca->rollback();
    database().exec(QStringLiteral("delete from clientes"));
    ravoExec(QStringLiteral("alter table admin.clientes alter column descripcion type varchar(150)"));
}

// The back office keeps customers in 32-bit columns of its own schema; ours take ten digits. A
// customer past them is not sent, lest it be stored cut down over customer 2147483647, and the
// closing box names it instead of claiming success.
TEST_F(MigrationWindowTest, CustomersTheBackOfficeCannotHoldAreLeftOutAndNamed)
{
    customer(1, QStringLiteral("Uno"), QStringLiteral("1-1"), QStringLiteral("G"));
    customer(2147483647, QStringLiteral("Cliente Tope"), QStringLiteral("2147-1"), QStringLiteral("G"));
    customer(3000000000, QStringLiteral("Cliente Tres Mil Millones"), QStringLiteral("3000-1"), QStringLiteral("G"));
    customer(9999999999, QStringLiteral("Cliente Maximo"), QStringLiteral("9999-1"), QStringLiteral("G"));
    openWindow();
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the count and the customers left out"), [](const rt::MessageBoxRequest &box) {
        return box.title.isEmpty()
               && box.text.startsWith(QStringLiteral("Se enviaron 2 de 4 clientes.\nNo se enviaron los clientes "))
               && box.text.contains(QStringLiteral("3000000000")) && box.text.contains(QStringLiteral("9999999999"))
               && box.text.endsWith(QStringLiteral(": su número de cliente no cabe en la base administrativa, que "
                                                   "admite de -2147483648 a 2147483647."));
    });
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(ravoRows(QStringLiteral("select cliente, descripcion from admin.clientes order by 1")),
              (QStringList{QStringLiteral("1|Uno"), QStringLiteral("2147483647|Cliente Tope")}));
    expectReleased();
}

// The back office goes down while the customers go (its session ended when the fourth arrives,
// no new one taken): the press stops at once with one box that counts what went; the three sent
// stay, nothing after them is sent.
TEST_F(MigrationWindowTest, ALostBackOfficeStopsTheCustomerPushWithOneBox)
{
    for (int n = 1; n <= 6; ++n)
        customer(n, QStringLiteral("Cliente %1").arg(n), QStringLiteral("%1-1").arg(n), QStringLiteral("G"));
    triggers().add(QStringLiteral("hold_fourth"), QStringLiteral("admin.clientes"),
                   QStringLiteral("(select count(*) from admin.clientes) = 3"), intl::test::SessionKiller::waitHere());
    intl::test::SessionKiller killer(ravo().name(), true);
    ASSERT_TRUE(killer.ok());
    openWindow();
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the one box"), [](const rt::MessageBoxRequest &box) {
        return box.title == kSqlError
               && box.text.startsWith(QStringLiteral("Se perdió la conexión con la base administrativa: se enviaron 3 de 6 "
                                                     "clientes; los siguientes no se enviaron.\nError: "));
    });
    driver().click(QStringLiteral("cb_1"));
    script.verify();
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(killer.join()) << "no back-office session was ended";
    killer.reopen();
    EXPECT_EQ(ravoScalar(QStringLiteral("select count(*) from admin.clientes")).toInt(), 3);
    expectReleased();
}

} // namespace

namespace {

class WaybillMigrationTest : public MigrationWindowTest
{
protected:
    void SetUp() override
    {
        MigrationWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        cities();
        customer(10, QStringLiteral("Gravada SA"), QStringLiteral("10-1"), QStringLiteral("G"));
        customer(11, QStringLiteral("Exenta SRL"), QStringLiteral("11-1"), QStringLiteral("E"));
        // the worked example, for a taxed and for an exempt customer
        waybill("W1", 10, "2031-05-03", 100, 10, 20, QStringLiteral("002"));
        waybill("W2", 11, "2031-05-04", 100, 10, 20, QStringLiteral("001"));
        // no insurance and no other charges
        waybill("W3", 10, "2031-05-05", 50, QVariant(), QVariant(), QVariant());
        // a customer number with no customer row: split as taxed, sent as customer 0
        waybill("W4", 999, "2031-05-06", 100, 0, 0, QStringLiteral("AB"));
        // no customer and no total: only the head line
        waybill("W5", QVariant(), "2031-05-07", QVariant(), QVariant(), QVariant(), QStringLiteral("000"));
        // a city missing from ciudades_int, and a waybill outside the period
        waybill("W6", 10, "2031-05-08", 100, 0, 0, QStringLiteral("001"), 99);
        waybill("W7", 10, "2031-06-01", 100, 0, 0, QStringLiteral("001"));
    }
};

// The lines of each waybill, worked out by hand: item, product, amount, company, waybill type,
// customer, date, gross and chargeable weight, quantity.
const QStringList kW1 = {
    "W1|1|002|0.00|2|2|10|2031-05-03|1.000|1.000|1.000",   "W1|2|002|19.25|2|2|10|2031-05-03|1.000|1.000|1.000",
    "W1|3|003|52.50|2|2|10|2031-05-03|1.000|1.000|1.000",  "W1|4|008|11.00|2|2|10|2031-05-03|1.000|1.000|1.000",
    "W1|5|010|22.00|2|2|10|2031-05-03|1.000|1.000|1.000",
};
const QStringList kW2 = {
    "W2|1|002|0.00|1|2|11|2031-05-04|1.000|1.000|1.000",  "W2|3|003|70.00|1|2|11|2031-05-04|1.000|1.000|1.000",
    "W2|4|008|11.00|1|2|11|2031-05-04|1.000|1.000|1.000", "W2|5|010|22.00|1|2|11|2031-05-04|1.000|1.000|1.000",
};
const QStringList kW3 = {
    "W3|1|002|0.00|1|2|10|2031-05-05|1.000|1.000|1.000",
    "W3|2|002|13.75|1|2|10|2031-05-05|1.000|1.000|1.000",
    "W3|3|003|37.50|1|2|10|2031-05-05|1.000|1.000|1.000",
};
const QStringList kW4 = {
    "W4|1|002|0.00|1|2|0|2031-05-06|1.000|1.000|1.000",
    "W4|2|002|27.50|1|2|0|2031-05-06|1.000|1.000|1.000",
    "W4|3|003|75.00|1|2|0|2031-05-06|1.000|1.000|1.000",
};
const QStringList kW5 = {"W5|1|002|0.00|1|2|0|2031-05-07|1.000|1.000|1.000"};

TEST_F(WaybillMigrationTest, WaybillsOfThePeriodAreSentAsTheirSplitLines)
{
    const struct
    {
        const char *why;
        QString cliente, ini, fin;
        QString count;
        QStringList lines;
    } cases[] = {
        {"every customer", QStringLiteral("0"), QStringLiteral("01/05/2031"), QStringLiteral("31/05/2031"), QStringLiteral("5"),
         kW1 + kW2 + kW3 + kW4 + kW5},
        {"one customer", QStringLiteral("10"), QStringLiteral("01/05/2031"), QStringLiteral("31/05/2031"), QStringLiteral("2"),
         kW1 + kW3},
        {"one day", QStringLiteral("0"), QStringLiteral("04/05/2031"), QStringLiteral("04/05/2031"), QStringLiteral("1"), kW2},
        {"no customer entered", QString(), QStringLiteral("01/05/2031"), QStringLiteral("31/05/2031"), QStringLiteral("0"), {}},
        {"end before start", QStringLiteral("0"), QStringLiteral("31/05/2031"), QStringLiteral("01/05/2031"), QStringLiteral("0"),
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        openWindow();
        enterPeriod(c.cliente, c.ini, c.fin);
        DialogScript script;
        script.expectMessage(QString(), c.count);
        script.expectMessage(QString(), QStringLiteral("guias migradas"));
        driver().click(QStringLiteral("cb_2"));
        script.verify();
        EXPECT_EQ(storedLines(), c.lines);
        expectReleased();
        ravoExec(QStringLiteral("delete from admin.guias"));
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

// A waybill of a customer past the back office's 32-bit customer column is not sent, lest it go
// under customer 2147483647, and the closing box names it; the customer's number entered for
// the press takes ten digits too.
TEST_F(WaybillMigrationTest, AWaybillOfACustomerTheBackOfficeCannotHoldIsLeftOutAndNamed)
{
    customer(2147483647, QStringLiteral("Cliente Tope"), QStringLiteral("2147-1"), QStringLiteral("G"));
    customer(9999999999, QStringLiteral("Cliente Maximo"), QStringLiteral("9999-1"), QStringLiteral("G"));
    waybill("W8", 9999999999LL, "2031-07-01", 100, 0, 0, QStringLiteral("001"));
    waybill("W9", 2147483647LL, "2031-07-02", 100, 0, 0, QStringLiteral("001"));
    const QStringList kW9 = {
        "W9|1|002|0.00|1|2|2147483647|2031-07-02|1.000|1.000|1.000",
        "W9|2|002|27.50|1|2|2147483647|2031-07-02|1.000|1.000|1.000",
        "W9|3|003|75.00|1|2|2147483647|2031-07-02|1.000|1.000|1.000",
    };
    const QString leftOut = QStringLiteral("No se envió la guia W8: su número de cliente no cabe en la base "
                                           "administrativa, que admite de -2147483648 a 2147483647.");
    const struct
    {
        const char *why;
        QString cliente;
        QString count;
        QString closing;
        QStringList lines;
    } cases[] = {
        {"every customer", QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("Se enviaron 1 de 2 guias.\n") + leftOut, kW9},
        {"the ten-digit customer", QStringLiteral("9999999999"), QStringLiteral("1"),
         QStringLiteral("Se enviaron 0 de 1 guias.\n") + leftOut, {}},
        {"customer 2147483647", QStringLiteral("2147483647"), QStringLiteral("1"), QStringLiteral("guias migradas"), kW9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        openWindow();
        enterPeriod(c.cliente, QStringLiteral("01/07/2031"), QStringLiteral("31/07/2031"));
        DialogScript script;
        script.expectMessage(QString(), c.count);
        script.expectMessage(QString(), c.closing);
        driver().click(QStringLiteral("cb_2"));
        script.verify();
        EXPECT_EQ(storedLines(), c.lines);
        expectReleased();
        ravoExec(QStringLiteral("delete from admin.guias"));
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

// A waybill sent again after its insurance and other charges dropped to 0: the back office
// holds exactly the lines of the last send.
TEST_F(WaybillMigrationTest, AWaybillSentAgainHoldsOnlyTheLinesOfTheLastSend)
{
    const auto sendW1 = [this] {
        openWindow();
        enterPeriod(QStringLiteral("10"), QStringLiteral("03/05/2031"), QStringLiteral("03/05/2031"));
        DialogScript script;
        script.expectMessage(QString(), QStringLiteral("1"));
        script.expectMessage(QString(), QStringLiteral("guias migradas"));
        driver().click(QStringLiteral("cb_2"));
        script.verify();
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    };
    sendW1();
    EXPECT_EQ(storedLines(), kW1);
    database().exec(QStringLiteral("update guias_internacionales set seguro_total = 0, otros = 0 where guia = 'W1'"));
    sendW1();
    EXPECT_EQ(storedLines(), (QStringList{"W1|1|002|0.00|2|2|10|2031-05-03|1.000|1.000|1.000",
                                          "W1|2|002|27.50|2|2|10|2031-05-03|1.000|1.000|1.000",
                                          "W1|3|003|75.00|2|2|10|2031-05-03|1.000|1.000|1.000"}));
}

// W2 as an earlier send left it in the back office: four lines, one of which (item 2) this
// send no longer has and line 1's arrival clears.
const QStringList kEarlierW2 = {
    "W2|1|002|0.00|1|2|11|2031-05-04|1.000|1.000|1.000", "W2|2|002|9.99|1|2|11|2031-05-04|1.000|1.000|1.000",
    "W2|3|003|50.00|1|2|11|2031-05-04|1.000|1.000|1.000", "W2|4|008|11.00|1|2|11|2031-05-04|1.000|1.000|1.000",
};

// A send that fails partway through W2 (its line 3 refused, the session ended while the line is
// stored, or ended in the commit): W1 went whole, W2 is as the earlier send left it (the clearing
// its line 1 did is undone too), nothing after it went, and one box says so with the count sent.
TEST_F(WaybillMigrationTest, AWaybillThatFailsHalfwayLeavesTheBackOfficeAsItWas)
{
    for (const intl::test::WaybillSendFailure &c : intl::test::waybillSendFailures(QStringLiteral("W2"))) {
        SCOPED_TRACE(c.why);
        ravoExec(QStringLiteral("insert into admin.guias (guia, item, producto, precio_venta_iva, empresa, tipo_guia, cliente,"
                                " fecha_guia, peso_bruto, peso_cobrar, cantidad) values"
                                " ('W2', 1, '002', 0, 1, 2, 11, '2031-05-04', 1, 1, 1),"
                                " ('W2', 2, '002', 9.99, 1, 2, 11, '2031-05-04', 1, 1, 1),"
                                " ('W2', 3, '003', 50, 1, 2, 11, '2031-05-04', 1, 1, 1),"
                                " ('W2', 4, '008', 11, 1, 2, 11, '2031-05-04', 1, 1, 1)"));
        const std::unique_ptr<intl::test::SessionKiller> killer =
            triggers().failAt(c.failure, QStringLiteral("admin.guias"), QStringLiteral("new.guia = 'W2' and new.item = 3"));
        openWindow();
        enterPeriod(QStringLiteral("0"), QStringLiteral("01/05/2031"), QStringLiteral("31/05/2031"));
        DialogScript script;
        script.expectMessage(QString(), QStringLiteral("5"));
        const QString says = QStringLiteral("Migración interrumpida: se enviaron 1 de 5 guias. ") + c.says
                             + QStringLiteral(" Las guias siguientes no se enviaron.\nError: ");
        script.expectMessageWhere(QStringLiteral("the one failure box"), [&](const rt::MessageBoxRequest &box) {
            return box.title == kSqlError && box.text.startsWith(says)
                   && (c.failure != RowFailure::Refused || box.text.contains(QStringLiteral("fila rechazada")));
        });
        driver().click(QStringLiteral("cb_2"));
        script.verify();
        EXPECT_EQ(script.messages().size(), 2u);
        if (killer) {
            EXPECT_TRUE(killer->join()) << "no back-office session was ended";
        }
        EXPECT_EQ(storedLines(), kW1 + kEarlierW2);
        expectReleased();
        triggers().dropAll();
        ravoExec(QStringLiteral("delete from admin.guias"));
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

// The fixed test waybills go with their constant lines; "intl" repeats two line numbers, and the
// back office keeps one row per number and product.
TEST_F(MigrationWindowTest, TestWaybillsSendTheirConstantLines)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const struct
    {
        const char *button;
        const char *closing;
        QStringList lines;
    } cases[] = {
        {"cb_3", "guias migradas",
         {"9999|1|004|0.00", "9999|2|004|7.56", "9999|3|005|20.61", "9999|4|008|4.40", "9999|5|009|44.00"}},
        {"cb_4", "guias migrados",
         {"9999|1|003|24.00", "9999|2|006|4.00", "9999|3|005|40.00", "9999|4|009|6.60", "9999|4|010|18.00"}},
    };
    WindowDriver &d = openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        DialogScript script;
        script.expectMessage(QString(), QString::fromLatin1(c.closing));
        d.control<QPushButton>(QString::fromLatin1(c.button))->click();
        script.verify();
        QStringList expected;
        for (const QString &l : c.lines)
            expected << l + QStringLiteral("|1|1|101|%1|3.000|3.000|1.000").arg(today);
        EXPECT_EQ(storedLines(), expected);
        expectReleased();
        ravoExec(QStringLiteral("delete from admin.guias"));
    }
}

TEST_F(MigrationWindowTest, RefusedTestLineIsCountedAndTheOthersStillGo)
{
    refuseProduct(QStringLiteral("005"));
    WindowDriver &d = openWindow();
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the refused line"), [](const rt::MessageBoxRequest &box) {
        return box.title == kSqlError && box.text.contains(QStringLiteral("linea rechazada: 3"));
    });
    script.expectMessageWhere(QStringLiteral("the count"), [](const rt::MessageBoxRequest &box) {
        return box.title.isEmpty() && box.text.startsWith(QStringLiteral("Se enviaron 4 de 5 lineas; fallaron 1."));
    });
    d.pressByKeyboard(QStringLiteral("cb_3"));   // below the window's lower edge: Tab reaches it
    script.verify();
    EXPECT_EQ(ravoRows(QStringLiteral("select item, producto from admin.guias order by item")),
              (QStringList{"1|004", "2|004", "4|008", "5|009"}));
    expectReleased();
}

} // namespace
