#pragma once

#include "runtime/datastore/dataobject.h"

// The country browse's list: every country with each of its cities (a country without cities
// once, with empty city columns), narrowed on the server by a piece of a country name or, when
// that is blank, of a city name.
inline const QString kDwWwPaises = QStringLiteral("dw_ww_paises");

rt::DataObject dw_ww_paises();
