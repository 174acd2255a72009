#pragma once

#include <QString>

// The browse lists and one-record forms of the fuel and insurance periods, the shipment types
// and the currencies.
inline const QString kWwFuelInt = QStringLiteral("ww_fuel_int");
inline const QString kDwAbmFuelInt = QStringLiteral("dw_abm_fuel_int");
inline const QString kWwSegurosInt = QStringLiteral("ww_seguros_int");
inline const QString kDwAbmSeguroInt = QStringLiteral("dw_abm_seguro_int");
inline const QString kWwTipoEnvioInt = QStringLiteral("ww_tipo_envio_int");
inline const QString kDwAbmTipoEnvio = QStringLiteral("dw_abm_tipo_envio");
inline const QString kDwWwMonedaas = QStringLiteral("dw_ww_monedaas");
inline const QString kDwAbmMonedas = QStringLiteral("dw_abm_monedas");

void registerReferenceDataObjects();
