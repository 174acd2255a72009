#pragma once

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <QString>

namespace rt {

// Exact decimal arithmetic for money and rates: never through double.
// 30 significant digits hold every amount and rate the program keeps.
using Decimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<30>,
                                              boost::multiprecision::et_off>;

// Plain text with '.' as decimal point and no exponent ("1234.5", "-0.25"); used for SQL and storage.
QString decimalToPlainString(const Decimal &d);
// Parses plain text with '.' as decimal point; false when the text is not a number.
bool decimalFromPlainString(const QString &text, Decimal &out);
// Parses text typed or stored with either separator convention ("1.234,50", "12,5", "12.5");
// surrounding blanks are allowed. False when the text is not a number.
bool decimalFromText(const QString &text, Decimal &out);
// The decimal a double stands for, taken at 15 significant digits so that binary noise
// (0.1 + 0.2) does not leak into rounding. Infinity and NaN give 0.
Decimal decimalFromDouble(double d);

// Rounds to `places` decimals (negative: tens, hundreds...), half away from zero like the
// legacy runtime: 2.5 -> 3, -2.5 -> -3.
Decimal roundHalfAwayFromZero(const Decimal &d, int places);
// Drops the digits beyond `places` decimals (toward zero).
Decimal truncateToPlaces(const Decimal &d, int places);

} // namespace rt
