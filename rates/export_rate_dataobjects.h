#pragma once

#include <QString>

// The export rate form's five grids, each retrieved with the zone number: the zone; the
// destination countries, each with its whole-country box and its own zone; the destination
// cities, picked from the cities of one country at a time; the prices by shipment type and
// weight, listed by type then weight; the excess step of each shipment type.
inline const QString kDwAbmZonasExp = QStringLiteral("dw_abm_zonas_exp");
inline const QString kDwAbmPaisExportacion = QStringLiteral("dw_abm_pais_exportacion");
inline const QString kDwAbmCiudadExport = QStringLiteral("dw_abm_ciudad_export");
inline const QString kDwAbmTarifasExport = QStringLiteral("dw_abm_tarifas_export");
inline const QString kDwAbmExcedentesExp = QStringLiteral("dw_abm_excedentes_exp");

void registerExportRateDataObjects();
