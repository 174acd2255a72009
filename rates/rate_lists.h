#pragma once

#include "runtime/datastore/dataobject.h"

// The drop-down lists over the rate and reference tables. Windows of every subsystem place them
// on their columns by these names (the waybill's and the tariff grids' shipment type, the zone
// browse's currency). The country list with its code is geography's dddw_pais_descripcion.
inline const QString kDddwTipoEnvio = QStringLiteral("dddw_tipo_envio");
inline const QString kDddwMonedasSimbLista = QStringLiteral("dddw_monedas_simb_lista");
inline const QString kDddwZonasExport = QStringLiteral("dddw_zonas_export");

// Shipment types by short code: shows sigla, stores tipo.
rt::DataObject dddw_tipo_envio();
// Currencies by symbol: shows simbolo, stores moneda.
rt::DataObject dddw_monedas_simb_lista();
// Export zones by number, in the database's order.
rt::DataObject dddw_zonas_export();

void registerRateLists();
