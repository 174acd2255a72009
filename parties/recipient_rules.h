#pragma once

#include <optional>

#include <QString>

#include "runtime/value/value.h"

// The recipient's display name: surnames, a comma and a blank, then first names, each trimmed
// of blanks (the first names alone while there are no surnames), cut to `width` characters so it
// fits its column. None while the first names are blank (null or erased): the name keeps what it
// held. Blank surnames, or surnames of blanks alone, are no surnames.
std::optional<QString> recipientDescription(const rt::Value &nombres, const rt::Value &apellidos, int width);

// The number of a new recipient: one after the highest stored, 1 when there is none or the
// highest is below 1.
long long nextRecipientNumber(const rt::Value &highest);

// The width of a text column from its type ("char(150)" gives 150); 0 when it has none.
int textColumnWidth(const QString &coltype);
