/*
 * Checks fn_conecta_ravo, which reads the back office's connection values from ravo_param through
 * one transaction and connects a second one with them, and ravoConnectText, which builds the
 * connect text. The suite holds two scratch databases; SetUp stores a working row that points at
 * the second and connects sqlca to the first. Tests then spoil the row as needed and check the
 * answer, the scripted boxes and the state ravo_trans is left in. The tests on the text alone need
 * no database: they parse the text back and compare the fields.
 */
#include "shell/fn_conecta_ravo.h"

#include "runtime/sql/connectparams.h"
#include "runtime/sql/transaction.h"
#include "globals/globals.h"
#include "support/database.h"
#include "support/dialog_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

using intl::test::DialogScript;
using intl::test::PgServer;
using intl::test::ScratchDatabase;

namespace {

// The main database (with ravo_param) and a back-office database beside it, both scratch copies.
class ConectaRavoTest : public intl::test::DatabaseSuite
{
protected:
    // It opens the main database itself, because it hides the base class's set-up of the same
    // name. Both databases then serve all the tests of the suite.
    static void SetUpTestSuite()
    {
        openDatabase(QStringLiteral("intl_template"));
        backOffice = std::make_unique<ScratchDatabase>(QStringLiteral("ravo_template"));
    }
    static void TearDownTestSuite()
    {
        // The pointer is static, so without this reset the scratch copy would live on until the
        // program ends.
        backOffice.reset();
        closeDatabase();
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        ASSERT_TRUE(backOffice->isValid()) << backOffice->error().toStdString();
        const PgServer &server = PgServer::fromEnvironment();
        // The order is port, server, driver, engine, database, user, password. All seven are
        // texts, so two swapped values would still compile.
        good = {QString::number(server.port), server.host, QStringLiteral("PostgreSQL Unicode"),
                QStringLiteral("ravo"), backOffice->name(), server.user, server.password};
        storeParam(good);
        // sqlca: the main database, connected as the login leaves it
        sqlca.setDbms(QStringLiteral("JDBC"));
        sqlca.setLogid(server.user);
        sqlca.setLogpass(server.password);
        sqlca.setDbparm(QStringLiteral("Driver='org.postgresql.Driver',URL='jdbc:postgresql://%1:%2/%3'")
                            .arg(server.host, QString::number(server.port), database().name()));
        ASSERT_EQ(sqlca.connect(), 0) << sqlca.sqlerrtext().toStdString();
    }

    // Deleting first leaves exactly one row, with cod 1, so a test can call this again to replace
    // the good row that SetUp stored.
    static void storeParam(const RavoParam &p)
    {
        database().exec(QStringLiteral("delete from ravo_param"));
        database().exec(QStringLiteral("insert into ravo_param (cod, puerto, servidor, driver, engine, basedatos, "
                                       "usuario, clave) values (1, ?, ?, ?, ?, ?, ?, ?)"),
                        {p.puerto, p.servidor, p.driver, p.engine, p.basedatos, p.usuario, p.clave});
    }

    static inline std::unique_ptr<ScratchDatabase> backOffice;
    RavoParam good;
    rt::Transaction sqlca;
    // A new object per test, so each one starts from an unconnected transaction with no parameters
    // set.
    rt::Transaction ravo_trans;
};

TEST_F(ConectaRavoTest, ConnectsToTheBackOfficeWithItsParameters)
{
    DialogScript script;   // no box expected
    EXPECT_EQ(fn_conecta_ravo(sqlca, ravo_trans), 0);
    EXPECT_TRUE(ravo_trans.isConnected());
    EXPECT_EQ(ravo_trans.dbms(), QStringLiteral("ODBC"));
    EXPECT_FALSE(ravo_trans.autocommit());
    // the port stands twice in the communication link
    const QString link = QStringLiteral("Commlinks={tcpip(HOST=%1:%2,%2)};").arg(good.servidor, good.puerto);
    EXPECT_TRUE(ravo_trans.dbparm().contains(link)) << ravo_trans.dbparm().toStdString();
    // The text closes the connect string and then adds the option that keeps the ODBC driver from
    // opening a prompt of its own.
    EXPECT_TRUE(ravo_trans.dbparm().endsWith(QStringLiteral(";',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'")));
    // A query on a back-office table shows that the link reaches that database and not just some
    // server.
    EXPECT_EQ(ravo_trans.execute(QStringLiteral("select count(*) from admin.clientes")), 0);
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(ConectaRavoTest, WrongPasswordIsReportedWithoutThePassword)
{
    RavoParam wrong = good;
    // The semicolon, brace and quote are delimiters in the connect text. A message that cut the
    // password at one of them could still show a piece, which is why the middle part is looked for
    // on its own below.
    wrong.clave = QStringLiteral("Clave;Errada}'7");
    storeParam(wrong);
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the failed connect"), [&](const rt::MessageBoxRequest &box) {
        return box.title == QStringLiteral("SQL error") && box.icon == rt::MessageIcon::Information
               && box.buttons == rt::MessageButtons::OK && !box.text.isEmpty();
    });
    EXPECT_EQ(fn_conecta_ravo(sqlca, ravo_trans), -1);
    script.verify();
    ASSERT_EQ(script.messages().size(), 1u);
    const QString shown = script.messages().front().text;
    EXPECT_FALSE(shown.contains(wrong.clave)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Errada"))) << shown.toStdString();
    // The name of the connect string must be absent as well, since quoting that text would bring
    // the password along.
    EXPECT_FALSE(shown.contains(QStringLiteral("ConnectString"))) << shown.toStdString();
    EXPECT_FALSE(ravo_trans.isConnected());
    EXPECT_EQ(ravo_trans.dbms(), QStringLiteral("ODBC"));   // left with its parameters set
}

TEST_F(ConectaRavoTest, MissingRowIsReportedAndTheEmptyConnectFailsToo)
{
    // Without a row the read fails first, and the function still goes on to connect with empty
    // values. That makes two boxes, in this order, and a link with nothing between its separators.
    database().exec(QStringLiteral("delete from ravo_param"));
    DialogScript script;
    script.expectMessageWhere(QStringLiteral("the read"), [](const rt::MessageBoxRequest &box) {
        return box.title == QStringLiteral("SQL error");
    });
    script.expectMessageWhere(QStringLiteral("the connect"), [](const rt::MessageBoxRequest &box) {
        return box.title == QStringLiteral("SQL error");
    });
    EXPECT_EQ(fn_conecta_ravo(sqlca, ravo_trans), -1);
    script.verify();
    EXPECT_FALSE(ravo_trans.isConnected());
    EXPECT_TRUE(ravo_trans.dbparm().contains(QStringLiteral("Commlinks={tcpip(HOST=:,)};")));
}

TEST_F(ConectaRavoTest, LinkThatWouldChangeItsMeaningIsNotTried)
{
    RavoParam odd = good;
    // Written into the link unchecked, this server name would end the host part and add a setting
    // of its own.
    odd.servidor = good.servidor + QStringLiteral(";PORT=1");
    storeParam(odd);
    DialogScript script;
    script.expectMessage(QStringLiteral("SQL error"),
                         QStringLiteral("El servidor o el puerto de ravo_param no son válidos: no se intentó la conexión."));
    EXPECT_EQ(fn_conecta_ravo(sqlca, ravo_trans), -1);
    script.verify();
    // The refusal comes before any parameter is set, unlike a failed connect, which leaves them in
    // place.
    EXPECT_TRUE(ravo_trans.dbparm().isEmpty());
}

// Every value stands in the connect text exactly as stored, whatever characters it holds.
TEST(RavoConnectText, QuotesEveryValueByTheGrammar)
{
    // One ordinary set, one full of the delimiters of the connect text, and one with every value
    // empty.
    const RavoParam cases[] = {
        {QStringLiteral("5432"), QStringLiteral("db.example"), QStringLiteral("PostgreSQL Unicode"),
         QStringLiteral("ravo"), QStringLiteral("ravo"), QStringLiteral("admin"), QStringLiteral("secreta")},
        {QStringLiteral("6000"), QStringLiteral("10.0.0.5"), QStringLiteral("Drv;UID=root"), QStringLiteral("e}n{g"),
         QStringLiteral("base'; drop"), QStringLiteral("us = er"), QStringLiteral("p;w}d'x=")},
        {QString(), QString(), QString(), QString(), QString(), QString(), QString()},
    };
    for (const RavoParam &c : cases) {
        SCOPED_TRACE(c.clave.toStdString());
        const std::optional<QString> text = ravoConnectText(c);
        ASSERT_TRUE(text.has_value());
        const auto parsed = rt::parseOdbcDbparm(*text);
        // On failure the variant holds the parser's error text instead. The streamed part is
        // evaluated only when the assertion fails, so reading that alternative is valid there.
        ASSERT_TRUE(std::holds_alternative<rt::OdbcParams>(parsed)) << std::get<QString>(parsed).toStdString();
        const auto &params = std::get<rt::OdbcParams>(parsed);
        EXPECT_EQ(params.driver, c.driver);
        // An empty server falls back on the engine name; in the last case both are empty.
        EXPECT_EQ(params.server, c.servidor.isEmpty() ? c.engine : c.servidor);
        EXPECT_EQ(params.database, c.basedatos);
        EXPECT_EQ(params.user, c.usuario);
        EXPECT_EQ(params.password, c.clave);
        // An empty port has to come back as no port at all, not as 0.
        EXPECT_EQ(params.port, c.puerto.isEmpty() ? std::nullopt : std::optional<int>(c.puerto.toInt()));
    }
}

TEST(RavoConnectText, RefusesAServerOrPortTheLinkCannotHold)
{
    // Each name holds one character the link cannot take inside a host: semicolon, closing
    // bracket, comma, colon or space.
    for (const char *server : {"host;PORT=1", "host)", "a,b", "h:1", "h o"}) {
        SCOPED_TRACE(server);
        RavoParam param;
        param.puerto = QStringLiteral("5432");
        param.servidor = QString::fromUtf8(server);
        EXPECT_FALSE(ravoConnectText(param).has_value());
    }
    // The port must consist of digits alone, so a letter, a comma, a leading space and a minus
    // sign are all refused.
    for (const char *port : {"54x", "1,2", " 5432", "-1"}) {
        SCOPED_TRACE(port);
        RavoParam param;
        param.puerto = QString::fromUtf8(port);
        param.servidor = QStringLiteral("host");
        EXPECT_FALSE(ravoConnectText(param).has_value());
    }
}

} // namespace

TEST(ConectaRavoGlobal, WithoutTheBackOfficeTransactionItSaysSoAndFails)
{
    // the application object creates ravo_trans only when sincronizar is set, which nothing does
    ASSERT_EQ(globals::ravo_trans, nullptr);
    // The form without arguments works on the global transactions. With no object to connect, it
    // shows one box and answers -1.
    DialogScript script;
    script.expectMessage(QStringLiteral("SQL error"),
                         QStringLiteral("No hay conexión con la base administrativa para conectar."));
    EXPECT_EQ(fn_conecta_ravo(), -1);
    script.verify();
}
