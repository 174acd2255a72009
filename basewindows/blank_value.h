#pragma once

#include "runtime/value/value.h"

#include <QString>

namespace rt {
class DataGrid;
}

// The one test of an empty field in the forms: null, or a text of length 0. Blanks are a value:
// a description of blanks only passes and is stored as typed.
bool isBlank(const rt::Value &value);

// An erased field holds an empty text. Where no text means "not given" (a surname), the row
// holds null instead, as when the field was never typed, and null is what is stored.
void nullWhenBlank(rt::DataGrid &grid, long row, const QString &column);
