#include "runtime/datastore/text_pool.h"

#include <QLatin1StringView>

#include <algorithm>
#include <type_traits>

namespace rt {

namespace {

bool isLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The same number for a text whether its characters are kept in one byte or two.
template <typename Char>
std::size_t hashOf(const Char *chars, std::size_t count)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < count; ++i) {
        h ^= std::uint64_t(static_cast<std::make_unsigned_t<Char>>(chars[i]));
        h *= 1099511628211ULL;
    }
    return std::size_t(h ^ (h >> 29));
}

} // namespace

std::uint32_t TextPool::add(QStringView text)
{
    if (!m_lookingUp) {
        append(text);
        return size() - 1;
    }
    // the table stays at most half full
    if ((std::size_t(size()) + 1) * 2 > m_table.size())
        growTable();
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t slot = hashOf(text.utf16(), std::size_t(text.size())) & mask;; slot = (slot + 1) & mask) {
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

bool TextPool::equals(std::uint32_t code, QStringView text) const
{
    const std::uint32_t begin = m_offsets[code];
    const std::uint32_t count = m_offsets[code + 1] - begin;
    if (count != std::uint32_t(text.size()))
        return false;
    if (m_wide)
        return QStringView(m_utf16.data() + begin, qsizetype(count)) == text;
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
