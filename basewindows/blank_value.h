#pragma once

#include "runtime/value/value.h"

// The one test of an empty field in the forms: null, or a text of length 0. Blanks are a value:
// a description of blanks only passes and is stored as typed. The parts of a name follow their
// own rule (basewindows/name_parts.h): there, blanks alone are no part.
bool isBlank(const rt::Value &value);
