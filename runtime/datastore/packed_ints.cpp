/*
 * Stores integers as differences from a shared base, in chunks that each have their own byte
 * width. Appends that do not fit as they are come through pushAnyWay, which first secures room and
 * then lets storeAt widen the chunk if needed. The number of values in a chunk is derived from
 * m_size, so the moment m_size changes decides what a re-pack copies. Widths grow as values
 * arrive; scale is the one operation here that can also narrow them.
 */
#include "runtime/datastore/packed_ints.h"

#include <algorithm>
#include <limits>

namespace rt {

int PackedInts::widthFor(std::int64_t delta)
{
    // The ranges are signed: 127 and -128 take one byte, 128 takes two.
    if (delta == 0)
        return 0;
    if (delta >= std::numeric_limits<std::int8_t>::min() && delta <= std::numeric_limits<std::int8_t>::max())
        return 1;
    if (delta >= std::numeric_limits<std::int16_t>::min() && delta <= std::numeric_limits<std::int16_t>::max())
        return 2;
    if (delta >= std::numeric_limits<std::int32_t>::min() && delta <= std::numeric_limits<std::int32_t>::max())
        return 4;
    return 8;
}

void PackedInts::write(Chunk &chunk, std::size_t at, std::int64_t delta)
{
    // Narrows without a check, so the chunk must already be wide enough for the difference. At
    // width 0 there is no buffer to write to.
    switch (chunk.width) {
    case 0: return;
    case 1: store<std::int8_t>(chunk, at, delta); return;
    case 2: store<std::int16_t>(chunk, at, delta); return;
    case 4: store<std::int32_t>(chunk, at, delta); return;
    default: store<std::int64_t>(chunk, at, delta); return;
    }
}

std::size_t PackedInts::countIn(std::size_t index) const
{
    // Chunks reserved beyond the last value count as empty.
    const std::size_t first = index * chunks::kChunkValues;
    return m_size <= first ? 0 : std::min(chunks::kChunkValues, m_size - first);
}

void PackedInts::setRoom(Chunk &chunk, std::size_t room, std::size_t kept)
{
    // The width must be set before this call and match the old bytes, since they are copied
    // unconverted. Places past `kept` stay uninitialized until written.
    if (chunk.width > 0) {
        auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(room * std::size_t(chunk.width));
        if (kept > 0)
            std::memcpy(bytes.get(), chunk.bytes.get(), kept * std::size_t(chunk.width));
        chunk.bytes = std::move(bytes);
    }
    chunk.room = std::uint32_t(room);
}

PackedInts::Chunk &PackedInts::chunkForNext()
{
    const std::size_t index = m_size >> chunks::kShift;
    if (index == m_chunks.size()) {
        // a new chunk starts at the width the column has reached
        Chunk chunk;
        chunk.width = m_chunks.empty() ? 0 : m_chunks.back().width;
        m_chunks.push_back(std::move(chunk));
        // The first chunk starts small to keep short columns cheap; a later one gets its full room
        // at once.
        setRoom(m_chunks.back(), index == 0 ? chunks::kFirstRoom : chunks::kChunkValues, 0);
    }
    Chunk &chunk = m_chunks[index];
    const std::size_t at = m_size & chunks::kMask;
    if (at == chunk.room)
        setRoom(chunk, chunks::grownRoom(chunk.room), at);
    return chunk;
}

template <typename Change>
void PackedInts::repack(std::size_t index, int width, Change change)
{
    Chunk &chunk = m_chunks[index];
    Chunk packed;
    packed.width = width;
    // Packs into a separate chunk because the old bytes must stay readable at their old width
    // until the last value is converted.
    setRoom(packed, chunk.room, 0);
    const std::size_t count = countIn(index);
    for (std::size_t at = 0; at < count; ++at)
        write(packed, at, change(deltaAt(chunk, at)));
    chunk = std::move(packed);
}

void PackedInts::storeAt(std::size_t i, std::int64_t value)
{
    if (!m_based) {
        // the fillers before the first value read as that value: nobody reads them
        m_based = true;
        m_base = value;
    }
    // With base 1000, the value 1100 gives 100 and fits one byte, while 1300 gives 300 and widens
    // the chunk to two. The re-pack must come before the write.
    const std::size_t index = i >> chunks::kShift;
    const std::int64_t d = delta(value);
    const int width = widthFor(d);
    if (width > m_chunks[index].width)
        repack(index, width, [](std::int64_t kept) { return kept; });
    write(m_chunks[index], i & chunks::kMask, d);
}

void PackedInts::pushAnyWay(std::int64_t value)
{
    // m_size grows last: a re-pack inside storeAt then copies just the values already written, not
    // the new, still uninitialized place.
    chunkForNext();
    storeAt(m_size, value);
    ++m_size;
}

void PackedInts::pushFiller()
{
    Chunk &chunk = chunkForNext();
    write(chunk, m_size & chunks::kMask, 0);   // reads as the base: zero difference
    ++m_size;
}

void PackedInts::set(std::size_t i, std::int64_t value)
{
    storeAt(i, value);
}

void PackedInts::scale(std::int64_t factor)
{
    // (base + d) * factor is base * factor + d * factor: each difference scales alone
    const auto scaled = [factor](std::int64_t d) { return std::int64_t(std::uint64_t(d) * std::uint64_t(factor)); };
    m_base = scaled(m_base);
    for (std::size_t index = 0; index < m_chunks.size(); ++index) {
        const Chunk &chunk = m_chunks[index];
        // Two passes, since the width must be known before packing. Differences 0 and 50 times 10
        // become 0 and 500, so one byte becomes two; a factor of 0 brings the width down to 0.
        int width = 0;
        for (std::size_t at = 0, count = countIn(index); at < count; ++at)
            width = std::max(width, widthFor(scaled(deltaAt(chunk, at))));
        repack(index, width, scaled);
    }
}

void PackedInts::reserve(std::size_t rows)
{
    // `rows` is a total, not an addition to the present size, and room already larger is left
    // alone.
    for (std::size_t index = 0; index * chunks::kChunkValues < rows; ++index) {
        const std::size_t room = std::min(chunks::kChunkValues, rows - index * chunks::kChunkValues);
        if (index == m_chunks.size()) {
            Chunk chunk;
            chunk.width = m_chunks.empty() ? 0 : m_chunks.back().width;
            m_chunks.push_back(std::move(chunk));
            setRoom(m_chunks.back(), room, 0);
        } else if (m_chunks[index].room < room) {
            setRoom(m_chunks[index], room, countIn(index));
        }
    }
}

void PackedInts::shrinkToFit()
{
    // Rounds up to whole chunks, so an empty array keeps none.
    const std::size_t needed = (m_size + chunks::kMask) >> chunks::kShift;
    m_chunks.resize(std::min(m_chunks.size(), needed));
    if (!m_chunks.empty()) {
        const std::size_t count = countIn(m_chunks.size() - 1);
        if (count < m_chunks.back().room)
            setRoom(m_chunks.back(), count, count);
    }
    m_chunks.shrink_to_fit();
}

// Forgets the base too, so the next real value sets a new one.
void PackedInts::clear()
{
    *this = PackedInts();
}

std::size_t PackedInts::memoryUsage() const
{
    // Counts reserved room, not just the places in use.
    std::size_t total = m_chunks.capacity() * sizeof(Chunk);
    for (const Chunk &chunk : m_chunks)
        total += std::size_t(chunk.room) * std::size_t(chunk.width);
    return total;
}

} // namespace rt
