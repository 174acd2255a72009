/*
 * Converts raw character ranges into Latin-1 views, numbers, day counts and times without building
 * a QString. The parsers accept one strict form each and answer nullopt for anything else, so a
 * caller can tell a refusal from a zero. They share fixedDigits, except decimal, which has to
 * track significant digits and places as it reads. Lengths are checked before fixed positions are
 * read, as the text need not end in a null character.
 */
#include "runtime/datastore/plain_text.h"

#include <cstring>

namespace rt::plaintext {

namespace {

constexpr int kMaxDigits = 17;   // what the store's counts of units hold

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `count` digits at `text`, or -1.
std::int64_t fixedDigits(const char *text, int count)
{
    // Reads without a bounds check, so the caller must guarantee `count` characters. No run of
    // digits yields a negative number, which leaves -1 free to signal failure.
    std::int64_t v = 0;
    for (int i = 0; i < count; ++i) {
        if (!isDigit(text[i]))
            return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// Where the first byte of the text that is not ASCII is, eight bytes at a time.
int asciiPrefix(const char *text, int length)
{
    // An ASCII byte has its top bit clear, so one mask tests eight bytes in any byte order. The
    // byte loop below then finds the exact position within the word that failed, or finishes a
    // tail shorter than eight.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    int i = 0;
    for (std::uint64_t word; i + 8 <= length; i += 8) {
        std::memcpy(&word, text + i, sizeof(word));
        if (word & kHighBits)
            break;
    }
    while (i < length && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

bool isAscii(const char *text, int length)
{
    return asciiPrefix(text, length) == length;
}

std::optional<QLatin1StringView> latin1(const char *text, int length, std::string &buffer)
{
    int i = asciiPrefix(text, length);
    if (i == length)
        return QLatin1StringView(text, length);
    // From here the result points into `buffer`, which must outlive it unchanged; pure ASCII
    // returned above points into `text` instead.
    buffer.assign(text, std::size_t(i));
    while (i < length) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            buffer.push_back(char(lead));
            ++i;
            continue;
        }
        // U+0080..U+00FF are the two bytes C2 or C3 and one continuation byte
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= length)
            return std::nullopt;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9, the single Latin-1 byte for é.
        buffer.push_back(char(((lead & 0x1F) << 6) | (next & 0x3F)));
        i += 2;
    }
    return QLatin1StringView(buffer.data(), qsizetype(buffer.size()));
}

std::optional<std::int64_t> wholeNumber(const char *text, int length)
{
    const bool negative = length > 0 && text[0] == '-';
    const int first = negative ? 1 : 0;
    // Eighteen digits always fit in 64 bits. Leading zeros count towards the limit, and a lone "-"
    // is refused.
    if (length <= first || length - first > 18)
        return std::nullopt;
    const std::int64_t v = fixedDigits(text + first, length - first);
    if (v < 0)
        return std::nullopt;
    return negative ? -v : v;
}

std::optional<Units> decimal(const char *text, int length)
{
    const bool negative = length > 0 && text[0] == '-';
    int i = negative ? 1 : 0;
    std::int64_t units = 0;
    int digits = 0;   // significant ones
    const auto take = [&](char c) {
        if (units != 0 || c != '0')
            ++digits;
        units = units * 10 + (c - '0');
    };
    const int start = i;
    for (; i < length && isDigit(text[i]); ++i)
        take(text[i]);
    if (i == start)
        return std::nullopt;
    int places = 0;
    if (i < length && text[i] == '.') {
        // "-12.50" is read up to the 5 and gives -125 units with 1 place; "1." and "1.0" both give
        // 1 with 0 places.
        int end = length;
        while (end > i + 1 && text[end - 1] == '0')
            --end;   // trailing zeros add no place
        for (++i; i < end; ++i) {
            if (!isDigit(text[i]))
                return std::nullopt;
            take(text[i]);
            ++places;
        }
        // The loop stopped before the dropped zeros, so the position is moved past them for the
        // full-length test below.
        i = length;
    }
    if (i != length || digits > kMaxDigits)
        return std::nullopt;
    return Units{negative ? -units : units, places};
}

std::optional<std::int64_t> julianDay(const char *text, int length)
{
    if (length != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const std::int64_t y = fixedDigits(text, 4), m = fixedDigits(text + 5, 2), d = fixedDigits(text + 8, 2);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    // the proleptic Gregorian calendar's day count, as QDate numbers days
    const std::int64_t a = (14 - m) / 12;
    // Years are counted from March, which puts the leap day at the end: January 2000 becomes month
    // 10 of year 6799, and 2000-01-01 gives 2451545.
    const std::int64_t year = y + 4800 - a;
    const std::int64_t month = m + 12 * a - 3;
    return d + (153 * month + 2) / 5 + 365 * year + year / 4 - year / 100 + year / 400 - 32045;
}

std::optional<std::int64_t> millisOfDay(const char *text, int length)
{
    if (length != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    const std::int64_t h = fixedDigits(text, 2), m = fixedDigits(text + 3, 2), s = fixedDigits(text + 6, 2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return std::nullopt;
    // "13:45:30" is 825 minutes, then 49530 seconds, then 49530000.
    return ((h * 60 + m) * 60 + s) * 1000;
}

} // namespace rt::plaintext
