#pragma once

#include "runtime/datastore/dataobject.h"

// The locality form's grids: the country and city selector (never retrieved or saved) and the
// localities of the chosen city.
inline const QString kDwExtPaisesCiudint = QStringLiteral("dw_ext_paises_ciudint");
inline const QString kDwAbmLocalidadesint = QStringLiteral("dw_abm_localidadesint");

rt::DataObject dw_ext_paises_ciudint();
rt::DataObject dw_abm_localidadesint();
