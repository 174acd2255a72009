#pragma once

#include <optional>

#include "runtime/datastore/dataobject.h"
#include "runtime/datastore/modify_parser.h"

namespace rt {

// Describe and Modify on the layout objects of a data object: "{object}.{property}" and
// "#{column}.{property}" paths, the create and destroy statements. Names and properties are
// case-insensitive. The data store answers the "datagrid." paths itself.
namespace layout {

// The object a path's first part names: an object name, or "#n" for the control of column n.
// -1 when there is none. columnOut receives the 0-based column a "#n" or column name addresses.
int findObject(const DataObject &d, const QString &first, int *columnOut = nullptr);

// The property's value; "?" for a known property without value, nullopt for a property the
// object does not have (Describe then answers "!").
std::optional<QString> describe(const DataObject &d, int object, int column, const QString &property);

// Sets a property; "" on success, else the error text Modify answers.
QString modify(DataObject &d, int object, const QString &property, const QString &value);

// What an object answers for a property every object has when its declaration leaves it unset
// ("Tahoma" for "font.face"); empty for any other property.
QString commonDefault(const QString &property);

QString create(DataObject &d, const ModifyStatement &statement);
QString destroy(DataObject &d, const QString &name);

} // namespace layout
} // namespace rt
