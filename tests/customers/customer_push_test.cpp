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
        if (!s_ravo->isValid())
            return;
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        const QString path = QDir::temp().filePath(
            QStringLiteral("intl-customers-odbc-%1.ini").arg(QCoreApplication::applicationPid()));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(QStringLiteral("[ravo]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=%2\nDatabase=%3\n")
                       .arg(server.host)
                       .arg(server.port)
                       .arg(s_ravo->name())
                       .toUtf8());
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
        admin(QStringLiteral("update ravo_param set dsn = 'ravo', usuario = ?, clave = ? where cod = 1"),
              {server.officeUser, server.loginPassword});
        s_ravo->exec(QStringLiteral("delete from admin.clientes where cliente >= 700000"));
        admin(QStringLiteral("INSERT INTO clientes (clientes, descripcion, nombres, ruc, direccion, telefono, celular, "
                             "mail, limite, dias_bloqueo, iva) VALUES "
                             "(900020, 'Qzx Exportadora', 'Qzx Exportadora', '80012-3', 'Palma 1', '021600', "
                             "'0981600', 'qzx@example.com', 1500000.50, 10.9, 'G'), "
                             "(900021, 'Qzx Exenta', 'Qzx Exenta', '4444', 'Palma 2', '021700', NULL, "
                             "'exenta@example.com', NULL, NULL, NULL)"));
    }

    void push()
    {
        auto *button = driver().window()->findChild<QPushButton *>(QStringLiteral("cb_2"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isHidden());   // no script of the system shows it
        button->click();
    }
    static QStringList pushed(int cliente)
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
        if (values.size() == 12 && values[8].contains(QLatin1Char('.')))
            values[8] = QString::number(values[8].toDouble(), 'f', 2);
        EXPECT_EQ(values, c.expected);
        rt::WindowRegistry::closeAll();
        intl::test::WindowDriver::settle();
    }
}

TEST_F(CustomerPushTest, ACustomerNotSavedYetIsRefused)
{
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
    script.expectMessageWhere(QStringLiteral("one failure box"), [](const rt::MessageBoxRequest &box) {
        return !box.text.contains(QStringLiteral("QzxWrong-Secret"));
    });
    push();
    script.verify();
    EXPECT_TRUE(pushed(900020).isEmpty());
}

} // namespace
