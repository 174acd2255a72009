#pragma once

#include "runtime/datastore/dataobject.h"

// The export rate form's five grids, each retrieved with the zone number.
inline const QString kDwAbmZonasExp = QStringLiteral("dw_abm_zonas_exp");
inline const QString kDwAbmPaisExportacion = QStringLiteral("dw_abm_pais_exportacion");
inline const QString kDwAbmCiudadExport = QStringLiteral("dw_abm_ciudad_export");
inline const QString kDwAbmTarifasExport = QStringLiteral("dw_abm_tarifas_export");
inline const QString kDwAbmExcedentesExp = QStringLiteral("dw_abm_excedentes_exp");

// The zone: number and name.
rt::DataObject dw_abm_zonas_exp();
// Destination countries, each with its whole-country box and its own zone.
rt::DataObject dw_abm_pais_exportacion();
// Destination cities, picked from the cities of one country at a time.
rt::DataObject dw_abm_ciudad_export();
// Prices by shipment type and weight, listed by type then weight.
rt::DataObject dw_abm_tarifas_export();
// The excess step of each shipment type.
rt::DataObject dw_abm_excedentes_exp();

void registerExportRateDataObjects();
