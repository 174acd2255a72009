#pragma once

#include "runtime/datastore/dataobject.h"

// The agent list of the agent browse, the agent form's two grids and the agent drop-down list
// that the waybill form, the cargo manifest and a report put on their agent columns.
inline const QString kDwWwAgentesInt = QStringLiteral("dw_ww_agentes_int");
inline const QString kDwAbmAgentesInt = QStringLiteral("dw_abm_agentes_int");
inline const QString kDwAbmZonasXAgentes = QStringLiteral("dw_abm_zonas_x_agentes");
inline const QString kDddwAgentesLista = QStringLiteral("dddw_agentes_lista");

// Every agent, sorted by number; its columns carry the table name (agentes_int_agente, ...).
rt::DataObject dw_ww_agentes_int();
// One agent by its number (argument agente).
rt::DataObject dw_abm_agentes_int();
// The general zones of one agent (argument agente), by zone.
rt::DataObject dw_abm_zonas_x_agentes();
// Every agent, by description: stores agente and shows descripcion.
rt::DataObject dddw_agentes_lista();
