/*
 * Builds the parameter texts from which the login sets up its ODBC or JDBC connection. Each value
 * is quoted or escaped for the grammar it lands in; the JDBC URL needs two rounds, first the
 * percent-encoding of its parts and then the quoting of the whole as a parameter value.
 */
#include "startup/login_dbparm.h"

#include <QRegularExpression>
#include <QUrl>

#include "runtime/sql/connectparams.h"

namespace {

QString urlPart(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString urlHost(const QString &server)
{
    // an IPv6 address keeps its colons inside brackets
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f]*:[0-9A-Fa-f:.]*$"));
    if (ipv6.match(server).hasMatch())
        return QLatin1Char('[') + server + QLatin1Char(']');
    return urlPart(server);
}

} // namespace

QString odbcDriverFor(const QString &profileDriver, const QString &installedSetting)
{
    // Blanks around the name and its case are ignored, but any other name goes back exactly as
    // stored.
    if (profileDriver.trimmed().compare(kLegacyOdbcDriver, Qt::CaseInsensitive) != 0)
        return profileDriver;
    // A setting of blanks only counts as missing and gives the default driver.
    const QString named = installedSetting.trimmed();
    return named.isEmpty() ? kInstalledOdbcDriver : named;
}

QString odbcLoginDbparm(const LoginProfile &profile, const QString &user, const QString &password)
{
    return QStringLiteral("ConnectString='Driver=") + rt::dbparmOdbcValue(profile.db_driver)
           + QStringLiteral(";ServerName=") + rt::dbparmOdbcValue(profile.db_server)
           + QStringLiteral(";Database=") + rt::dbparmOdbcValue(profile.db_name)
           + QStringLiteral(";UID=") + rt::dbparmOdbcValue(user)
           + QStringLiteral(";PWD=") + rt::dbparmOdbcValue(password)
           + QStringLiteral(";',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'");
}

QString jdbcLoginDbparm(const LoginProfile &profile)
{
    const QString url = QStringLiteral("jdbc:postgresql://") + urlHost(profile.db_server) + QLatin1Char(':')
                        + urlPart(profile.db_port) + QLatin1Char('/') + urlPart(profile.db_name);
    return QStringLiteral("Driver='") + rt::dbparmQuote(profile.db_driver) + QStringLiteral("',URL='")
           + rt::dbparmQuote(url) + QLatin1Char('\'');
}
