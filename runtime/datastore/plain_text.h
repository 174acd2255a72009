#pragma once

#include <cstdint>
#include <optional>

namespace rt::plaintext {

// Readers of the plain text forms a database server sends (ASCII digits, ISO dates), straight
// into the numbers the data store keeps. Each gives nothing for any other form; the caller then
// reads the cell as a value.

// "-123": the whole number.
std::optional<std::int64_t> wholeNumber(const char *text, int length);

// "-12.340" as a count of units: `units` at `places` decimal places, the fewest that hold it
// (trailing zeros dropped); nothing past 17 significant digits.
struct Units
{
    std::int64_t units;
    int places;
};
std::optional<Units> decimal(const char *text, int length);

// "2024-05-17": its Julian day number.
std::optional<std::int64_t> julianDay(const char *text, int length);

// "08:30:15": milliseconds since midnight (fractions of a second are not read here).
std::optional<std::int64_t> millisOfDay(const char *text, int length);

} // namespace rt::plaintext
