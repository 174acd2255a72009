/*
 * Checks how connection texts are quoted and read back, from the ODBC form with its ConnectString
 * and from the JDBC form with its URL. Values go through the quoting helpers into a login text,
 * the parser turns that text into a parameter struct, and the tests compare its fields, its
 * missing items and the connect string made from it. Each parser answers a variant holding either
 * the parameters or an error text, so a test must look at which one it got before taking the
 * parameters out. Error texts must not repeat the password found in the input.
 */
#include "runtime/sql/connectparams.h"

#include <gtest/gtest.h>

namespace {

// The text the login window builds, with its values quoted by the helpers.
QString loginDbparm(const QString &driver, const QString &server, const QString &database,
                    const QString &user, const QString &password)
{
    // Each value passes through dbparmOdbcValue before it is joined, since the whole ConnectString
    // sits between single quotes and its items end at semicolons. A raw value with either
    // character would end its item early.
    return QStringLiteral("ConnectString='Driver=") + rt::dbparmOdbcValue(driver) + QStringLiteral(";ServerName=")
        + rt::dbparmOdbcValue(server) + QStringLiteral(";Database=") + rt::dbparmOdbcValue(database)
        + QStringLiteral(";UID=") + rt::dbparmOdbcValue(user) + QStringLiteral(";PWD=")
        + rt::dbparmOdbcValue(password)
        + QStringLiteral(";',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'");
}

// Unwraps the parser's variant for tests that expect success. A parse error is recorded as a
// failure without stopping the test, and the default parameters returned then let the later checks
// run and fail on their own.
rt::OdbcParams odbc(const QString &dbparm)
{
    const auto parsed = rt::parseOdbcDbparm(dbparm);
    if (const QString *error = std::get_if<QString>(&parsed)) {
        ADD_FAILURE() << "not parsed: " << error->toStdString();
        return {};
    }
    return std::get<rt::OdbcParams>(parsed);
}

} // namespace

TEST(ConnectParams, QuotesOnlyWhatNeedsIt)
{
    // The odbc column adds braces where a value holds a space, semicolon, brace or equals sign,
    // and doubles a closing brace inside: a}b becomes {a}}b}. The dbparm column doubles single
    // quotes on top of that, so o'neil needs no braces yet becomes o''neil.
    const struct {
        const char *value;
        const char *odbc;
        const char *dbparm;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"", "", ""},
        {"PostgreSQL Unicode", "{PostgreSQL Unicode}", "{PostgreSQL Unicode}"},
        {"a;b", "{a;b}", "{a;b}"},
        {"a}b", "{a}}b}", "{a}}b}"},
        {"x=y", "{x=y}", "{x=y}"},
        {"o'neil", "o'neil", "o''neil"},
        {"'; PWD=x;'", "{'; PWD=x;'}", "{''; PWD=x;''}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rt::odbcQuote(QString::fromUtf8(c.value)), QString::fromUtf8(c.odbc));
        EXPECT_EQ(rt::dbparmOdbcValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.dbparm));
    }
}

TEST(ConnectParams, QuotedValuesComeBackUnchanged)
{
    // Each value tries to end its own item and start another one.
    const QString values[] = {
        QStringLiteral("a;b'c}d{e=f g\\h"),
        QStringLiteral("';PWD=stolen;'"),
        QStringLiteral("}}{{"),
        QStringLiteral("x',ConnectOption ='y"),
        QStringLiteral(" leading and trailing "),
    };
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        // The same value fills all five items, so text leaking out of one would change a neighbour
        // or turn up among the other attributes, which must stay empty.
        const rt::OdbcParams p = odbc(loginDbparm(value, value, value, value, value));
        EXPECT_EQ(p.driver, value);
        EXPECT_EQ(p.server, value);
        EXPECT_EQ(p.database, value);
        EXPECT_EQ(p.user, value);
        EXPECT_EQ(p.password, value);
        EXPECT_TRUE(p.otherAttributes.isEmpty());
    }
}

TEST(ConnectParams, ReadsTheLoginAndBackOfficeTexts)
{
    const rt::OdbcParams login = odbc(QStringLiteral(
        "ConnectString='Driver=PostgreSQL Unicode;ServerName=db.local;Database=intl;UID=ana;PWD=pw;',"
        "ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'"));
    EXPECT_EQ(login.driver, QStringLiteral("PostgreSQL Unicode"));
    EXPECT_EQ(login.server, QStringLiteral("db.local"));
    // With no port in the text the optional stays empty; the ODBC parser does not fill in a
    // default.
    EXPECT_FALSE(login.port.has_value());
    EXPECT_EQ(login.database, QStringLiteral("intl"));
    EXPECT_EQ(login.user, QStringLiteral("ana"));
    EXPECT_EQ(login.password, QStringLiteral("pw"));
    EXPECT_TRUE(login.missingItems().isEmpty());
    // The string for the driver renames ServerName to Server, puts braces round the driver name
    // because of its space, and leaves out UID and PWD. The three fixed options come last.
    EXPECT_EQ(login.driverConnectString(),
              QStringLiteral("Driver={PostgreSQL Unicode};Server=db.local;Database=intl;"
                             "Protocol=7.4-0;UseServerSidePrepare=1;BoolsAsChar=0"));

    // The back-office text: the link names the machine and the port (written twice).
    const rt::OdbcParams backOffice = odbc(QStringLiteral(
        "ConnectString='Driver=PostgreSQL Unicode;ServerName=ravo_engine;Database=ravo;UID=u;PWD=p;"
        "Commlinks=tcpip(HOST=10.0.0.5:6543,6543);',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'"));
    EXPECT_EQ(backOffice.server, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(backOffice.port, 6543);

    // A port can also follow the server name after a colon, and ConnectOption may be left out
    // altogether.
    const rt::OdbcParams hostPort = odbc(QStringLiteral("ConnectString='Driver=D;ServerName=h:5433;Database=b;UID=u;PWD=p;'"));
    EXPECT_EQ(hostPort.server, QStringLiteral("h"));
    EXPECT_EQ(hostPort.port, 5433);

    const rt::OdbcParams dsn = odbc(QStringLiteral("ConnectString='DSN=ravo;UID=admin;PWD=x'"));
    EXPECT_EQ(dsn.dsn, QStringLiteral("ravo"));
    // A DSN stands in for the driver, server and database, so none of them counts as missing.
    EXPECT_TRUE(dsn.missingItems().isEmpty());
    EXPECT_EQ(dsn.driverConnectString(),
              QStringLiteral("DSN=ravo;Protocol=7.4-0;UseServerSidePrepare=1;BoolsAsChar=0"));
}

TEST(ConnectParams, OverridesTheDriverOptionsTheTransactionReliesOn)
{
    const rt::OdbcParams p = odbc(QStringLiteral(
        "ConnectString='Driver=D;Server=h;Database=b;UID=u;PWD=p;Protocol=7.4-2;SSLmode=require'"));
    // The caller's Protocol=7.4-2 is replaced by the fixed 7.4-0 and not sent twice, while
    // SSLmode, which is not one of the fixed options, is kept ahead of them.
    EXPECT_EQ(p.driverConnectString(),
              QStringLiteral("Driver=D;Server=h;Database=b;SSLmode=require;Protocol=7.4-0;UseServerSidePrepare=1;BoolsAsChar=0"));
}

TEST(ConnectParams, NamesTheMissingItems)
{
    // Items that are present but empty count as missing, in the order driver, server, database,
    // user. An empty password is not reported.
    EXPECT_EQ(odbc(QStringLiteral("ConnectString='Driver=;ServerName=;Database=;UID=;PWD=;'")).missingItems(),
              (QStringList{QStringLiteral("controlador"), QStringLiteral("servidor"), QStringLiteral("base de datos"),
                           QStringLiteral("usuario")}));

    // First start without a profile: the login builds its JDBC text from empty values.
    const auto empty = rt::parseJdbcDbparm(QStringLiteral("Driver='',URL='jdbc:postgresql://:/'"), QString(), QString());
    // A URL with empty host, port and database still parses; the gaps show up as four missing
    // items and not as a parse error.
    ASSERT_TRUE(std::holds_alternative<rt::NativeParams>(empty));
    EXPECT_EQ(std::get<rt::NativeParams>(empty).missingItems().size(), 4);
}

TEST(ConnectParams, MapsTheJdbcUrl)
{
    // Port 5432 is used when the URL gives none or has a bare colon. An IPv6 host loses its
    // brackets, a query after the database name is dropped, the first of several hosts is taken
    // with its own port, and %20 in the database name becomes a space.
    const struct {
        const char *url;
        const char *host;
        int port;
        const char *database;
    } cases[] = {
        {"jdbc:postgresql://db.local:6000/intl", "db.local", 6000, "intl"},
        {"jdbc:postgresql://db.local/intl", "db.local", 5432, "intl"},
        {"jdbc:postgresql://db.local:/intl", "db.local", 5432, "intl"},
        {"jdbc:postgresql://[::1]:6000/intl?ssl=true", "::1", 6000, "intl"},
        {"jdbc:postgresql://a:6001,b:6002/intl", "a", 6001, "intl"},
        {"jdbc:postgresql://h/mi%20base", "h", 5432, "mi base"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const auto parsed = rt::parseJdbcDbparm(
            QStringLiteral("Driver='org.postgresql.Driver',URL='%1'").arg(QString::fromUtf8(c.url)),
            QStringLiteral("u"), QStringLiteral("p"));
        ASSERT_TRUE(std::holds_alternative<rt::NativeParams>(parsed));
        const rt::NativeParams &p = std::get<rt::NativeParams>(parsed);
        EXPECT_EQ(p.host, QString::fromUtf8(c.host));
        EXPECT_EQ(p.port, c.port);
        EXPECT_EQ(p.database, QString::fromUtf8(c.database));
        EXPECT_EQ(p.driverClass, QStringLiteral("org.postgresql.Driver"));
    }
}

TEST(ConnectParams, RejectsMalformedTextsWithoutEchoingThem)
{
    // One recognisable value is placed in every bad text, so a search for it in the error shows
    // whether any input was copied there. In the third text the password itself is well formed and
    // the port is what fails.
    const QString secret = QStringLiteral("s3cr3t-value");
    const QString odbcTexts[] = {
        QStringLiteral("ConnectString='Driver=D;PWD=") + secret,            // quote never closed
        QStringLiteral("ConnectString='Driver=D;PWD={") + secret + QStringLiteral(";'"), // brace never closed
        QStringLiteral("ConnectString='Driver=D;ServerName=h:notaport;PWD=") + secret + QStringLiteral("'"),
    };
    for (const QString &text : odbcTexts) {
        const auto parsed = rt::parseOdbcDbparm(text);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << text.toStdString();
        EXPECT_FALSE(std::get<QString>(parsed).contains(secret));
    }
    // Here the secret sits in the query of a URL for another database kind, which must be refused
    // without quoting the URL.
    const auto notPostgres = rt::parseJdbcDbparm(QStringLiteral("Driver='x',URL='jdbc:other://h/b?password=") + secret
                                                     + QStringLiteral("'"),
                                                 QString(), QString());
    ASSERT_TRUE(std::holds_alternative<QString>(notPostgres));
    EXPECT_FALSE(std::get<QString>(notPostgres).contains(secret));
}
