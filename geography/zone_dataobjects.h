#pragma once

#include "runtime/datastore/dataobject.h"

// The zone form's three grids, each retrieved with the zone number.
inline const QString kDwAbmZonasInt = QStringLiteral("dw_abm_zonas_int");
inline const QString kDwAbmPaisesXZonas = QStringLiteral("dw_abm_paises_x_zonas");
inline const QString kDwAbmZonasDetalles = QStringLiteral("dw_abm_zonas_detalles");
inline const QString kDwAbmCiudadZona = QStringLiteral("dw_abm_ciudad_zona");

// The zone: number and name (its currency has no field and is kept as stored).
rt::DataObject dw_abm_zonas_int();
// The zone's countries, each with its "whole country" flag and the "Ciu" button.
rt::DataObject dw_abm_paises_x_zonas();
// The zone's base-and-fraction tariff per shipment type.
rt::DataObject dw_abm_zonas_detalles();
// The cities of one country within one zone (the city number held as text).
rt::DataObject dw_abm_ciudad_zona();

void registerZoneDataObjects();
