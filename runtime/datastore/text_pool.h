#pragma once

#include <cstdint>
#include <vector>

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace rt {

// The texts of one column, numbered in the order they came: a cell holds the number. Equal
// texts share one number while the pool looks them up (a column of nearly all distinct texts
// does not). Characters are kept one byte each while every text of the column is Latin-1
// (Spanish names, addresses, codes), two bytes from the first text that is not.
class TextPool
{
public:
    TextPool() = default;

    // The number of `text`: an equal text added before gives its number back while the pool
    // still looks them up (during a retrieve, unless nearly every text came once), otherwise
    // the text is kept anew.
    std::uint32_t add(QStringView text);
    // The same for a text given in Latin-1 (as most a server sends are): neither widened nor
    // copied to be looked up.
    std::uint32_t add(QLatin1StringView text);
    // A look-up in two steps, so that the look-ups of a row's texts wait for memory together
    // rather than one after the other: lookUpSoon() gives the text's hash and asks the processor
    // to fetch its place in the table; add() with that hash then finds the text there.
    std::size_t lookUpSoon(QLatin1StringView text) const;
    // The next steps, once the table's place has come: fetching the bounds of the text held
    // there, then its characters.
    void fetchBounds(std::size_t hash) const;
    void fetchCharacters(std::size_t hash) const;
    std::uint32_t add(QLatin1StringView text, std::size_t hash);
    std::uint32_t size() const { return std::uint32_t(m_offsets.size() - 1); }
    QString text(std::uint32_t code) const;
    std::uint32_t length(std::uint32_t code) const { return m_offsets[code + 1] - m_offsets[code]; }
    // Stops looking texts up and gives back the table: after a retrieve, texts set one by one
    // are few and kept as they come.
    void stopLookingUp();
    void shrinkToFit();
    void clear();
    std::size_t memoryUsage() const;

private:
    template <typename Text>
    std::uint32_t lookUpOrAdd(Text text, std::size_t hash);
    template <typename Text>
    bool equals(std::uint32_t code, Text text) const;
    void append(QStringView text);
    void append(QLatin1StringView text);
    void widen();
    void growTable();

    std::vector<char> m_latin1;           // while every text is Latin-1
    std::vector<char16_t> m_utf16;        // from the first text that is not
    bool m_wide = false;
    std::vector<std::uint32_t> m_offsets{0};   // text k is [m_offsets[k], m_offsets[k + 1])
    std::vector<std::uint32_t> m_table;   // open addressing: code + 1, 0 for a free slot
    bool m_lookingUp = true;
    std::uint32_t m_lookUps = 0;
};

} // namespace rt
