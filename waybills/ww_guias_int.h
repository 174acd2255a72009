#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwGuiasInt = QStringLiteral("ww_guias_int");

// The waybills the list's first screen walks in number order before it reads more than a few
// matches of a sender, invoice, consignee or city through their own indexes.
inline constexpr int kWaybillsWalkedFirst = 1000;

// The waybills whose number, sender, invoice, consignee or city begins with the text given
// (argument texto; "%" and "_" in it keep their pattern meaning).
rt::DataObject ww_guias_int();
