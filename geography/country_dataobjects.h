#pragma once

#include "runtime/datastore/dataobject.h"

// The country form's two grids: the country (code and name) and its cities.
inline const QString kDwAbmPaises = QStringLiteral("dw_abm_paises");
inline const QString kDwAbmCiudadesInt = QStringLiteral("dw_abm_ciudades_int");

rt::DataObject dw_abm_paises();
rt::DataObject dw_abm_ciudades_int();
