#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwGuiasInt = QStringLiteral("ww_guias_int");

// The waybills whose number, sender, invoice, consignee or city begins with the text given
// (argument texto; "%" and "_" in it keep their pattern meaning).
rt::DataObject ww_guias_int();
