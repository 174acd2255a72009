#pragma once

#include <QString>

#include <optional>

#include "runtime/value/value.h"

namespace rt {
class DataGrid;
}

// The parts of a person's or company's name the forms take apart (first names or company,
// surnames) and compose into the name shown and listed. A part in which no character draws
// (blanks: white space of any kind, the invisible format and default-ignorable characters such as
// the zero-width space or the soft hyphen, the blank fillers; and combining marks with no letter
// to sit on), erased or never typed is no part: a required one is missing, an optional one is
// stored null, and neither reaches the composed name. Other fields keep isBlank's rule, where
// blanks are a value.

// Whether the part is null or has no character that draws.
bool isNoNamePart(const rt::Value &part);

// Where no part means "not given" (a surname), the row holds null instead, as when the field was
// never typed, and null is what is stored.
void nullWhenNoNamePart(rt::DataGrid &grid, long row, const QString &column);

// "surnames, first names", each without its leading and trailing blanks; the first names alone
// without surnames; none without first names (the name shown stays as it was).
std::optional<QString> composedName(const rt::Value &firstNames, const rt::Value &surnames);
