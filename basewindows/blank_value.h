#pragma once

#include "runtime/value/value.h"

// The one test of an empty field in the forms: null, or a text of length 0. Blanks are a value:
// a description of blanks only passes and is stored as typed.
bool isBlank(const rt::Value &value);
