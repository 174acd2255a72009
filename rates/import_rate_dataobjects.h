#pragma once

#include <QString>

// The import rate form's four grids, each retrieved with the zone number: the zone; the origin
// countries typed by code, with their names read through paises; the origin cities typed by
// country code and city number, with both names read; the prices by weight.
inline const QString kDwAbmZonasImp = QStringLiteral("dw_abm_zonas_imp");
inline const QString kDwAbmPaisImportacion = QStringLiteral("dw_abm_pais_importacion");
inline const QString kDwAbmCiudadImport = QStringLiteral("dw_abm_ciudad_import");
inline const QString kDwAbmTarifasImportacion = QStringLiteral("dw_abm_tarifas_importacion");

void registerImportRateDataObjects();
