/*
 * Turns doubles into decimals and rounds or cuts decimals by scaling with a power of ten, working
 * on whole units and scaling back.
 */
#include "runtime/value/decimal.h"

#include <cmath>
#include <cstdio>

namespace rt {

Decimal decimalFromDouble(double d)
{
    if (!std::isfinite(d))
        return Decimal(0);
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", d);
    return Decimal(text);
}

namespace {

Decimal powerOfTen(int exponent)
{
    return boost::multiprecision::pow(Decimal(10), exponent);
}

} // namespace

Decimal roundHalfAwayFromZero(const Decimal &d, int places)
{
    const Decimal scale = powerOfTen(places);
    // Rounding works on the absolute value so halves move away from zero: -2.345 at 2 places gives
    // 234.5, then 235, then -2.35.
    const Decimal scaled = boost::multiprecision::abs(d) * scale;
    Decimal rounded = boost::multiprecision::floor(scaled + Decimal("0.5")) / scale;
    if (d < 0)
        rounded = -rounded;
    return rounded == 0 ? Decimal(0) : rounded;
}

Decimal truncateToPlaces(const Decimal &d, int places)
{
    const Decimal scale = powerOfTen(places);
    const Decimal truncated = boost::multiprecision::trunc(d * scale) / scale;
    return truncated == 0 ? Decimal(0) : truncated;
}

} // namespace rt
