#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QLatin1StringView>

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

// A UTF-8 text whose characters are all Latin-1 (any text in Spanish) as those characters: the
// text itself when it is ASCII, else its characters written into `buffer`. Nothing for a text
// with any other character (or not well formed): the caller decodes it.
std::optional<QLatin1StringView> latin1(const char *text, int length, std::string &buffer);
bool isAscii(const char *text, int length);

} // namespace rt::plaintext
