#include "startup/f_regsucursal.h"

#include <QString>

#include "runtime/desktop/registry.h"
#include "globals/globals.h"

int f_regsucursal()
{
    QString aux_suc;   // null until the read fills it; a failed read leaves it so
    rt::registryGet(globals::llave, QStringLiteral("Sucursal"), aux_suc);
    return (aux_suc.isEmpty() || aux_suc == QLatin1String("0")) ? 1 : 0;
}
