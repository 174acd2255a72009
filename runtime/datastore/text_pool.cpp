#include "runtime/datastore/text_pool.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace rt {

namespace {

// Slots of the outgrown table moved at each add: the outgrown table is emptied before the new
// one, twice its size, fills to half (between them come as many adds as the outgrown has entries
// over two, four times what the moving needs).
constexpr std::size_t kSlotsMovedPerAdd = 8;

// After this many texts a column of nearly all distinct ones (waybill numbers, invoices) stops
// looking them up: each look-up would cost a few cache misses in a table as large as the
// column, and keeping each text once would save little room.
constexpr std::uint32_t kLookUpsJudged = 1U << 16;

bool isLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

constexpr std::uint64_t kHashStart = 14695981039346656037ULL;

// The same number for a text whether its characters are kept in one byte or two, and whether
// they are read in one stretch or several.
template <typename Char>
std::uint64_t hashOn(std::uint64_t h, const Char *chars, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        h ^= std::uint64_t(static_cast<std::make_unsigned_t<Char>>(chars[i]));
        h *= 1099511628211ULL;
    }
    return h;
}

std::size_t finished(std::uint64_t h)
{
    return std::size_t(h ^ (h >> 29));
}

std::size_t hashOf(QStringView text)
{
    return finished(hashOn(kHashStart, text.utf16(), std::size_t(text.size())));
}

std::size_t hashOf(QLatin1StringView text)
{
    return finished(hashOn(kHashStart, text.data(), std::size_t(text.size())));
}

} // namespace

TextPool::Table TextPool::emptyTable(std::size_t size)
{
    // calloc: a large table comes as fresh pages already zero, not written whole at once
    Table table;
    table.entries.reset(static_cast<std::uint32_t *>(std::calloc(size, sizeof(std::uint32_t))));
    if (!table.entries)
        throw std::bad_alloc();
    table.size = size;
    return table;
}

std::uint32_t TextPool::add(QStringView text)
{
    return lookUpOrAdd(text, m_lookingUp ? hashOf(text) : 0);
}

std::uint32_t TextPool::add(QLatin1StringView text)
{
    return lookUpOrAdd(text, m_lookingUp ? hashOf(text) : 0);
}

std::uint32_t TextPool::add(QLatin1StringView text, std::size_t hash)
{
    return lookUpOrAdd(text, hash);
}

std::uint32_t TextPool::firstEntry(std::size_t hash) const
{
    if (!m_lookingUp || !m_table.entries)
        return 0;
    return m_table.entries[hash & (m_table.size - 1)];
}

std::size_t TextPool::lookUpSoon(QLatin1StringView text) const
{
    if (!m_lookingUp)
        return 0;
    const std::size_t hash = hashOf(text);
    if (m_table.entries)
        __builtin_prefetch(m_table.entries.get() + (hash & (m_table.size - 1)));
    return hash;
}

void TextPool::fetchBounds(std::size_t hash) const
{
    if (const std::uint32_t entry = firstEntry(hash))
        __builtin_prefetch(&m_offsets[entry - 1]);
}

void TextPool::fetchCharacters(std::size_t hash) const
{
    const std::uint32_t entry = firstEntry(hash);
    if (entry == 0 || m_wide)
        return;
    if (const std::uint32_t begin = m_offsets[entry - 1]; begin < m_latin1.size())
        __builtin_prefetch(&m_latin1[begin]);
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
    if ((std::size_t(size()) + 1) * 2 > m_table.size)
        growTable();
    if (m_outgrown.entries)
        moveSlots(kSlotsMovedPerAdd);
    std::uint32_t code = 0;
    std::size_t slot = 0;
    std::size_t unused = 0;
    if (find(m_table, hash, text, code, slot) || (m_outgrown.entries && find(m_outgrown, hash, text, code, unused)))
        return code;
    append(text);
    m_table.entries[slot] = size();
    return size() - 1;
}

template <typename Text>
bool TextPool::find(const Table &table, std::size_t hash, Text text, std::uint32_t &code,
                    std::size_t &freeSlot) const
{
    const std::size_t mask = table.size - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = table.entries[slot];
        if (entry == 0) {
            freeSlot = slot;
            return false;
        }
        if (equals(entry - 1, text)) {
            code = entry - 1;
            return true;
        }
    }
}

std::size_t TextPool::hashOfCode(std::uint32_t code) const
{
    const std::uint32_t begin = m_offsets[code];
    const std::size_t count = m_offsets[code + 1] - begin;
    std::uint64_t h = kHashStart;
    if (m_wide)
        m_utf16.forEachPiece(begin, count, [&h](const char16_t *chars, std::size_t n) { h = hashOn(h, chars, n); });
    else
        m_latin1.forEachPiece(begin, count, [&h](const char *chars, std::size_t n) { h = hashOn(h, chars, n); });
    return finished(h);
}

template <typename Text>
bool TextPool::equals(std::uint32_t code, Text text) const
{
    const std::uint32_t begin = m_offsets[code];
    const std::uint32_t count = m_offsets[code + 1] - begin;
    if (count != std::uint32_t(text.size()))
        return false;
    if (m_wide && ChunkedArray<char16_t>::inOneChunk(begin, count))
        return QStringView(&m_utf16[begin], qsizetype(count)) == text;
    if (!m_wide && ChunkedArray<char>::inOneChunk(begin, count)) {
        if constexpr (std::is_same_v<Text, QLatin1StringView>)
            return count == 0 || std::memcmp(&m_latin1[begin], text.data(), count) == 0;
        else
            return count == 0 || QLatin1StringView(&m_latin1[begin], qsizetype(count)) == text;
    }
    // a text across the end of a chunk, compared a stretch at a time
    bool equal = true;
    qsizetype at = 0;
    const auto compare = [&](auto stored, std::size_t n) {
        equal = equal && stored == text.mid(at, qsizetype(n));
        at += qsizetype(n);
    };
    if (m_wide) {
        m_utf16.forEachPiece(begin, count, [&](const char16_t *chars, std::size_t n) {
            compare(QStringView(chars, qsizetype(n)), n);
        });
    } else {
        m_latin1.forEachPiece(begin, count, [&](const char *chars, std::size_t n) {
            compare(QLatin1StringView(chars, qsizetype(n)), n);
        });
    }
    return equal;
}

void TextPool::append(QStringView text)
{
    if (!m_wide && !isLatin1(text))
        widen();
    if (m_wide) {
        m_utf16.append(text.utf16(), std::size_t(text.size()));
        m_offsets.push_back(std::uint32_t(m_utf16.size()));
        return;
    }
    m_latin1.append(text.utf16(), std::size_t(text.size()));
    m_offsets.push_back(std::uint32_t(m_latin1.size()));
}

void TextPool::append(QLatin1StringView text)
{
    const auto *chars = reinterpret_cast<const unsigned char *>(text.data());
    if (m_wide) {
        m_utf16.append(chars, std::size_t(text.size()));
        m_offsets.push_back(std::uint32_t(m_utf16.size()));
        return;
    }
    m_latin1.append(chars, std::size_t(text.size()));
    m_offsets.push_back(std::uint32_t(m_latin1.size()));
}

void TextPool::widen()
{
    m_latin1.forEachPiece(0, m_latin1.size(), [this](const char *chars, std::size_t n) {
        m_utf16.append(reinterpret_cast<const unsigned char *>(chars), n);
    });
    m_latin1.clear();
    m_wide = true;
}

void TextPool::growTable()
{
    if (m_outgrown.entries)
        moveSlots(m_outgrown.size);
    m_outgrown = std::move(m_table);
    m_moved = 0;
    m_table = emptyTable(std::max<std::size_t>(64, m_outgrown.size * 2));
    if (m_outgrown.size == 0)
        m_outgrown = Table();
}

void TextPool::moveSlots(std::size_t count)
{
    const std::size_t mask = m_table.size - 1;
    for (const std::size_t end = std::min(m_outgrown.size, m_moved + count); m_moved < end; ++m_moved) {
        const std::uint32_t entry = m_outgrown.entries[m_moved];
        if (entry == 0)
            continue;
        std::size_t slot = hashOfCode(entry - 1) & mask;
        while (m_table.entries[slot] != 0)
            slot = (slot + 1) & mask;
        m_table.entries[slot] = entry;
    }
    if (m_moved == m_outgrown.size)
        m_outgrown = Table();
}

QString TextPool::text(std::uint32_t code) const
{
    const std::uint32_t begin = m_offsets[code];
    const std::size_t count = m_offsets[code + 1] - begin;
    if (count == 0)
        return QString(QLatin1StringView(""));
    if (m_wide) {
        if (ChunkedArray<char16_t>::inOneChunk(begin, count))
            return QString(reinterpret_cast<const QChar *>(&m_utf16[begin]), qsizetype(count));
        QString out;
        out.reserve(qsizetype(count));
        m_utf16.forEachPiece(begin, count, [&out](const char16_t *chars, std::size_t n) {
            out.append(reinterpret_cast<const QChar *>(chars), qsizetype(n));
        });
        return out;
    }
    if (ChunkedArray<char>::inOneChunk(begin, count))
        return QString::fromLatin1(&m_latin1[begin], qsizetype(count));
    QString out;
    out.reserve(qsizetype(count));
    m_latin1.forEachPiece(begin, count, [&out](const char *chars, std::size_t n) {
        out.append(QLatin1StringView(chars, qsizetype(n)));
    });
    return out;
}

void TextPool::stopLookingUp()
{
    m_lookingUp = false;
    m_table = Table();
    m_outgrown = Table();
}

void TextPool::shrinkToFit()
{
    m_latin1.shrinkToFit();
    m_utf16.shrinkToFit();
    m_offsets.shrinkToFit();
}

void TextPool::clear()
{
    *this = TextPool();
}

std::size_t TextPool::memoryUsage() const
{
    return m_latin1.memoryUsage() + m_utf16.memoryUsage() + m_offsets.memoryUsage()
        + (m_table.size + m_outgrown.size) * sizeof(std::uint32_t);
}

} // namespace rt
