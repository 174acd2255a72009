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
