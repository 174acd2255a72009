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

} // namespace rt
