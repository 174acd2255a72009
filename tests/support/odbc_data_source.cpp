/*
 * Writes a one-section ini file from the test server's settings and names it in ODBCINI, which has
 * to happen before the first ODBC connection of the process.
 */
#include "support/odbc_data_source.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "support/database.h"

namespace intl::test {

bool writeOdbcDataSource(const QString &dsn, const QString &database)
{
    const PgServer &server = PgServer::fromEnvironment();
    const QString path =
        QDir::temp().filePath(QStringLiteral("intl-odbc-%1.ini").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=%2\nPort=%3\nDatabase=%4\n")
                   .arg(dsn, server.host)
                   .arg(server.port)
                   .arg(database)
                   .toUtf8());
    // Closing flushes the text, so the file is complete before the variable points to it.
    file.close();
    qputenv("ODBCINI", QFile::encodeName(path));
    return true;
}

} // namespace intl::test
