#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwContactos = QStringLiteral("ww_contactos");
inline const QString kWwContactosDestinos = QStringLiteral("ww_contactos_destinos");
inline const QString kDwAbmContactos = QStringLiteral("dw_abm_contactos");

// The contacts of one customer (retrieved with the customer number), by number; the destination
// variant lists the same contacts by description.
rt::DataObject ww_contactos();
rt::DataObject ww_contactos_destinos();
// One contact of one customer (retrieved with the customer and the contact number). Columns in
// the order the form addresses them: 1 clientes, 2 contacto, 3 nombres, 4 apellidos,
// 5 descripcion, 6 direccion, 7 empresa, 8 telefono, then departamento, ciudad and facturar.
rt::DataObject dw_abm_contactos();
