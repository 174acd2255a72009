#pragma once

#include "runtime/datastore/dataobject.h"

// The drop-down lists that turn a stored geography code into its name. Windows of every
// subsystem place them on their columns by these names.
inline const QString kDddwPaisesLista = QStringLiteral("dddw_paises_lista");
inline const QString kDddwCiudadesintLista = QStringLiteral("dddw_ciudadesint_lista");
inline const QString kDddwZonasintLista = QStringLiteral("dddw_zonasint_lista");
inline const QString kDddwPaisDescripcion = QStringLiteral("dddw_pais_descripcion");

rt::DataObject dddw_paises_lista();
// The cities of one country: retrieve it with the row's country code (text).
rt::DataObject dddw_ciudadesint_lista();
rt::DataObject dddw_zonasint_lista();
// Code and name of every country, in the database's order.
rt::DataObject dddw_pais_descripcion();

// Registers the four lists.
void registerGeographyLists();
