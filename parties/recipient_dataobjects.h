#pragma once

#include "runtime/datastore/dataobject.h"

// The recipient list of the recipient browse and the one-recipient form's record.
inline const QString kWwDestinatariosInt = QStringLiteral("ww_destinatarios_int");
inline const QString kDwAbmDestinatariosInt = QStringLiteral("dw_abm_destinatarios_int");

// Every recipient, in the database's order: the browse filters and sorts it in memory.
rt::DataObject ww_destinatarios_int();
// One recipient by its number (argument destino); pais and ciudad are drop-down lists of the
// countries and of the cities of the recipient's country.
rt::DataObject dw_abm_destinatarios_int();
