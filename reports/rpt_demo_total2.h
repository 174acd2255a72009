#pragma once

#include "runtime/datastore/dataobject.h"

// The waybills of a reception-date range handed to one agent: number, country, real and
// volumetric weight and total, under a page header with the agent's name and the two dates.
inline const QString kRptDemoTotal2 = QStringLiteral("rpt_demo_total2");
// The agent parameter: one row whose only column is picked by name from the agent list.
inline const QString kDwExtAgente = QStringLiteral("dw_ext_agente");
inline const QString kDddwAgentesLista = QStringLiteral("dddw_agentes_lista");

rt::DataObject rpt_demo_total2();
rt::DataObject dw_ext_agente();
// The agent list as this report needs it, for a program built without the agent windows
// (which own it).
rt::DataObject agentListForReports();
