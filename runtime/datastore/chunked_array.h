#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace rt {

// The rule of the store's growing arrays: values kept in chunks of kChunkValues, found by a shift
// and a mask. Growing never moves what is stored, so rows arriving in the background never pay
// for copying a whole column (every column of a store doubling in the same batch held the event
// loop for hundreds of milliseconds), and giving back the room left over touches only the last
// chunk. The first chunk grows by doubling, so a store of a few rows takes little room.
namespace chunks {

constexpr unsigned kShift = 16;
constexpr std::size_t kChunkValues = std::size_t(1) << kShift;
constexpr std::size_t kMask = kChunkValues - 1;
constexpr std::size_t kFirstRoom = 16;

// The room of the last chunk once it holds `room` values and needs more.
inline std::size_t grownRoom(std::size_t room, std::size_t chunkValues = kChunkValues)
{
    return std::clamp(room * 2, kFirstRoom, chunkValues);
}

} // namespace chunks

// A growing array of plain values (bits, numbers, characters) kept in chunks of 2^Shift values.
template <typename T, unsigned Shift = chunks::kShift>
class ChunkedArray
{
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr std::size_t kChunkValues = std::size_t(1) << Shift;
    static constexpr std::size_t kMask = kChunkValues - 1;

public:
    ChunkedArray() = default;
    ChunkedArray(ChunkedArray &&) noexcept = default;
    ChunkedArray &operator=(ChunkedArray &&) noexcept = default;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T &operator[](std::size_t i) { return m_chunks[i >> Shift][i & kMask]; }
    const T &operator[](std::size_t i) const { return m_chunks[i >> Shift][i & kMask]; }
    const T &back() const { return (*this)[m_size - 1]; }

    void push_back(const T &value)
    {
        if (m_size == m_room)
            grow();
        (*this)[m_size++] = value;
    }
    // Appends `count` values, each converted to T.
    template <typename From>
    void append(const From *values, std::size_t count)
    {
        while (count > 0) {
            if (m_size == m_room)
                grow();
            const std::size_t n = std::min(count, roomOfChunk(m_size >> Shift) - (m_size & kMask));
            std::transform(values, values + n, &(*this)[m_size], [](From v) { return T(v); });
            m_size += n;
            values += n;
            count -= n;
        }
    }
    // Grows to `count` values, the new ones `fill`.
    void growTo(std::size_t count, const T &fill)
    {
        while (m_size < count)
            push_back(fill);
    }
    // Calls f(pointer, count) for each stretch of [begin, begin + count) that lies in one chunk.
    template <typename F>
    void forEachPiece(std::size_t begin, std::size_t count, F &&f) const
    {
        while (count > 0) {
            const std::size_t n = std::min(count, kChunkValues - (begin & kMask));
            f(&(*this)[begin], n);
            begin += n;
            count -= n;
        }
    }
    // Whether [begin, begin + count) lies in one chunk, so that it reads through one pointer.
    static bool inOneChunk(std::size_t begin, std::size_t count)
    {
        return count == 0 || (begin >> Shift) == ((begin + count - 1) >> Shift);
    }

    // Room for `count` values: the chunks a known number of rows needs, made at once.
    void reserve(std::size_t count)
    {
        while (m_room < count) {
            const std::size_t last = m_chunks.size();
            if (last > 0 && roomOfChunk(last - 1) < kChunkValues)
                resizeLast(std::min(kChunkValues, count - (last - 1) * kChunkValues));
            else
                addChunk(std::min(kChunkValues, count - last * kChunkValues));
        }
    }
    // Gives back the room beyond the values: only the last chunk is copied.
    void shrinkToFit()
    {
        const std::size_t needed = (m_size + kMask) >> Shift;
        while (m_chunks.size() > needed)
            dropLast();
        if (!m_chunks.empty()) {
            const std::size_t inLast = m_size - (m_chunks.size() - 1) * kChunkValues;
            if (inLast < roomOfChunk(m_chunks.size() - 1))
                resizeLast(inLast);
        }
        m_chunks.shrink_to_fit();
    }
    void clear() { *this = ChunkedArray(); }
    std::size_t capacity() const { return m_room; }
    std::size_t memoryUsage() const { return m_room * sizeof(T) + m_chunks.capacity() * sizeof(m_chunks[0]); }

private:
    std::size_t roomOfChunk(std::size_t chunk) const
    {
        return chunk + 1 < m_chunks.size() ? kChunkValues : m_room - chunk * kChunkValues;
    }
    void grow()
    {
        if (!m_chunks.empty() && roomOfChunk(m_chunks.size() - 1) < kChunkValues)
            resizeLast(chunks::grownRoom(roomOfChunk(m_chunks.size() - 1), kChunkValues));
        else
            addChunk(m_chunks.empty() ? chunks::kFirstRoom : kChunkValues);
    }
    void addChunk(std::size_t room)
    {
        m_chunks.push_back(std::make_unique_for_overwrite<T[]>(room));
        m_room += room;
    }
    void resizeLast(std::size_t room)
    {
        const std::size_t first = (m_chunks.size() - 1) * kChunkValues;
        const std::size_t kept = std::min(room, m_size - std::min(m_size, first));
        std::unique_ptr<T[]> resized = std::make_unique_for_overwrite<T[]>(room);
        if (kept > 0)
            std::memcpy(resized.get(), m_chunks.back().get(), kept * sizeof(T));
        m_room = first + room;
        m_chunks.back() = std::move(resized);
    }
    void dropLast()
    {
        m_room -= roomOfChunk(m_chunks.size() - 1);
        m_chunks.pop_back();
    }

    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_size = 0;
    std::size_t m_room = 0;
};

} // namespace rt
