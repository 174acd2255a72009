#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kDwAbmGuiasInt = QStringLiteral("dw_abm_guias_int");
inline const QString kDdwFuncionarioInt = QStringLiteral("ddw_funcionario_int");
inline const QString kDdwContactos = QStringLiteral("ddw_contactos");

// The waybill as the form holds it: one row of guias_internacionales, retrieved by its number.
rt::DataObject dw_abm_guias_int();
// The staff members offered as the waybill's messenger.
rt::DataObject ddw_funcionario_int();
// The contacts of one customer (argument: the customer number), by name.
rt::DataObject ddw_contactos();

// The codes the service list stores, "Seleccionar" being the empty one.
inline const QString kServiceImport = QStringLiteral("I");
inline const QString kServiceExport = QStringLiteral("E");
inline const QString kServiceExportFd = QStringLiteral("D");

// The city code that stands for a city outside the list, whose name goes into ciudad_desc.
inline const QString kOtherCity = QStringLiteral("999999999");

void registerWaybillDataObjects();
