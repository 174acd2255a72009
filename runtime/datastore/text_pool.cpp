#include "runtime/datastore/text_pool.h"

#include <QLatin1StringView>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace rt {

namespace {

// After this many texts a column of nearly all distinct ones (waybill numbers, invoices) stops
// looking them up: each look-up would cost a few cache misses in a table as large as the
// column, and keeping each text once would save little room.
constexpr std::uint32_t kLookUpsJudged = 1U << 16;

bool isLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// Four characters of a text as one word, two bytes each, whether they are kept in one byte or
// two: the same text gives the same words either way.
std::uint64_t fourChars(const char16_t *chars)
{
    std::uint64_t word;
    std::memcpy(&word, chars, sizeof(word));
    return word;
}

std::uint64_t fourChars(const char *chars)
{
    std::uint32_t bytes;
    std::memcpy(&bytes, chars, sizeof(bytes));
    std::uint64_t word = bytes;
    word = (word | (word << 16)) & 0x0000FFFF0000FFFFULL;
    return (word | (word << 8)) & 0x00FF00FF00FF00FFULL;
}

template <typename Char>
std::uint64_t lastChars(const Char *chars, std::size_t count)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= std::uint64_t(static_cast<std::make_unsigned_t<Char>>(chars[i])) << (16 * i);
    return word;
}

// The same number for a text whether its characters are kept in one byte or two: a word of four
// characters at a time mixed in, so that a long text costs a multiplication every four of them.
template <typename Char>
std::size_t hashOf(const Char *chars, std::size_t count)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = count * kMultiplier;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        h = std::rotl((h ^ fourChars(chars + i)) * kMultiplier, 29);
    h = (h ^ lastChars(chars + i, count - i)) * kMultiplier;
    // the table takes the low bits: every character reaches them
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    return std::size_t(h ^ (h >> 32));
}

std::size_t hashOf(QStringView text)
{
    return hashOf(text.utf16(), std::size_t(text.size()));
}

std::size_t hashOf(QLatin1StringView text)
{
    return hashOf(text.data(), std::size_t(text.size()));
}

} // namespace

std::uint32_t TextPool::add(QStringView text)
{
    return lookUpOrAdd(text, m_lookingUp ? hashOf(text) : 0);
}

std::uint32_t TextPool::add(QLatin1StringView text)
{
    return lookUpOrAdd(text, m_lookingUp ? hashOf(text) : 0);
}

std::size_t TextPool::lookUpSoon(QLatin1StringView text) const
{
    if (!m_lookingUp)
        return 0;
    const std::size_t hash = hashOf(text);
    if (!m_table.empty())
        __builtin_prefetch(m_table.data() + (hash & (m_table.size() - 1)));
    return hash;
}

void TextPool::fetchBounds(std::size_t hash) const
{
    if (!m_lookingUp || m_table.empty())
        return;
    if (const std::uint32_t entry = m_table[hash & (m_table.size() - 1)])
        __builtin_prefetch(m_offsets.data() + entry - 1);
}

void TextPool::fetchCharacters(std::size_t hash) const
{
    if (!m_lookingUp || m_table.empty() || m_wide)
        return;
    if (const std::uint32_t entry = m_table[hash & (m_table.size() - 1)])
        __builtin_prefetch(m_latin1.data() + m_offsets[entry - 1]);
}

std::uint32_t TextPool::add(QLatin1StringView text, std::size_t hash)
{
    return lookUpOrAdd(text, hash);
}

template <typename Text>
std::uint32_t TextPool::lookUpOrAdd(Text text, std::size_t hash)
{
    if (m_lookingUp && ++m_lookUps == kLookUpsJudged && size() > kLookUpsJudged / 16 * 15)
        stopLookingUp();
    if (!m_lookingUp) {
        append(text);
        return size() - 1;
    }
    // the table stays at most half full
    if ((std::size_t(size()) + 1) * 2 > m_table.size())
        growTable();
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_table[slot];
        if (entry == 0) {
            append(text);
            m_table[slot] = size();
            return size() - 1;
        }
        if (equals(entry - 1, text))
            return entry - 1;
    }
}

template <typename Text>
bool TextPool::equals(std::uint32_t code, Text text) const
{
    const std::uint32_t begin = m_offsets[code];
    const std::uint32_t count = m_offsets[code + 1] - begin;
    if (count != std::uint32_t(text.size()))
        return false;
    if (m_wide)
        return QStringView(m_utf16.data() + begin, qsizetype(count)) == text;
    if constexpr (std::is_same_v<Text, QLatin1StringView>)
        return count == 0 || std::memcmp(m_latin1.data() + begin, text.data(), count) == 0;
    else
        return QLatin1StringView(m_latin1.data() + begin, qsizetype(count)) == text;
}

void TextPool::append(QStringView text)
{
    if (!m_wide && !isLatin1(text))
        widen();
    if (m_wide) {
        const char16_t *data = text.utf16();
        m_utf16.insert(m_utf16.end(), data, data + text.size());
        m_offsets.push_back(std::uint32_t(m_utf16.size()));
        return;
    }
    for (const QChar c : text)
        m_latin1.push_back(char(c.unicode()));
    m_offsets.push_back(std::uint32_t(m_latin1.size()));
}

void TextPool::append(QLatin1StringView text)
{
    if (m_wide) {
        for (const char c : text)
            m_utf16.push_back(char16_t(static_cast<unsigned char>(c)));
        m_offsets.push_back(std::uint32_t(m_utf16.size()));
        return;
    }
    m_latin1.insert(m_latin1.end(), text.begin(), text.end());
    m_offsets.push_back(std::uint32_t(m_latin1.size()));
}

void TextPool::widen()
{
    m_utf16.reserve(m_latin1.size() * 2 + 64);
    for (const char c : m_latin1)
        m_utf16.push_back(char16_t(static_cast<unsigned char>(c)));
    m_latin1 = std::vector<char>();
    m_wide = true;
}

void TextPool::growTable()
{
    std::vector<std::uint32_t> table(std::max<std::size_t>(64, m_table.size() * 2), 0);
    const std::size_t mask = table.size() - 1;
    for (std::uint32_t code = 0; code < size(); ++code) {
        const std::uint32_t begin = m_offsets[code];
        const std::size_t count = m_offsets[code + 1] - begin;
        std::size_t slot = (m_wide ? hashOf(m_utf16.data() + begin, count) : hashOf(m_latin1.data() + begin, count)) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = code + 1;
    }
    m_table = std::move(table);
}

QString TextPool::text(std::uint32_t code) const
{
    const std::uint32_t begin = m_offsets[code];
    const qsizetype count = qsizetype(m_offsets[code + 1] - begin);
    if (m_wide)
        return QString(reinterpret_cast<const QChar *>(m_utf16.data() + begin), count);
    return QString::fromLatin1(m_latin1.data() + begin, count);
}

void TextPool::stopLookingUp()
{
    m_lookingUp = false;
    m_table = std::vector<std::uint32_t>();
}

void TextPool::shrinkToFit()
{
    m_latin1.shrink_to_fit();
    m_utf16.shrink_to_fit();
    m_offsets.shrink_to_fit();
}

void TextPool::clear()
{
    *this = TextPool();
}

std::size_t TextPool::memoryUsage() const
{
    return m_latin1.capacity() + m_utf16.capacity() * sizeof(char16_t) + m_offsets.capacity() * sizeof(std::uint32_t)
        + m_table.capacity() * sizeof(std::uint32_t);
}

} // namespace rt
