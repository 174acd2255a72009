/*
 * Checks logging in to a PostgreSQL test server through Transaction, over an ODBC path and a
 * native one. Each test fills a Transaction with connect settings, calls connect and then looks at
 * the answer, the codes and the error text. The parameterized tests run over both paths and expect
 * the same results from them, while a second suite holds what exists only in ODBC, such as data
 * source names. Some tests change environment variables, which belong to the whole process, so
 * those must be put back before the next test runs. The last test needs no database.
 */
#include "runtime/sql/transaction.h"
#include "transaction_paths.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using rt::Transaction;
using rt::Value;
using transaction_test::Path;

namespace {

class TransactionConnect : public intl::test::DatabaseSuite, public ::testing::WithParamInterface<Path>
{
protected:
    // Asks the server itself who is logged in, so the answer does not rest on what the Transaction
    // was told.
    QString currentUser(Transaction &tx)
    {
        Value user;
        EXPECT_EQ(tx.selectInto(QStringLiteral("select current_user"), {}, {&user}), 0) << tx.sqlerrtext().toStdString();
        return user.toString();
    }
};

} // namespace

TEST_P(TransactionConnect, PasswordWithConnectStringCharactersLogsIn)
{
    // Each of these marks can end or open something in a connect string: the semicolon and equals
    // sign part the entries, the quote closes the ConnectString text and braces enclose ODBC
    // values. One left unquoted would cut the password short and the login would fail.
    const QString password = QStringLiteral("a;b'c}d{e=f g\\h");
    // Declared before the Transaction, so it is destroyed after it.
    transaction_test::ScratchRole role(database(), password);
    Transaction tx;
    transaction_test::configure(tx, GetParam(), database().name(), role.name(), password);
    ASSERT_EQ(tx.connect(), 0) << tx.sqlerrtext().toStdString();
    EXPECT_TRUE(tx.isConnected());
    EXPECT_EQ(currentUser(tx), role.name());
    EXPECT_EQ(tx.disconnect(), 0);
}

TEST_P(TransactionConnect, LoginFailuresGiveTheCodesTheLoginMaps)
{
    const QString password = QStringLiteral("Correcta#2024");
    transaction_test::ScratchRole role(database(), password);
    // The role exists and its right password is known, so the password typed is the only reason
    // for each failure. The codes are those that the tests of connectFailure expect for the same
    // two messages.
    const struct {
        const char *what;
        const char *password;
        int sqldbcode;
        const char *state;
    } cases[] = {
        {"wrong password", "Incorrecta#2024", 210, "28P01"},
        {"no password", "", 112, "28000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Transaction tx;
        transaction_test::configure(tx, GetParam(), database().name(), role.name(), QString::fromUtf8(c.password));
        EXPECT_EQ(tx.connect(), Transaction::failure);
        EXPECT_FALSE(tx.isConnected());
        EXPECT_EQ(tx.sqldbcode(), c.sqldbcode);
        EXPECT_TRUE(tx.sqlerrtext().startsWith(QStringLiteral("SQLSTATE = %1\r\n").arg(QString::fromUtf8(c.state))))
            << tx.sqlerrtext().toStdString();
        // The state prefix takes 18 characters, so a longer text means that a message follows it.
        EXPECT_GT(tx.sqlerrtext().size(), 18);
        // The search minds letter case, so "Correcta" is not found inside "Incorrecta" and each
        // password needs a search of its own.
        EXPECT_FALSE(tx.sqlerrtext().contains(QStringLiteral("Correcta")));
        EXPECT_FALSE(tx.sqlerrtext().contains(QStringLiteral("Incorrecta")));
        // Finding this keyword would mean that the connect string itself had got into the message.
        EXPECT_FALSE(tx.sqlerrtext().contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
        // a statement on the unconnected transaction fails like any other
        EXPECT_EQ(tx.execute(QStringLiteral("select 1")), Transaction::failure);
    }
}

namespace {

// Environment variables set for one block and put back as they were after it.
class EnvironmentOverride
{
public:
    using Values = QList<std::pair<const char *, QString>>;
    explicit EnvironmentOverride(const Values &values)
    {
        for (const auto &[name, value] : values) {
            // The old state is saved before the variable is overwritten, with a flag because
            // qgetenv answers the same for unset and empty. The name is kept as a pointer and not
            // copied, so it must outlive this object, as the literals used here do.
            m_before.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, value.toLocal8Bit());
        }
    }
    ~EnvironmentOverride()
    {
        // Goes through the list in the order it was set, so a list must name each variable once: a
        // repeated name would end up with the value its first entry gave it.
        for (const Saved &saved : m_before) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    // A copy would put the old values back a second time, perhaps after others had changed them.
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    struct Saved
    {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_before;
};

// A file only its owner reads, as the client library wants its password file.
void writePrivateFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
    file.close();
    // libpq ignores a password file that the group or others can read. With wider permissions the
    // login would fail for that reason, and the test on fallbacks would pass without having tried
    // them.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// Every place the client library takes a password from when the login gives none holds the
// right one, one at a time: an empty typed password must still fail.
TEST_P(TransactionConnect, AnEmptyPasswordNeverTakesTheClientsFallbacks)
{
    const QString password = QStringLiteral("Correcta#2024");
    transaction_test::ScratchRole role(database(), password);
    // The files for all the cases are written once; the environment alone decides which of them
    // the client library finds.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The fields are host, port, database, user and password. The three asterisks match any server
    // and database, so the line applies wherever the test server runs.
    const QString passLine = QStringLiteral("*:*:*:%1:%2\n").arg(role.name(), password);
    const QString service = QStringLiteral("[intl_login]\npassword=%1\n").arg(password);
    // The plain name is for PGPASSFILE, which gives a full path; the dotted one is the name looked
    // for in the home folder.
    for (const char *file : {"pgpass", ".pgpass"})
        writePrivateFile(home.filePath(QString::fromLatin1(file)), passLine);
    // These three names serve PGSERVICEFILE, the home folder and PGSYSCONFDIR, in that order.
    for (const char *file : {"servicios.conf", ".pg_service.conf", "pg_service.conf"})
        writePrivateFile(home.filePath(QString::fromLatin1(file)), service);

    const QString serviceName = QStringLiteral("intl_login");
    const struct
    {
        const char *source;
        EnvironmentOverride::Values environment;
    } cases[] = {
        {"PGPASSWORD", {{"PGPASSWORD", password}}},
        {"PGPASSFILE", {{"PGPASSFILE", home.filePath(QStringLiteral("pgpass"))}}},
        {"the home folder's password file", {{"HOME", home.path()}}},
        {"PGSERVICE in PGSERVICEFILE",
         {{"PGSERVICE", serviceName}, {"PGSERVICEFILE", home.filePath(QStringLiteral("servicios.conf"))}}},
        {"PGSERVICE in the home folder's service file", {{"PGSERVICE", serviceName}, {"HOME", home.path()}}},
        {"PGSERVICE in PGSYSCONFDIR's service file", {{"PGSERVICE", serviceName}, {"PGSYSCONFDIR", home.path()}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        // Lives for one pass of the loop, so the variables of one case are gone before the next
        // one sets its own. It also outlasts the Transaction declared after it.
        const EnvironmentOverride environment(c.environment);
        Transaction tx;
        transaction_test::configure(tx, GetParam(), database().name(), role.name(), QString());
        // The source in place holds the right password for this role, so a login that succeeded
        // would show that it had been used.
        EXPECT_EQ(tx.connect(), Transaction::failure);
        EXPECT_FALSE(tx.isConnected());
    }
}

TEST_P(TransactionConnect, MissingConnectDataGives100)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    const struct {
        const char *what;
        bool withServer;
        bool withDatabase;
    } cases[] = {
        {"no server", false, true},
        {"no database", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Left empty when the case lacks a database; the same name then goes into configure and
        // into the dbparm.
        const QString name = c.withDatabase ? database().name() : QString();
        Transaction tx;
        transaction_test::configure(tx, GetParam(), name, server.user, server.password);
        // Replaces the dbparm that configure set with one that lacks the piece under test. The
        // ODBC text carries the user and password as well, while the JDBC one is given only host,
        // port and database.
        if (GetParam() == Path::Odbc)
            tx.setDbparm(transaction_test::loginOdbcDbparm(c.withServer ? transaction_test::serverWithPort() : QString(),
                                                           name, server.user, server.password));
        else
            tx.setDbparm(transaction_test::jdbcDbparm(c.withServer ? server.host : QString(),
                                                      QString::number(server.port), name));
        EXPECT_EQ(tx.connect(), Transaction::failure);
        EXPECT_EQ(tx.sqldbcode(), 100);
        EXPECT_FALSE(tx.sqlerrtext().contains(server.password));
    }
}

TEST_P(TransactionConnect, UnreachableServerIsReportedClearly)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    Transaction tx;
    transaction_test::configureAdmin(tx, GetParam(), database().name());
    // Keeps the real host but asks for port 1, where no server is expected to listen, so the host
    // refuses at once instead of leaving the login to time out. ODBC takes the port after a colon
    // in the server name, JDBC as a separate value.
    if (GetParam() == Path::Odbc)
        tx.setDbparm(transaction_test::loginOdbcDbparm(server.host + QStringLiteral(":1"), database().name(), server.user,
                                                       server.password));
    else
        tx.setDbparm(transaction_test::jdbcDbparm(server.host, QStringLiteral("1"), database().name()));
    EXPECT_EQ(tx.connect(), Transaction::failure);
    EXPECT_TRUE(tx.sqlerrtext().startsWith(QStringLiteral("SQLSTATE = 08001\r\n"))) << tx.sqlerrtext().toStdString();
    EXPECT_TRUE(tx.sqlerrtext().contains(QStringLiteral("Connection refused"))) << tx.sqlerrtext().toStdString();
    // An unreachable server has no login code of its own, unlike a wrong password (210) or missing
    // data (100).
    EXPECT_EQ(tx.sqldbcode(), -1);
    EXPECT_FALSE(tx.sqlerrtext().contains(server.password));
}

TEST_P(TransactionConnect, ConnectingTwiceIsRefusedAndKeepsTheConnection)
{
    Transaction tx;
    transaction_test::configureAdmin(tx, GetParam(), database().name());
    ASSERT_EQ(tx.connect(), 0) << tx.sqlerrtext().toStdString();
    EXPECT_EQ(tx.connect(), Transaction::failure);
    EXPECT_TRUE(tx.isConnected());
    // The flag alone could be out of date; a statement that runs shows that the first connection
    // still works after the refused connect.
    EXPECT_EQ(tx.execute(QStringLiteral("select 1")), 0);
}

// Every TEST_P of this suite runs once for each path listed here, with pathName supplying the
// suffix of the test's name. A further path is tested only once it is added to this list.
INSTANTIATE_TEST_SUITE_P(Paths, TransactionConnect, ::testing::Values(Path::Odbc, Path::Native),
                         transaction_test::pathName);

class OdbcConnect : public intl::test::DatabaseSuite
{
};

TEST_F(OdbcConnect, BackOfficeTextWithCommlinksConnects)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    const QString port = QString::number(server.port);
    // as the back-office connect builds it from its parameter table
    const QString dbparm = QStringLiteral("ConnectString='Driver=") + rt::dbparmOdbcValue(QString::fromUtf8(transaction_test::odbcDriver))
        + QStringLiteral(";ServerName=") + rt::dbparmOdbcValue(QStringLiteral("ravo engine"))
        + QStringLiteral(";Database=") + rt::dbparmOdbcValue(database().name())
        + QStringLiteral(";UID=") + rt::dbparmOdbcValue(server.user) + QStringLiteral(";PWD=")
        + rt::dbparmOdbcValue(server.password) + QStringLiteral(";Commlinks=tcpip(HOST=") + server.host
        + QLatin1Char(':') + port + QLatin1Char(',') + port
        + QStringLiteral(");',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'");
    Transaction tx;
    tx.setDbms(QStringLiteral("ODBC"));
    tx.setDbparm(dbparm);
    ASSERT_EQ(tx.connect(), 0) << tx.sqlerrtext().toStdString();
    EXPECT_EQ(tx.execute(QStringLiteral("select 1")), 0);
}

TEST_F(OdbcConnect, DataSourceNameConnects)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The source names driver, server, port and database but no login, so the user and password
    // have to come from the UID and PWD of the connect string.
    ini.write(QStringLiteral("[tx_source]\nDriver=%1\nServername=%2\nPort=%3\nDatabase=%4\n")
                  .arg(QString::fromUtf8(transaction_test::odbcDriver), server.host, QString::number(server.port),
                       database().name())
                  .toUtf8());
    // Closing writes out what is still buffered, so the driver manager finds the complete file.
    ini.close();
    const QByteArray previous = qgetenv("ODBCINI");
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());

    Transaction tx;
    tx.setDbms(QStringLiteral("ODBC"));
    tx.setDbparm(QStringLiteral("ConnectString='DSN=tx_source;UID=%1;PWD=%2'")
                     .arg(rt::dbparmOdbcValue(server.user), rt::dbparmOdbcValue(server.password)));
    // The answer is kept and checked later, because a failed ASSERT leaves the test at once and
    // would skip the line that sets ODBCINI again.
    const int sqlcode = tx.connect();
    qputenv("ODBCINI", previous);
    ASSERT_EQ(sqlcode, 0) << tx.sqlerrtext().toStdString();
    EXPECT_EQ(tx.execute(QStringLiteral("select 1")), 0);
}

// A data source that keeps the right password in its file: an empty typed password still fails.
TEST_F(OdbcConnect, AnEmptyPasswordNeverTakesTheDataSourcesOwn)
{
    const QString password = QStringLiteral("Correcta#2024");
    transaction_test::ScratchRole role(database(), password);
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writePrivateFile(dir.filePath(QStringLiteral("odbc.ini")),
                     QStringLiteral("[tx_secret]\nDriver=%1\nServername=%2\nPort=%3\nDatabase=%4\nPassword=%5\n")
                         .arg(QString::fromUtf8(transaction_test::odbcDriver), server.host, QString::number(server.port),
                              database().name(), password));
    // Stays in force for both passes of the loop, so the two logins read the same data source.
    const EnvironmentOverride environment({{"ODBCINI", dir.filePath(QStringLiteral("odbc.ini"))}});
    // The right password goes first to show that the data source works. The failure that follows
    // with the empty one can then only come from the password.
    for (const QString &typed : {password, QString()}) {
        SCOPED_TRACE(typed.isEmpty() ? "empty password" : "right password");
        Transaction tx;
        tx.setDbms(QStringLiteral("ODBC"));
        tx.setDbparm(QStringLiteral("ConnectString='DSN=tx_secret;UID=%1;PWD=%2'")
                         .arg(rt::dbparmOdbcValue(role.name()), rt::dbparmOdbcValue(typed)));
        EXPECT_EQ(tx.connect(), typed.isEmpty() ? Transaction::failure : 0) << tx.sqlerrtext().toStdString();
    }
}

TEST_F(OdbcConnect, MissingDriverIsReportedClearly)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    Transaction tx;
    tx.setDbms(QStringLiteral("ODBC"));
    // Everything but the driver name is valid, so the failure comes from the driver manager before
    // a server is involved.
    tx.setDbparm(transaction_test::loginOdbcDbparm(transaction_test::serverWithPort(), database().name(), server.user,
                                                   server.password, QStringLiteral("Controlador Inexistente")));
    EXPECT_EQ(tx.connect(), Transaction::failure);
    // Only the first two characters of the state are fixed, which leaves open which of the driver
    // manager's states is given.
    EXPECT_TRUE(tx.sqlerrtext().startsWith(QStringLiteral("SQLSTATE = IM")));
    EXPECT_TRUE(tx.sqlerrtext().contains(QStringLiteral("Controlador Inexistente"))) << tx.sqlerrtext().toStdString();
    EXPECT_FALSE(tx.sqlerrtext().contains(server.password));
    EXPECT_EQ(tx.sqldbcode(), -1);
}

// A plain TEST without the database fixture: each case is refused for its settings alone.
TEST(TransactionSetup, UnknownInterfacesAndDriversAreRefused)
{
    // An unknown interface or driver gives IM002 with -1. A known one whose connect data cannot be
    // used gives 08001 with 100, the code for missing data: a URL of another database, a URL with
    // neither host nor database, or a password whose opening brace is never closed. The empty
    // driver name belongs to this second group, so it is not refused as unknown.
    const struct {
        const char *dbms;
        const char *dbparm;
        const char *state;
        int sqldbcode;
    } cases[] = {
        {"", "", "IM002", -1},
        {"XBASE", "", "IM002", -1},
        {"JDBC", "Driver='com.example.Other',URL='jdbc:postgresql://h:1/b'", "IM002", -1},
        {"JDBC", "Driver='org.postgresql.Driver',URL='jdbc:mysql://h/b'", "08001", 100},
        {"JDBC", "Driver='',URL='jdbc:postgresql://:/'", "08001", 100},
        {"ODBC", "ConnectString='Driver=D;ServerName=h;Database=b;UID=u;PWD={open'", "08001", 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dbms) + " " + c.dbparm);
        Transaction tx;
        tx.setDbms(QString::fromUtf8(c.dbms));
        tx.setDbparm(QString::fromUtf8(c.dbparm));
        // A login name is given in every case, so its absence cannot be what is refused.
        tx.setLogid(QStringLiteral("u"));
        EXPECT_EQ(tx.connect(), Transaction::failure);
        EXPECT_EQ(tx.sqlstate(), QString::fromUtf8(c.state));
        EXPECT_EQ(tx.sqldbcode(), c.sqldbcode);
    }
}
