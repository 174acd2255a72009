#pragma once

#include "runtime/datastore/dataobject.h"

// The domestic places the customer and contact forms choose from, by name.
inline const QString kDddwDepartamentosLista = QStringLiteral("dddw_departamentos_lista");
inline const QString kDddwCiudadesDepartamento = QStringLiteral("dddw_ciudades_departamento");
inline const QString kDddwZonasLista = QStringLiteral("dddw_zonas_lista");

rt::DataObject dddw_departamentos_lista();
// The cities of one department: retrieve it with the department number; with none it is empty.
rt::DataObject dddw_ciudades_departamento();
rt::DataObject dddw_zonas_lista();
