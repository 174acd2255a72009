#pragma once

#include "runtime/datastore/dataobject.h"
#include "runtime/datastore/row_table.h"

namespace rt {

// The rows of the primary buffer as XML, laid out by the data object's export template (by
// default one element per row named after the data object, holding one element per column).
// Values are written in plain form (numbers with '.', dates yyyy-mm-dd) and escaped.
QString exportXml(const DataObject &declaration, const RowTable &rows);

// Text escaped for XML content and attributes; characters XML 1.0 forbids are dropped.
QString xmlEscaped(const QString &text);

} // namespace rt
