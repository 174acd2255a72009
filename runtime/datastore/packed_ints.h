#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace rt {

// Whole numbers kept as their difference from the first one, each in as few bytes (0, 1, 2, 4
// or 8) as the widest difference needs: a column of codes, days or counts of units mostly takes
// one to four bytes a cell, and a column holding one value (all nulls, all zero) none. A wider
// value re-packs the array once at the new width.
class PackedInts
{
public:
    std::size_t size() const { return m_size; }
    std::int64_t operator[](std::size_t i) const
    {
        switch (m_width) {
        case 0: return m_base;
        case 1: return m_base + read<std::int8_t>(i);
        case 2: return m_base + read<std::int16_t>(i);
        case 4: return m_base + read<std::int32_t>(i);
        default: return std::int64_t(std::uint64_t(m_base) + std::uint64_t(read<std::int64_t>(i)));
        }
    }
    std::int64_t back() const { return (*this)[m_size - 1]; }

    void push_back(std::int64_t value);
    // A place for a cell nobody reads (a null one): it never widens the array.
    void pushFiller();
    void set(std::size_t i, std::int64_t value);
    // Multiplies every value; the caller knows the products fit.
    void scale(std::int64_t factor);

    // Room for `rows` values at every width the array takes from now on.
    void reserve(std::size_t rows);
    void shrinkToFit() { m_bytes.shrink_to_fit(); }
    void clear();
    std::size_t memoryUsage() const { return m_bytes.capacity(); }

private:
    template <typename T>
    T read(std::size_t i) const
    {
        T v;
        std::memcpy(&v, m_bytes.data() + i * sizeof(T), sizeof(T));
        return v;
    }
    std::int64_t delta(std::int64_t value) const { return std::int64_t(std::uint64_t(value) - std::uint64_t(m_base)); }
    static int widthFor(std::int64_t delta);
    void write(std::size_t i, std::int64_t delta);
    void repack(int width, std::int64_t base);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_reserved = 0;
    int m_width = 0;
    std::int64_t m_base = 0;
    bool m_based = false;   // false while every value is a filler
};

} // namespace rt
