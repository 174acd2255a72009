#pragma once

#include <QString>

// The connection profile the login reads from the settings.
struct LoginProfile
{
    QString dbms;
    QString db_name;
    QString db_server;
    QString db_driver;
    QString db_port;
};

// The driver text the connection-profile window stores for ODBC, as the legacy installations
// knew it. No installed driver carries that name.
inline const QString kLegacyOdbcDriver = QStringLiteral("PostgreSQL Legacy");
// The installed PostgreSQL ODBC driver, through which the legacy name connects.
inline const QString kInstalledOdbcDriver = QStringLiteral("PostgreSQL Unicode");

// The ODBC driver a login connects through: the profile's own text, except the legacy name,
// which goes to the driver the setting names (`installedSetting`, "odbc_driver") or, without
// one, to the installed PostgreSQL driver.
QString odbcDriverFor(const QString &profileDriver, const QString &installedSetting);

// The ODBC parameters the login builds:
//   ConnectString='Driver=D;ServerName=S;Database=B;UID=U;PWD=P;',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'
// Each value is quoted as the connect-string grammar requires (braces for ; { } = and blanks,
// quotes doubled inside the single-quoted item), so a typed user name or password, or a stored
// profile value, stays one value and can add no attribute. Plain values come out as written.
QString odbcLoginDbparm(const LoginProfile &profile, const QString &user, const QString &password);

// The JDBC parameters: Driver='D',URL='jdbc:postgresql://S:N/B'. The server, port and database
// are escaped for the URL (an IPv6 address goes in brackets, anything else that would end a
// part of the URL is percent-encoded), so no stored value can name another host, port, database
// or URL property. The user and password travel apart, as logid and logpass.
QString jdbcLoginDbparm(const LoginProfile &profile);
