#pragma once

#include "runtime/value/value.h"

// A tax number as typed, reduced to its canonical form: the digits of the number, then the last
// dash and the one check character after it ("12.345-6" gives "12345-6"). Only "0" to "9" count
// as digits; without a dash only the digits remain. Null gives null.
rt::Value fn_limpia_ruc(const rt::Value &data);
