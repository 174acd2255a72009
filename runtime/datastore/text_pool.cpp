#include "runtime/datastore/text_pool.h"

#include <QLatin1StringView>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#if defined(__unix__)
#include <sys/mman.h>
#endif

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

// A table of this size or more is mapped from the system apart from the heap: its pages come
// zero without being written, each touched when a text first lands in it. calloc takes a large
// table from memory the heap already holds (freed by the retrieve before and given back) and
// zeroes it whole in the one add that outgrew the old table: 8 MB of first touches at once, the
// event loop held 15 ms while the rows of a browse arrived.
constexpr std::size_t kMappedTableBytes = std::size_t(256) << 10;
std::atomic<std::size_t> g_mappedTableBytes {0};

bool isLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// A text's hash from its characters: of Latin-1 ones as their bytes, of any other as its UTF-16
// units (from another start; no such text equals a Latin-1 one), so that a text hashes alike
// whether it comes one byte a character or two. Eight bytes at a time.
constexpr std::uint64_t kLatin1Start = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kWideStart = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDULL;

std::size_t hashOfBytes(std::uint64_t start, const unsigned char *bytes, std::size_t count)
{
    std::uint64_t h = start ^ (count * kMultiplier);
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * kMultiplier;
        h ^= h >> 32;
    };
    for (; count >= 8; bytes += 8, count -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof(word));
        mix(word);
    }
    if (count > 0) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < count; ++i)
            word |= std::uint64_t(bytes[i]) << (8 * i);
        mix(word);
    }
    h ^= h >> 29;
    h *= kMultiplier;
    return std::size_t(h ^ (h >> 32));
}

std::size_t hashOf(QLatin1StringView text)
{
    return hashOfBytes(kLatin1Start, reinterpret_cast<const unsigned char *>(text.data()), std::size_t(text.size()));
}

// A text with a character beyond Latin-1 (a Latin-1 one is hashed as such).
std::size_t hashOfWide(QStringView text)
{
    return hashOfBytes(kWideStart, reinterpret_cast<const unsigned char *>(text.utf16()),
                       std::size_t(text.size()) * sizeof(char16_t));
}

// What a long text's slot keeps: its first byte NUL and the next three the low bits of its hash
// (those a table of up to 2^24 slots places it by when it grows), then where its characters
// begin, then its length.
constexpr std::uint32_t kHashKept = (1U << 24) - 1;
constexpr std::size_t kBeginAt = 4;
constexpr std::size_t kLengthAt = 8;

std::uint32_t readWord(const unsigned char *at)
{
    std::uint32_t v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

void writeWord(unsigned char *at, std::uint32_t v)
{
    std::memcpy(at, &v, sizeof(v));
}

} // namespace

// A text looked up: its hash, and the slot's text it would have (`inSlot`: a short text, held in
// the slot itself; otherwise what a long one keeps, but where it begins).
struct TextPool::Key
{
    std::size_t hash;
    bool inSlot;
    unsigned char text[kShortText];
};

template <typename Text>
TextPool::Key TextPool::keyOf(Text text, std::size_t hash) const
{
    Key key{hash, false, {}};
    const auto count = std::size_t(text.size());
    if constexpr (std::is_same_v<Text, QLatin1StringView>) {
        if (count <= kShortText && std::memchr(text.data(), 0, count) == nullptr) {
            key.inSlot = true;
            std::memcpy(key.text, text.data(), count);
            return key;
        }
    }
    writeWord(key.text, std::uint32_t(hash & kHashKept) << 8);
    writeWord(key.text + kLengthAt, std::uint32_t(count));
    return key;
}

std::size_t TextPool::mappedTableBytes()
{
    return g_mappedTableBytes;
}

void TextPool::FreeSlots::operator()(Slot *places) const
{
#if defined(__unix__)
    if (mappedBytes > 0) {
        g_mappedTableBytes -= mappedBytes;
        ::munmap(places, mappedBytes);
        return;
    }
#endif
    std::free(places);
}

TextPool::Table TextPool::emptyTable(std::size_t size)
{
    Table table;
    const std::size_t bytes = size * sizeof(Slot);
#if defined(__unix__)
    if (bytes >= kMappedTableBytes) {
        void *pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        g_mappedTableBytes += bytes;
        table.places = std::unique_ptr<Slot[], FreeSlots>(static_cast<Slot *>(pages), FreeSlots{bytes});
        table.size = size;
        return table;
    }
#endif
    table.places.reset(static_cast<Slot *>(std::calloc(size, sizeof(Slot))));
    if (!table.places)
        throw std::bad_alloc();
    table.size = size;
    return table;
}

std::uint32_t TextPool::add(QStringView text)
{
    if (m_lookingUp && isLatin1(text)) {
        // looked up as the same text sent in Latin-1 is
        thread_local std::string narrow;
        narrow.resize(std::size_t(text.size()));
        std::transform(text.begin(), text.end(), narrow.begin(), [](QChar c) { return char(c.unicode()); });
        return add(QLatin1StringView(narrow.data(), text.size()));
    }
    return lookUpOrAdd(text, m_lookingUp ? hashOfWide(text) : 0);
}

std::uint32_t TextPool::add(QLatin1StringView text)
{
    return lookUpOrAdd(text, m_lookingUp ? hashOf(text) : 0);
}

std::uint32_t TextPool::add(QLatin1StringView text, std::size_t hash)
{
    return lookUpOrAdd(text, hash);
}

std::size_t TextPool::lookUpSoon(QLatin1StringView text) const
{
    if (!m_lookingUp)
        return 0;
    const std::size_t hash = hashOf(text);
    if (m_table.places)
        __builtin_prefetch(&m_table.places[hash & (m_table.size - 1)]);
    return hash;
}

void TextPool::fetchCharacters(std::size_t hash) const
{
    if (!m_lookingUp || !m_table.places)
        return;
    const Slot &slot = m_table.places[hash & (m_table.size - 1)];
    // a long text of the hash looked up, as the one looked up most likely is
    const std::uint32_t count = readWord(slot.text + kLengthAt);
    if (slot.code == 0 || readWord(slot.text) != std::uint32_t(hash & kHashKept) << 8 || count == 0)
        return;
    const std::uint32_t begin = readWord(slot.text + kBeginAt);
    const std::uint32_t last = begin + count - 1;
    if (m_wide) {
        __builtin_prefetch(&m_utf16[begin]);
        __builtin_prefetch(&m_utf16[last]);
    } else {
        __builtin_prefetch(&m_latin1[begin]);
        __builtin_prefetch(&m_latin1[last]);
    }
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
    if (m_outgrown.places)
        moveSlots(kSlotsMovedPerAdd);
    Key key = keyOf(text, hash);
    const auto holds = [&](const Slot &slot) {
        if (key.inSlot)
            return std::memcmp(slot.text, key.text, kShortText) == 0;
        return std::memcmp(slot.text, key.text, kBeginAt) == 0
            && readWord(slot.text + kLengthAt) == readWord(key.text + kLengthAt)
            && equals(readWord(slot.text + kBeginAt), std::uint32_t(text.size()), text);
    };
    std::uint32_t code = 0;
    std::size_t free = 0;
    std::size_t unused = 0;
    if (find(m_table, hash, holds, code, free) || (m_outgrown.places && find(m_outgrown, hash, holds, code, unused)))
        return code;
    if (!key.inSlot)
        writeWord(key.text + kBeginAt, m_offsets.back());
    append(text);
    Slot &slot = m_table.places[free];
    slot.code = size();
    std::memcpy(slot.text, key.text, kShortText);
    return size() - 1;
}

template <typename Holds>
bool TextPool::find(const Table &table, std::size_t hash, Holds holds, std::uint32_t &code,
                    std::size_t &freeSlot) const
{
    const std::size_t mask = table.size - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = table.places[at];
        if (slot.code == 0) {
            freeSlot = at;
            return false;
        }
        if (holds(slot)) {
            code = slot.code - 1;
            return true;
        }
    }
}

std::size_t TextPool::hashOfSlot(const Slot &slot, std::size_t mask) const
{
    const std::uint32_t count = readWord(slot.text + kLengthAt);
    if (slot.text[0] != 0 || count == 0) {
        const unsigned char *end = std::find(slot.text, slot.text + kShortText, 0);
        return hashOfBytes(kLatin1Start, slot.text, std::size_t(end - slot.text));
    }
    if (mask <= kHashKept)
        return readWord(slot.text) >> 8;
    // a table larger than the bits kept tell apart: the hash again from the characters
    const std::uint32_t begin = readWord(slot.text + kBeginAt);
    thread_local std::string narrow;
    narrow.clear();
    if (!m_wide) {
        m_latin1.forEachPiece(begin, count, [](const char *chars, std::size_t n) { narrow.append(chars, n); });
        return hashOf(QLatin1StringView(narrow.data(), qsizetype(narrow.size())));
    }
    thread_local std::u16string wide;
    wide.clear();
    m_utf16.forEachPiece(begin, count, [](const char16_t *chars, std::size_t n) { wide.append(chars, n); });
    const QStringView text(wide.data(), qsizetype(wide.size()));
    if (!isLatin1(text))
        return hashOfWide(text);
    narrow.assign(wide.begin(), wide.end());
    return hashOf(QLatin1StringView(narrow.data(), qsizetype(narrow.size())));
}

template <typename Text>
bool TextPool::equals(std::uint32_t begin, std::uint32_t count, Text text) const
{
    if (m_wide && ChunkedArray<char16_t>::inOneChunk(begin, count))
        return QStringView(&m_utf16[begin], qsizetype(count)) == text;
    if (!m_wide && ChunkedArray<char>::inOneChunk(begin, count)) {
        if constexpr (std::is_same_v<Text, QLatin1StringView>)
            return std::memcmp(&m_latin1[begin], text.data(), count) == 0;
        else
            return QLatin1StringView(&m_latin1[begin], qsizetype(count)) == text;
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
    if (m_outgrown.places)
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
        const Slot &moving = m_outgrown.places[m_moved];
        if (moving.code == 0)
            continue;
        std::size_t at = hashOfSlot(moving, mask) & mask;
        while (m_table.places[at].code != 0)
            at = (at + 1) & mask;
        m_table.places[at] = moving;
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

std::optional<QAnyStringView> TextPool::inPlace(std::uint32_t code) const
{
    const std::uint32_t begin = m_offsets[code];
    const std::size_t count = m_offsets[code + 1] - begin;
    if (count == 0)
        return QAnyStringView(QLatin1StringView(""));   // empty, not null
    if (m_wide) {
        if (!ChunkedArray<char16_t>::inOneChunk(begin, count))
            return std::nullopt;
        return QAnyStringView(QStringView(&m_utf16[begin], qsizetype(count)));
    }
    if (!ChunkedArray<char>::inOneChunk(begin, count))
        return std::nullopt;
    return QAnyStringView(QLatin1StringView(&m_latin1[begin], qsizetype(count)));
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
        + (m_table.size + m_outgrown.size) * sizeof(Slot);
}

} // namespace rt
