#include "runtime/datastore/packed_ints.h"

#include <algorithm>
#include <limits>

namespace rt {

int PackedInts::widthFor(std::int64_t delta)
{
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

void PackedInts::write(std::size_t i, std::int64_t delta)
{
    std::uint8_t *at = m_bytes.data() + i * std::size_t(m_width);
    switch (m_width) {
    case 0: return;
    case 1: { const auto v = std::int8_t(delta); std::memcpy(at, &v, 1); return; }
    case 2: { const auto v = std::int16_t(delta); std::memcpy(at, &v, 2); return; }
    case 4: { const auto v = std::int32_t(delta); std::memcpy(at, &v, 4); return; }
    default: std::memcpy(at, &delta, 8); return;
    }
}

void PackedInts::repack(int width, std::int64_t base)
{
    std::vector<std::int64_t> values(m_size);
    for (std::size_t i = 0; i < m_size; ++i)
        values[i] = (*this)[i];
    m_bytes = std::vector<std::uint8_t>();
    m_bytes.reserve(std::max(m_size, m_reserved) * std::size_t(width));
    m_bytes.resize(m_size * std::size_t(width));
    m_width = width;
    m_base = base;
    for (std::size_t i = 0; i < m_size; ++i)
        write(i, delta(values[i]));
}

void PackedInts::push_back(std::int64_t value)
{
    if (!m_based) {
        // the fillers before the first value read as that value: nobody reads them
        m_based = true;
        m_base = value;
    }
    const std::int64_t d = delta(value);
    const int width = widthFor(d);
    if (width > m_width)
        repack(width, m_base);
    m_bytes.resize(m_bytes.size() + std::size_t(m_width));
    write(m_size++, d);
}

void PackedInts::pushFiller()
{
    m_bytes.resize(m_bytes.size() + std::size_t(m_width));
    ++m_size;   // reads as the base: zero difference
}

void PackedInts::set(std::size_t i, std::int64_t value)
{
    if (!m_based) {
        m_based = true;
        m_base = value;
    }
    const std::int64_t d = delta(value);
    const int width = widthFor(d);
    if (width > m_width)
        repack(width, m_base);
    write(i, d);
}

void PackedInts::scale(std::int64_t factor)
{
    std::vector<std::int64_t> values(m_size);
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = 0; i < m_size; ++i) {
        values[i] = (*this)[i] * factor;
        lowest = std::min(lowest, values[i]);
        highest = std::max(highest, values[i]);
    }
    const std::int64_t base = m_base * factor;
    m_base = base;
    const int width = m_size == 0 ? 0 : std::max(widthFor(delta(lowest)), widthFor(delta(highest)));
    m_bytes = std::vector<std::uint8_t>();
    m_bytes.reserve(std::max(m_size, m_reserved) * std::size_t(width));
    m_bytes.resize(m_size * std::size_t(width));
    m_width = width;
    for (std::size_t i = 0; i < m_size; ++i)
        write(i, delta(values[i]));
}

void PackedInts::reserve(std::size_t rows)
{
    m_reserved = rows;
    m_bytes.reserve(rows * std::size_t(m_width));
}

void PackedInts::clear()
{
    *this = PackedInts();
}

} // namespace rt
