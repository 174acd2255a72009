#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include "runtime/datastore/chunked_array.h"

namespace rt {

// The texts of one column, numbered in the order they came: a cell holds the number. Equal
// texts share one number while the pool looks them up (a column of nearly all distinct texts
// does not). Characters are kept one byte each while every text of the column is Latin-1
// (Spanish names, addresses, codes), two bytes from the first text that is not. Characters and
// offsets are kept in chunks, and the table that finds a text again grows a few slots at a time,
// so a column of a million distinct texts never holds the event loop to move them.
class TextPool
{
public:
    TextPool() { m_offsets.push_back(0); }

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
    // The step between, once the table's place has come: fetching the characters of the long
    // text held there (a short one is held in the table itself).
    void fetchCharacters(std::size_t hash) const;
    std::uint32_t add(QLatin1StringView text, std::size_t hash);
    std::uint32_t size() const { return std::uint32_t(m_offsets.size() - 1); }
    QString text(std::uint32_t code) const;
    // The characters of text `code` where the pool keeps them, Latin-1 or UTF-16 as it holds the
    // column, for a reader that only looks at them (a filter's like): nothing is copied. None
    // for the rare text that lies across two chunks, which text() gives.
    std::optional<QAnyStringView> inPlace(std::uint32_t code) const;
    std::uint32_t length(std::uint32_t code) const { return m_offsets[code + 1] - m_offsets[code]; }
    // Stops looking texts up and gives back the table: after a retrieve, texts set one by one
    // are few and kept as they come.
    void stopLookingUp();
    void shrinkToFit();
    void clear();
    std::size_t memoryUsage() const;
    // The bytes of every pool's tables mapped apart from the heap (emptyTable), which a count of
    // the heap does not see.
    static std::size_t mappedTableBytes();

private:
    // A slot of the table: the code of the text found there, and what finds it without reading
    // the pool, so that a look-up waits for one place in memory, two for a long text. A short
    // text of Latin-1 characters (up to kShortText, no NUL) is held in the slot itself, padded
    // with NULs; a longer one or one beyond Latin-1 as bits of its hash (what a probe passes
    // over others by), where its characters begin, and its length. The first byte tells the two
    // apart: a short text's first character is never NUL, nor a long text's length 0.
    static constexpr std::size_t kShortText = 12;
    struct Slot
    {
        std::uint32_t code;   // code + 1; 0: a free slot
        unsigned char text[kShortText];
    };
    static_assert(sizeof(Slot) == 16);
    // A text as a look-up compares it: the slot it would fill, but for its code.
    struct Key;
    template <typename Text>
    Key keyOf(Text text, std::size_t hash) const;
    // A large table is mapped apart from the heap (emptyTable): unmapped by its size.
    struct FreeSlots
    {
        FreeSlots() noexcept : mappedBytes(0) {}
        explicit FreeSlots(std::size_t bytes) noexcept : mappedBytes(bytes) {}
        void operator()(Slot *places) const;
        std::size_t mappedBytes;   // 0: from the heap
    };
    // Open addressing, at most half full.
    struct Table
    {
        std::unique_ptr<Slot[], FreeSlots> places;
        std::size_t size = 0;
    };
    static Table emptyTable(std::size_t size);

    // The hash of the text a slot holds, as far as a table of `mask` + 1 slots needs it.
    std::size_t hashOfSlot(const Slot &slot, std::size_t mask) const;
    template <typename Text>
    std::uint32_t lookUpOrAdd(Text text, std::size_t hash);
    template <typename Text>
    bool equals(std::uint32_t begin, std::uint32_t count, Text text) const;
    // The code of the text found in `table` (`holds` tells its slot), or the free slot where it
    // would go.
    template <typename Holds>
    bool find(const Table &table, std::size_t hash, Holds holds, std::uint32_t &code, std::size_t &freeSlot) const;
    void append(QStringView text);
    void append(QLatin1StringView text);
    void widen();
    void growTable();
    void moveSlots(std::size_t count);

    ChunkedArray<char> m_latin1;          // while every text is Latin-1
    ChunkedArray<char16_t> m_utf16;       // from the first text that is not
    bool m_wide = false;
    ChunkedArray<std::uint32_t> m_offsets;   // text k is [m_offsets[k], m_offsets[k + 1])
    Table m_table;
    // The table outgrown, its texts moved to m_table a few slots at each add from m_moved on:
    // until then a text not in m_table is looked for there too.
    Table m_outgrown;
    std::size_t m_moved = 0;
    bool m_lookingUp = true;
    std::uint32_t m_lookUps = 0;
};

} // namespace rt
