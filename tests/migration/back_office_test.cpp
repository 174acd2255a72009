/*
 * Exercises the back-office connection against a scratch database, then the pure functions that
 * work out what is sent over it. A BackOffice built on the main database's sqlca connects with the
 * values in ravo_param, and its inserts stay pending until commit. The database tests read the
 * result through the fixture's separate admin connection, so they see committed rows only. The
 * plain tests at the end need no database: they feed tables of inputs to the amount split, the
 * company rule and the tax mark.
 */
#include "migration/back_office.h"
#include "migration/waybill_lines.h"

#include "back_office_fixture.h"
#include "support/window_driver.h"

#include <gtest/gtest.h>

#include <optional>

using migration_test::BackOfficeSuite;

namespace {

// Going through a string keeps amounts such as 19.25 exact, which a double literal would not
// guarantee for values like 6.6.
rt::Value dec(const char *text)
{
    rt::Decimal d;
    rt::decimalFromPlainString(QString::fromLatin1(text), d);
    return rt::Value(d);
}

// A null pointer becomes a null of type String, distinct from the empty string that "" gives; the
// tests pass both.
rt::Value text(const char *t)
{
    return t ? rt::Value(QString::fromUtf8(t)) : rt::Value::null(rt::ValueType::String);
}

// The order here fixes the position of each value in the expected rows, so a column added or moved
// shifts them all. The credit limit is cast to text to keep the column's two decimals, as in
// 50000000.00.
const QString kCustomerColumns = QStringLiteral(
    "cliente, descripcion, documento, digito_verificador, direccion, localidad, barrio, telefono, celular, fax, email,"
    " condicion_venta, limite_credito::text, morosidad_dias_bloqueo, fecha_limite_credito, contacto, lista, zona, pago_iva,"
    " tipo_cliente, canal, agente, repositor, fecha_ingreso, empresa, codigo_alternativo, latitud, longitud");

// Amounts, quantity and weights are cast to text so that their stored scale shows: 6.6 comes back
// as 6.60 and a weight of 3 as 3.000.
const QString kLineColumns = QStringLiteral(
    "guia, item, producto, empresa, tipo_guia, cliente, cliente_destino, empresa_asociada, fecha_guia, lista, moneda,"
    " cantidad::text, precio_venta_iva::text, condicion_venta, factura, compania_embarque, compania_destino, puerto_embarque,"
    " puerto_destino, tipo_cobro, prioridad, peso_bruto::text, peso_cobrar::text, u_m, agencia, observacion, ruc, dv_ruc,"
    " cliente_nombre");

// Fields not set here keep GuiaRavo's own defaults, which the tests rely on to see what the insert
// fills in. The date is fixed because it appears in the expected rows.
GuiaRavo line(const char *guia, int item, const char *producto, const char *total)
{
    GuiaRavo g;
    g.guia = text(guia);
    g.fecha_guia = rt::Value(QDate(2026, 3, 9));
    g.item = rt::Value(std::int32_t(item));
    g.producto = text(producto);
    g.precio_venta_iva = dec(total);
    return g;
}

class BackOfficeTest : public BackOfficeSuite
{
protected:
    // Sorted on all three identifying columns so that the comparison does not depend on the order
    // in which the rows were stored.
    QStringList lines() const
    {
        return ravoRows(QStringLiteral("select guia, item, producto, precio_venta_iva::text from admin.guias order by guia, item, producto"));
    }
};

// Both procedures receive every parameter: the caller's values as bound, the constants as the
// statement fixes them, nulls included.
TEST_F(BackOfficeTest, CallsStoreTheCallersValuesAndTheFixedOnes)
{
    BackOffice office(*m_sqlca);
    ASSERT_TRUE(office.connect()) << office.errorText().toStdString();

    ClienteRavo full;
    full.cliente = rt::Value(std::int32_t(41));
    full.descripcion = text("Pérez, Ana");
    full.documento = text("80012345");
    full.digito_verificador = text("6");
    full.direccion = text("Palma 123");
    full.telefono = text("021 44 55");
    full.celular = text("0981 1");
    full.email = text("ana@example.com");
    full.limite_credito = dec("50000000");
    full.morosidad_dias_bloqueo = rt::Value(std::int32_t(60));
    full.pago_iva = text("S");
    ClienteRavo empty;   // a customer never saved: every bound value null
    empty.cliente = rt::Value(std::int32_t(42));
    ASSERT_TRUE(office.clientesInsertar(full)) << office.errorText().toStdString();
    ASSERT_TRUE(office.clientesInsertar(empty)) << office.errorText().toStdString();

    // The two lines differ in what they leave unset. The transfer keeps the default tipo and no
    // weight, and is stored as tipo_guia 2 with both weights 1.000; the test line sets Prueba and
    // weight 3, and is stored as tipo_guia 1, both weights 3.000, with company 1 although none was
    // given.
    GuiaRavo transfer = line("7000000006", 2, "002", "19.25");
    transfer.empresa = rt::Value(std::int32_t(2));
    transfer.cliente = rt::Value(std::int32_t(19));
    transfer.condicion_venta = rt::Value(std::int32_t(1));
    transfer.factura = text("001-001-12");
    transfer.ruc = text("1234567-8");
    transfer.cliente_nombre = text("Rivas, Elena");
    GuiaRavo test = line("9999", 4, "009", "6.6");
    test.tipo = TipoGuia::Prueba;
    test.cliente = rt::Value(std::int32_t(101));
    test.peso = rt::Value(std::int32_t(3));
    ASSERT_TRUE(office.insertarGuia(transfer)) << office.errorText().toStdString();
    ASSERT_TRUE(office.insertarGuia(test)) << office.errorText().toStdString();
    ASSERT_TRUE(office.commit()) << office.errorText().toStdString();

    // A null prints as nothing between two bars. Customer 41's name appears twice because contacto
    // repeats descripcion; customer 42 has neither, yet still gets the fixed condicion_venta 2.
    EXPECT_EQ(ravoRows(QStringLiteral("select %1 from admin.clientes order by cliente").arg(kCustomerColumns)),
              (QStringList{QStringLiteral("41|Pérez, Ana|80012345|6|Palma 123|0|0|021 44 55|0981 1||ana@example.com|2|50000000.00|60||"
                                          "Pérez, Ana|1|1|S|0|0|0|0|||||"),
                           QStringLiteral("42|||||0|0|||||2|||||1|1||0|0|0|0|||||")}));
    EXPECT_EQ(ravoRows(QStringLiteral("select %1 from admin.guias order by guia").arg(kLineColumns)),
              (QStringList{QStringLiteral("7000000006|2|002|2|2|19|0||2026-03-09|1|2|1.000|19.25|1|001-001-12|0|0|0|0|1|1|"
                                          "1.000|1.000|1|0||1234567-8||Rivas, Elena"),
                           QStringLiteral("9999|4|009|1|1|101|0||2026-03-09|1|2|1.000|6.60|||0|0|0|0|1|1|3.000|3.000|1|0||||")}));
}

// A failed call is undone at once with whatever was pending, so the next commit carries none of it.
TEST_F(BackOfficeTest, FailedCallIsRolledBackBeforeTheNextCommit)
{
    refuseProduct(QStringLiteral("666"));
    BackOffice office(*m_sqlca);
    ASSERT_TRUE(office.connect());
    ASSERT_TRUE(office.insertarGuia(line("A1", 1, "002", "0")));
    ASSERT_TRUE(office.commit());
    ASSERT_TRUE(office.insertarGuia(line("A1", 2, "002", "5")));   // pending when the next one fails
    EXPECT_FALSE(office.insertarGuia(line("A1", 3, "666", "7")));
    EXPECT_TRUE(office.errorText().contains(QStringLiteral("linea rechazada: 3"))) << office.errorText().toStdString();
    // PostgreSQL refuses further statements in a failed transaction until it is rolled back, so
    // this insert succeeding shows that the connection was made usable again. Item 4 then starts a
    // new transaction.
    EXPECT_TRUE(office.insertarGuia(line("A1", 4, "008", "1.1")));
    ASSERT_TRUE(office.commit());
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("A1|1|002|0.00"), QStringLiteral("A1|4|008|1.10")}));
}

// Leaving the object rolls back what was not committed and closes the connection, whichever
// way the press ends.
TEST_F(BackOfficeTest, LeavingReleasesTheConnectionWithoutCommitting)
{
    const int before = ravoSessions();
    {
        BackOffice office(*m_sqlca);
        ASSERT_TRUE(office.connect());
        EXPECT_EQ(ravoSessions(), before + 1);
        ASSERT_TRUE(office.insertarGuia(line("B1", 1, "002", "0")));
    }
    // Waiting for the session to end comes first: while it was open, its pending row would be
    // invisible to the admin connection, and an empty table would prove nothing.
    EXPECT_TRUE(intl::test::WindowDriver::waitFor([&] { return ravoSessions() == before; }));
    EXPECT_TRUE(lines().isEmpty());
}

// Every way of not reaching the back office gives a message that names the cause and never the
// password, and every later call fails without touching anything.
TEST_F(BackOfficeTest, ConnectFailuresAreReportedWithoutThePassword)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    const struct
    {
        const char *why;
        QString dsn;
        // The first password holds a semicolon, a brace and a quote, characters with a meaning of
        // their own in an ODBC connection string.
        QString usuario;
        QString clave;
        bool rowMissing;
        QString shows;   // a piece of the message
    } cases[] = {
        {"wrong password", QStringLiteral("ravo"), server.user, QStringLiteral("Clave;Errada}'7"), false,
         QStringLiteral("password")},
        {"data source missing from the configuration", QStringLiteral("ravo_ausente"), server.user,
         QStringLiteral("OtraClave99"), false, QStringLiteral("Data source name not found")},
        {"no parameters row", QStringLiteral("ravo"), server.user, server.password, true,
         QStringLiteral("ravo_param")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        storeRavoParam(c.dsn, c.usuario, c.clave);
        if (c.rowMissing)
            database().exec(QStringLiteral("delete from ravo_param"));
        BackOffice office(*m_sqlca);
        EXPECT_FALSE(office.connect());
        EXPECT_FALSE(office.isConnected());
        EXPECT_TRUE(office.errorText().contains(c.shows)) << office.errorText().toStdString();
        EXPECT_FALSE(office.errorText().contains(c.clave)) << office.errorText().toStdString();
        // Catches a password cut at its semicolon: a message showing only "Errada}'7" would pass
        // the check for the whole password.
        EXPECT_FALSE(office.errorText().contains(QStringLiteral("Errada"))) << office.errorText().toStdString();
        EXPECT_FALSE(office.insertarGuia(line("C1", 1, "002", "0")));
        EXPECT_FALSE(office.execute(QStringLiteral("delete from guias")));
        EXPECT_FALSE(office.commit());
        EXPECT_FALSE(office.errorText().isEmpty());
        // The row has to be back before the next test, since storeRavoParam only updates the row
        // with cod 1 and never inserts it.
        if (c.rowMissing)
            database().exec(QStringLiteral("insert into ravo_param (cod) values (1)"));
    }
}

// The fixture writes a single data source, "ravo", so a successful connect with no name stored
// shows that this one was used.
TEST_F(BackOfficeTest, EmptyDataSourceNameMeansRavo)
{
    storeRavoParam(QString(), officeUser(), officePassword());
    BackOffice office(*m_sqlca);
    EXPECT_TRUE(office.connect()) << office.errorText().toStdString();
}

// Item numbers belong to the kind of charge, not to the position in the list: with a taxed amount
// of 0, item 2 is skipped and the exempt amount still goes as item 3. Null, zero and negative
// amounts give no line, while 0.01 does.
TEST(WaybillLines, HeadLineAlwaysAndEachSplitAmountAboveZero)
{
    const struct
    {
        const char *why;
        rt::Value gravado, exento, seguro, otros;
        QStringList sent;   // item|producto|amount
    } cases[] = {
        {"taxed with every charge", dec("19.25"), dec("52.50"), dec("11.00"), dec("22.00"),
         {"1|002|0", "2|002|19.25", "3|003|52.5", "4|008|11", "5|010|22"}},
        {"exempt customer", dec("0"), dec("70.00"), dec("11.00"), dec("22.00"), {"1|002|0", "3|003|70", "4|008|11", "5|010|22"}},
        {"no charges", dec("19.25"), dec("52.50"), dec("0"), dec("0"), {"1|002|0", "2|002|19.25", "3|003|52.5"}},
        {"null and negative amounts", rt::Value::null(rt::ValueType::Decimal), dec("-3"),
         rt::Value::null(rt::ValueType::Decimal), dec("0.01"), {"1|002|0", "5|010|0.01"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        QStringList sent, expected;
        for (const WaybillLine &l : waybillLines(c.gravado, c.exento, c.seguro, c.otros))
            sent << QStringLiteral("%1|%2|%3").arg(l.item).arg(l.producto, rt::decimalToPlainString(l.total.toDecimal()));
        // The expected amounts pass through the same conversion as the real ones, so both sides
        // are printed by one formatter.
        for (const QString &e : c.sent) {
            const QStringList parts = e.split(QLatin1Char('|'));
            expected << QStringLiteral("%1|%2|%3").arg(parts[0], parts[1],
                                                       rt::decimalToPlainString(dec(parts[2].toLatin1().constData()).toDecimal()));
        }
        EXPECT_EQ(sent, expected);
    }
}

// The branch code is read as a decimal number, so "010" is company 10 and not octal 8. Null,
// empty, zero and non-numeric codes all fall back to company 1.
TEST(WaybillLines, CompanyFromTheBillingBranch)
{
    const struct { rt::Value sucursal; int empresa; } cases[] = {
        {text("002"), 2}, {text("001"), 1}, {text("010"), 10}, {text(nullptr), 1}, {text(""), 1},
        {text("000"), 1}, {text("AB1"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sucursal.toString().toStdString());
        EXPECT_EQ(empresaDeSucursal(c.sucursal), c.empresa);
    }
}

// The comparison is case-sensitive: "g" counts as exempt, as do null and the empty string.
TEST(PagoIva, OnlyGPaysTax)
{
    EXPECT_EQ(pagoIva(text("G")), QStringLiteral("S"));
    for (const char *other : {"E", "g", "", "X"})
        EXPECT_EQ(pagoIva(text(other)), QStringLiteral("E")) << other;
    EXPECT_EQ(pagoIva(text(nullptr)), QStringLiteral("E"));
}

} // namespace
