/*
 * Checks the connection texts the login builds from a profile. Plain values are compared with the
 * exact text; awkward ones are built into a text and read back with the runtime's parser, so a
 * value that broke out of its place would show up in another field. The last test covers the
 * choice of the ODBC driver name.
 */
#include <gtest/gtest.h>

#include "runtime/sql/connectparams.h"
#include "startup/login_dbparm.h"
#include "support/qt_printers.h"

namespace {

LoginProfile profile(const QString &driver, const QString &server, const QString &port, const QString &name)
{
    LoginProfile p;
    p.db_driver = driver;
    p.db_server = server;
    p.db_port = port;
    p.db_name = name;
    return p;
}

} // namespace

// Fixes the exact text for values that need no quoting, so quoting added for special characters
// must leave ordinary profiles unchanged. The ODBC text carries the account; the JDBC text does
// not, and its account is handed to the parser separately.
TEST(LoginDbparm, PlainValuesGiveTheTextsTheLoginAlwaysBuilt)
{
    EXPECT_EQ(odbcLoginDbparm(profile(QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("9"), QStringLiteral("B")),
                              QStringLiteral("U"), QStringLiteral("P")),
              QStringLiteral("ConnectString='Driver=D;ServerName=S;Database=B;UID=U;PWD=P;',"
                             "ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'"));
    EXPECT_EQ(jdbcLoginDbparm(profile(QStringLiteral("org.postgresql.Driver"), QStringLiteral("db.example"),
                                      QStringLiteral("5432"), QStringLiteral("intl"))),
              QStringLiteral("Driver='org.postgresql.Driver',URL='jdbc:postgresql://db.example:5432/intl'"));
}

// Each row puts a separator, quote, brace or outer blank into a value. After building and parsing,
// user and password must equal what was typed: the password "x;UID=postgres;PWD=y" comes back
// whole and the user stays "ana".
TEST(LoginDbparm, TypedOdbcValuesStayOneValueEach)
{
    const struct { QString user; QString password; QString server; } cases[] = {
        {QStringLiteral("ana"), QStringLiteral("x;UID=postgres;PWD=y"), QStringLiteral("db")},
        {QStringLiteral("ana;Database=otra"), QStringLiteral("p"), QStringLiteral("db")},
        {QStringLiteral("o'brien"), QStringLiteral("it's',ConnectOption='x"), QStringLiteral("db")},
        {QStringLiteral("ana"), QStringLiteral("{}}"), QStringLiteral("db;Port=1")},
        {QStringLiteral("ana"), QStringLiteral(" con blancos "), QStringLiteral("db")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        const QString dbparm = odbcLoginDbparm(profile(QStringLiteral("PostgreSQL Unicode"), c.server, QString(),
                                                       QStringLiteral("intl")),
                                               c.user, c.password);
        const auto parsed = rt::parseOdbcDbparm(dbparm);
        // The parser answers either parameters or an error text. The text is fetched only when the
        // assertion fails; fetching it after a success would throw, because the variant then holds
        // the parameters.
        ASSERT_TRUE(std::holds_alternative<rt::OdbcParams>(parsed)) << std::get<QString>(parsed).toStdString();
        const rt::OdbcParams &params = std::get<rt::OdbcParams>(parsed);
        EXPECT_EQ(params.user, c.user);
        EXPECT_EQ(params.password, c.password);
        EXPECT_EQ(params.database, QStringLiteral("intl"));
        EXPECT_EQ(params.driver, QStringLiteral("PostgreSQL Unicode"));
        // The profile's port is empty, so a port found here would have come out of another value,
        // such as the server "db;Port=1".
        EXPECT_FALSE(params.port.has_value());
        // A piece that had split off from a value under an unknown name would end up here.
        EXPECT_TRUE(params.otherAttributes.isEmpty());
    }
}

// Special characters must stay inside the part they were stored in. The name "intl?user=postgres"
// comes back whole as the database and the user remains "ana"; the server "evil/x,other" comes
// back as the single host "evil%2Fx%2Cother", with slash and comma encoded.
TEST(LoginDbparm, StoredJdbcValuesCannotNameAnotherServerOrDatabase)
{
    const struct { QString server; QString port; QString name; QString host; QString database; } cases[] = {
        {QStringLiteral("db"), QStringLiteral("5432"), QStringLiteral("intl?user=postgres"),
         QStringLiteral("db"), QStringLiteral("intl?user=postgres")},
        {QStringLiteral("db"), QStringLiteral("5432"), QStringLiteral("a/b'c"), QStringLiteral("db"),
         QStringLiteral("a/b'c")},
        {QStringLiteral("::1"), QStringLiteral("5432"), QStringLiteral("intl"), QStringLiteral("::1"),
         QStringLiteral("intl")},
        {QStringLiteral("evil/x,other"), QStringLiteral("5432"), QStringLiteral("intl"),
         QStringLiteral("evil%2Fx%2Cother"), QStringLiteral("intl")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto parsed = rt::parseJdbcDbparm(jdbcLoginDbparm(profile(QStringLiteral("org.postgresql.Driver"),
                                                                        c.server, c.port, c.name)),
                                                QStringLiteral("ana"), QStringLiteral("p"));
        ASSERT_TRUE(std::holds_alternative<rt::NativeParams>(parsed)) << std::get<QString>(parsed).toStdString();
        const rt::NativeParams &params = std::get<rt::NativeParams>(parsed);
        EXPECT_EQ(params.host, c.host);
        EXPECT_EQ(params.port, 5432);
        EXPECT_EQ(params.database, c.database);
        EXPECT_EQ(params.user, QStringLiteral("ana"));
    }
}

// A port is taken whole or not at all. "5432/otra" must not become port 5432 with another
// database, nor "1,db2:5433" a list of two hosts.
TEST(LoginDbparm, AJdbcPortThatIsNoNumberIsRefusedNotReinterpreted)
{
    for (const QString &port : {QStringLiteral("5432/otra"), QStringLiteral("x"), QStringLiteral("1,db2:5433")}) {
        SCOPED_TRACE(port.toStdString());
        const auto parsed = rt::parseJdbcDbparm(
            jdbcLoginDbparm(profile(QStringLiteral("org.postgresql.Driver"), QStringLiteral("db"), port,
                                    QStringLiteral("intl"))),
            QStringLiteral("ana"), QStringLiteral("p"));
        // The alternative holding a string is the parser's error text, so this means the profile
        // was refused.
        EXPECT_TRUE(std::holds_alternative<QString>(parsed));
    }
}

// Only the legacy name is replaced, whatever its case. The setting then decides, and a blank one
// counts as none, giving the installed driver. Any other name wins over the setting: "Mi Driver"
// stays although the setting says "PostgreSQL ANSI".
TEST(LoginDbparm, TheLegacyOdbcDriverNameGoesToAnInstalledDriver)
{
    const struct
    {
        // Names the row in a failure message.
        const char *what;
        QString profile, setting, used;
    } cases[] = {
        {"legacy name, no setting", kLegacyOdbcDriver, QString(), kInstalledOdbcDriver},
        {"legacy name in other case", kLegacyOdbcDriver.toUpper(), QStringLiteral("  "), kInstalledOdbcDriver},
        {"legacy name, a setting names another", kLegacyOdbcDriver, QStringLiteral("PostgreSQL ANSI"),
         QStringLiteral("PostgreSQL ANSI")},
        {"another name is kept", QStringLiteral("Mi Driver"), QStringLiteral("PostgreSQL ANSI"), QStringLiteral("Mi Driver")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(odbcDriverFor(c.profile, c.setting), c.used);
    }
}
