#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/datastore/chunked_array.h"

namespace rt {

// Whole numbers kept as their difference from the first one, each in as few bytes (0, 1, 2, 4
// or 8) as the widest difference of its chunk needs: a column of codes, days or counts of units
// mostly takes one to four bytes a cell, and a column holding one value (all nulls, all zero)
// none. Values are kept in chunks (chunked_array.h), each with its own width: a wider value
// re-packs only its own chunk, and growing never moves the chunks already filled.
class PackedInts
{
public:
    std::size_t size() const { return m_size; }
    std::int64_t operator[](std::size_t i) const
    {
        return std::int64_t(std::uint64_t(m_base) + std::uint64_t(deltaAt(m_chunks[i >> chunks::kShift], i & chunks::kMask)));
    }
    std::int64_t back() const { return (*this)[m_size - 1]; }

    void push_back(std::int64_t value)
    {
        // as nearly every value goes: into room the chunk has, at the width it has
        const std::size_t index = m_size >> chunks::kShift;
        const std::size_t at = m_size & chunks::kMask;
        if (m_based && index < m_chunks.size() && at < m_chunks[index].room
            && storeIfItFits(m_chunks[index], at, delta(value))) {
            ++m_size;
            return;
        }
        pushAnyWay(value);
    }
    // A place for a cell nobody reads (a null one): it never widens the array.
    void pushFiller();
    void set(std::size_t i, std::int64_t value);
    // Multiplies every value; the caller knows the products fit.
    void scale(std::int64_t factor);

    // Room for `rows` values at every width the array takes from now on.
    void reserve(std::size_t rows);
    // Gives back the room beyond the values: only the last chunk is copied.
    void shrinkToFit();
    void clear();
    std::size_t memoryUsage() const;

private:
    struct Chunk
    {
        std::unique_ptr<std::uint8_t[]> bytes;   // room * width
        std::uint32_t room = 0;                  // values the chunk has room for, at any width
        int width = 0;
    };

    template <typename T>
    static T read(const Chunk &chunk, std::size_t at)
    {
        T v;
        std::memcpy(&v, chunk.bytes.get() + at * sizeof(T), sizeof(T));
        return v;
    }
    static std::int64_t deltaAt(const Chunk &chunk, std::size_t at)
    {
        switch (chunk.width) {
        case 0: return 0;
        case 1: return read<std::int8_t>(chunk, at);
        case 2: return read<std::int16_t>(chunk, at);
        case 4: return read<std::int32_t>(chunk, at);
        default: return read<std::int64_t>(chunk, at);
        }
    }
    std::int64_t delta(std::int64_t value) const { return std::int64_t(std::uint64_t(value) - std::uint64_t(m_base)); }
    static int widthFor(std::int64_t delta);
    static void write(Chunk &chunk, std::size_t at, std::int64_t delta);
    template <typename T>
    static void store(Chunk &chunk, std::size_t at, std::int64_t delta)
    {
        const auto v = T(delta);
        std::memcpy(chunk.bytes.get() + at * sizeof(T), &v, sizeof(T));
    }
    // Writes `delta` when the chunk's width holds it; false, nothing written, when it does not.
    // Its own switch tests and writes at once: the append of nearly every value a retrieve makes.
    static bool storeIfItFits(Chunk &chunk, std::size_t at, std::int64_t delta)
    {
        switch (chunk.width) {
        case 0: return delta == 0;
        case 1:
            if (delta != std::int8_t(delta))
                return false;
            store<std::int8_t>(chunk, at, delta);
            return true;
        case 2:
            if (delta != std::int16_t(delta))
                return false;
            store<std::int16_t>(chunk, at, delta);
            return true;
        case 4:
            if (delta != std::int32_t(delta))
                return false;
            store<std::int32_t>(chunk, at, delta);
            return true;
        default:
            store<std::int64_t>(chunk, at, delta);
            return true;
        }
    }
    // push_back's way for a value that needs a new chunk, more room or a wider one.
    void pushAnyWay(std::int64_t value);
    // Values held by chunk `index`.
    std::size_t countIn(std::size_t index) const;
    // The chunk the next value goes to, with room for it.
    Chunk &chunkForNext();
    void setRoom(Chunk &chunk, std::size_t room, std::size_t kept);
    // Rewrites the chunk's values at `width`, each first passed through `change`.
    template <typename Change>
    void repack(std::size_t index, int width, Change change);
    void storeAt(std::size_t i, std::int64_t value);

    std::vector<Chunk> m_chunks;
    std::size_t m_size = 0;
    std::int64_t m_base = 0;
    bool m_based = false;   // false while every value is a filler
};

} // namespace rt
