/*
 * Presses the customer form's hidden push button and reads back what reached admin.clientes in a
 * scratch back-office database. The suite creates that database once and writes a data-source file
 * pointing at it; each SetUp then stores the connection details in ravo_param and resets the
 * customers on both sides. A test opens the form on a number, calls push() and compares the row
 * from pushed(), or scripts the box that should refuse the push. Since the connection details are
 * read from ravo_param, a test can break the connection by changing that row.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include "customers_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;

namespace {

// The customer form's push over a scratch back-office database, reached as the program reaches
// it: the data source "ravo" of this test program's own data-source file, with the user and
// password stored in ravo_param.
class CustomerPushTest : public customers_test::CustomerSuite
{
protected:
    static void SetUpTestSuite()
    {
        CustomerSuite::SetUpTestSuite();
        s_ravo = std::make_unique<intl::test::ScratchDatabase>(QStringLiteral("ravo_template"));
        // A return here fails nothing by itself. The assertion in SetUp reports an invalid
        // database for every test.
        if (!s_ravo->isValid())
            return;
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        // The process id keeps test programs that run side by side from overwriting each other's
        // file.
        const QString path = QDir::temp().filePath(
            QStringLiteral("intl-customers-odbc-%1.ini").arg(QCoreApplication::applicationPid()));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        // The section name has to equal the dsn that SetUp stores in ravo_param, as that is how
        // the connection finds this entry.
        file.write(QStringLiteral("[ravo]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=%2\nDatabase=%3\n")
                       .arg(server.host)
                       .arg(server.port)
                       .arg(s_ravo->name())
                       .toUtf8());
        // The ODBC driver manager takes the path of the user's data-source file from this
        // variable, so it is set before any test connects.
        qputenv("ODBCINI", QFile::encodeName(path));
    }
    static void TearDownTestSuite()
    {
        s_ravo.reset();
        CustomerSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        CustomerSuite::SetUp();
        ASSERT_TRUE(s_ravo && s_ravo->isValid());
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        // Written again for every test because the failed-connection test replaces the dsn and the
        // password.
        admin(QStringLiteral("update ravo_param set dsn = 'ravo', usuario = ?, clave = ? where cod = 1"),
              {server.officeUser, server.loginPassword});
        // Test customers are numbered from 700000 up, so this removes what earlier tests pushed
        // and leaves the template's own rows alone.
        s_ravo->exec(QStringLiteral("delete from admin.clientes where cliente >= 700000"));
        // The first customer has every optional value filled in; the second leaves the mobile
        // number, limit, blocking days and tax code null, to show how missing values are pushed.
        admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, ruc, direccion, telefono, celular, "
                             "mail, limite, dias_bloqueo, iva) VALUES "
                             "(900020, 'Qzx Exportadora', 'Qzx Exportadora', '80012-3', 'Palma 1', '021600', "
                             "'0981600', 'qzx@example.com', 1500000.50, 10.9, 'G'), "
                             "(900021, 'Qzx Exenta', 'Qzx Exenta', '4444', 'Palma 2', '021700', NULL, "
                             "'exenta@example.com', NULL, NULL, NULL)"));
    }

    // Returns nothing because ASSERT_NE needs a void function. A failure leaves only this helper,
    // and the calling test goes on. The button can be clicked while hidden, as click() asks only
    // that it be enabled.
    void push()
    {
        auto *button = driver().window()->findChild<QPushButton *>(QStringLiteral("cb_2"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isHidden());   // no script of the system shows it
        button->click();
    }
    // Gives the twelve values in the order of the select, or an empty list when the customer is
    // not there or the query fails. Null mobile, limit and blocking days come back as empty
    // strings.
    static QStringList pushed(qlonglong cliente)
    {
        QSqlQuery query(s_ravo->admin());
        query.prepare(QStringLiteral("select descripcion, documento, digito_verificador, direccion, telefono, "
                                     "coalesce(celular, ''), email, condicion_venta, coalesce(limite_credito::text, ''), "
                                     "coalesce(morosidad_dias_bloqueo::text, ''), contacto, pago_iva "
                                     "from admin.clientes where cliente = ?"));
        query.addBindValue(cliente);
        QStringList values;
        if (query.exec() && query.next()) {
            for (int i = 0; i < 12; ++i)
                values << query.value(i).toString();
        }
        return values;
    }

    static inline std::unique_ptr<intl::test::ScratchDatabase> s_ravo;
};

TEST_F(CustomerPushTest, TheCustomerShownIsWrittenIntoTheBackOfficeAndCommitted)
{
    // The expected values follow the column order of pushed(). The 10.9 blocking days arrive as
    // 10, cut rather than rounded, tax code G becomes S and a null one becomes E.
    const struct
    {
        int cliente;
        QStringList expected;
    } cases[] = {
        {900020, {"Qzx Exportadora", "80012-3", "4", "Palma 1", "021600", "0981600", "qzx@example.com", "2",
                  "1500000.50", "10", "Qzx Exportadora", "S"}},
        {900021, {"Qzx Exenta", "4444", "4", "Palma 2", "021700", "", "exenta@example.com", "2", "", "", "Qzx Exenta", "E"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cliente);
        openWindow(QStringLiteral("w_abm_clientes"), rt::WindowParm::fromNumber(c.cliente));
        push();
        // read back over another session: only committed work is visible there
        QStringList values = pushed(c.cliente);
        // The text of the limit may carry more decimals than were entered, so it is brought to
        // two: 1500000.5000 would become 1500000.50. An empty limit has no point and stays empty.
        if (values.size() == 12 && values[8].contains(QLatin1Char('.')))
            values[8] = QString::number(values[8].toDouble(), 'f', 2);
        EXPECT_EQ(values, c.expected);
        rt::WindowRegistry::closeAll();
        intl::test::WindowDriver::settle();
    }
}

// The back office keeps customers in a 32-bit column of its own schema. Ours take ten digits: one
// past that column is refused with a box that says why, and nothing there is written, least of
// all over customer 2147483647, the largest number it holds, which it was once cut to.
TEST_F(CustomerPushTest, ACustomerNumberTheBackOfficeCannotHoldIsRefusedAndOverwritesNothing)
{
    // The first number is the largest a signed 32-bit column holds, 2^31 - 1, and the second is
    // one past it, so the limit is tested on both sides.
    admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, ruc, iva) VALUES "
                         "(2147483647, 'Cliente Tope', 'Cliente Tope', '2147-1', 'G'), "
                         "(2147483648, 'Cliente Justo', 'Cliente Justo', '2148-1', 'G'), "
                         "(3000000000, 'Cliente Tres Mil Millones', 'Cliente Tres Mil Millones', '3000-1', 'G'), "
                         "(9999999999, 'Cliente Maximo', 'Cliente Maximo', '9999-1', 'G')"));
    openWindow(QStringLiteral("w_abm_clientes"), rt::WindowParm::fromNumber(2147483647.0));
    push();
    // value(0) gives an empty string when no row was written, so a missing customer fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(pushed(2147483647).value(0), QStringLiteral("Cliente Tope"));
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    for (const qlonglong refused : {2147483648LL, 3000000000LL, 9999999999LL}) {
        SCOPED_TRACE(refused);
        // The window parameter is a double, which holds whole numbers of ten digits exactly, so
        // the form gets the very number named in the box.
        openWindow(QStringLiteral("w_abm_clientes"), rt::WindowParm::fromNumber(double(refused)));
        DialogScript script;
        script.expectMessage(QStringLiteral("Atención"),
                             QStringLiteral("No se envió el cliente %1: su número de cliente no cabe en la base "
                                            "administrativa, que admite de -2147483648 a 2147483647.")
                                 .arg(refused));
        push();
        script.verify();
        rt::WindowRegistry::closeAll();
        intl::test::WindowDriver::settle();
    }
    // Reads every test customer rather than just 2147483647, so a refused one stored under another
    // number in this range would show up too.
    QSqlQuery query(s_ravo->admin());
    ASSERT_TRUE(query.exec(QStringLiteral("select cliente, descripcion from admin.clientes where cliente >= 700000")));
    QStringList held;
    while (query.next())
        held << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
    EXPECT_EQ(held, QStringList{QStringLiteral("2147483647|Cliente Tope")});
}

TEST_F(CustomerPushTest, ACustomerNotSavedYetIsRefused)
{
    // Opened without a number, the form holds a customer that is not in the table yet.
    openWindow(QStringLiteral("w_abm_clientes"));
    DialogScript script;
    script.expectMessage(QStringLiteral("Atención"), QStringLiteral("Grabe el cliente antes de migrarlo."));
    push();
    script.verify();
}

TEST_F(CustomerPushTest, AFailedConnectionIsShownWithoutThePasswordAndStops)
{
    admin(QStringLiteral("update ravo_param set dsn = 'qzx_missing', clave = 'QzxWrong-Secret' where cod = 1"));
    openWindow(QStringLiteral("w_abm_clientes"), rt::WindowParm::fromNumber(900020));
    DialogScript script;
    // The wording of a connection error depends on the driver, so any box is accepted as long as
    // its text leaves out the stored password.
    script.expectMessageWhere(QStringLiteral("one failure box"), [](const rt::MessageBoxRequest &box) {
        return !box.text.contains(QStringLiteral("QzxWrong-Secret"));
    });
    push();
    script.verify();
    // SetUp removed this customer from the back office, so an empty result shows that the push
    // stopped before writing.
    EXPECT_TRUE(pushed(900020).isEmpty());
}

} // namespace
