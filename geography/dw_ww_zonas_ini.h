#pragma once

#include "runtime/datastore/dataobject.h"

// The zone browse's list: one row per zone and assigned country (one with an empty country for a
// zone without countries), by zone number and country name.
inline const QString kDwWwZonasIni = QStringLiteral("dw_ww_zonas_ini");

rt::DataObject dw_ww_zonas_ini();
