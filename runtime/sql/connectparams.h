#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace rt {

// Quoting for the texts that carry connection parameters, so that typed or stored text (a user
// name, a password, a value read from a table) never changes their meaning.
//
// An ODBC attribute value: wrapped in braces, with every '}' doubled, when it holds ; { } = or a
// blank; any other value stands as it is.
QString odbcQuote(const QString &value);
// A value inside a single-quoted dbparm item such as ConnectString='...': every ' doubled.
QString dbparmQuote(const QString &value);
// An ODBC attribute value written inside ConnectString='...': dbparmQuote(odbcQuote(value)).
// The login and the back-office connect build their texts with it:
//   "ConnectString='Driver=" + dbparmOdbcValue(driver) + ";...;PWD=" + dbparmOdbcValue(pwd) + ";'"
QString dbparmOdbcValue(const QString &value);

// What an ODBC dbparm asks for. Either a data source name or a driver with its server.
struct OdbcParams
{
    QString dsn;
    QString driver;
    QString server;
    std::optional<int> port;
    QString database;
    QString user;
    QString password;
    QList<std::pair<QString, QString>> otherAttributes; // passed to the driver as given

    // The items a connect needs that are empty, named for the user (Spanish).
    QStringList missingItems() const;
    // The connect string for the PostgreSQL ODBC driver, without UID and PWD (QODBC appends those).
    QString driverConnectString() const;
};

// What a JDBC dbparm with logid and logpass asks for, mapped onto the native driver.
struct NativeParams
{
    QString driverClass;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;

    QStringList missingItems() const;
};

// Parses "ConnectString='Driver=D;ServerName=S;Database=B;UID=U;PWD=P;',ConnectOption ='...'",
// with "Commlinks=tcpip(HOST=h:p,p)" or "DSN=name" inside; ServerName may carry ":port".
// Returns the parameters, or a Spanish description of what is malformed.
std::variant<OdbcParams, QString> parseOdbcDbparm(const QString &dbparm);
// Parses "Driver='org.postgresql.Driver',URL='jdbc:postgresql://host:port/db'".
std::variant<NativeParams, QString> parseJdbcDbparm(const QString &dbparm, const QString &logid,
                                                    const QString &logpass);

// The JDBC driver class the native mapping stands in for.
inline constexpr const char *postgresJdbcDriver = "org.postgresql.Driver";

} // namespace rt
