#pragma once

#include <optional>

#include <QString>

#include "runtime/value/value.h"

// The recipient's display name as composedName makes it (basewindows/name_parts.h), cut to
// `width` characters so it fits its column.
std::optional<QString> recipientDescription(const rt::Value &nombres, const rt::Value &apellidos, int width);

// The number of a new recipient: one after the highest stored, 1 when there is none or the
// highest is below 1.
long long nextRecipientNumber(const rt::Value &highest);

// The width of a text column from its type ("char(150)" gives 150); 0 when it has none.
int textColumnWidth(const QString &coltype);
