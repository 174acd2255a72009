#include "runtime/sql/client_environment.h"

#include <QByteArray>
#include <QtGlobal>

namespace rt {

void closeClientPasswordFallbacks()
{
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", QByteArrayLiteral("/dev/null"));
}

} // namespace rt
