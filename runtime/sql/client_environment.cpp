#include "runtime/sql/client_environment.h"

#include <QByteArray>
#include <QtGlobal>

namespace rt {

void closeClientPasswordFallbacks()
{
    // a file path that can never hold a password, and a folder that can never hold a file
    const QByteArray nothing = QByteArrayLiteral("/dev/null");
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", nothing);   // also stands in for the home folder's password file
    qunsetenv("PGSERVICE");
    qputenv("PGSERVICEFILE", nothing);   // also stands in for the home folder's service file
    qputenv("PGSYSCONFDIR", nothing);    // the system's service file lies in it
}

} // namespace rt
