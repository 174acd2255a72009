#pragma once

#include "runtime/datastore/dataobject.h"

// The import rate form's four grids, each retrieved with the zone number.
inline const QString kDwAbmZonasImp = QStringLiteral("dw_abm_zonas_imp");
inline const QString kDwAbmPaisImportacion = QStringLiteral("dw_abm_pais_importacion");
inline const QString kDwAbmCiudadImport = QStringLiteral("dw_abm_ciudad_import");
inline const QString kDwAbmTarifasImportacion = QStringLiteral("dw_abm_tarifas_importacion");

// The zone: number and name.
rt::DataObject dw_abm_zonas_imp();
// Origin countries typed by code, with their names read through paises.
rt::DataObject dw_abm_pais_importacion();
// Origin cities typed by country code and city number, with both names read.
rt::DataObject dw_abm_ciudad_import();
// Prices by weight.
rt::DataObject dw_abm_tarifas_importacion();

void registerImportRateDataObjects();
