#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QString>
#include <QStringView>

#include "runtime/datastore/chunked_array.h"

namespace rt {

// The distinct texts of one column, each kept once and numbered in the order they came: a cell
// holds the number. Characters are kept one byte each while every text of the column is Latin-1
// (Spanish names, addresses, codes), two bytes from the first text that is not. Characters and
// offsets are kept in chunks, and the table that finds a text again grows a few slots at a time,
// so a column of a million distinct texts never holds the event loop to move them.
class TextPool
{
public:
    TextPool() { m_offsets.push_back(0); }

    // The number of `text`: an equal text added before gives its number back while the pool
    // still looks them up (during a retrieve), otherwise the text is kept anew.
    std::uint32_t add(QStringView text);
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
    struct FreeEntries
    {
        void operator()(std::uint32_t *entries) const { std::free(entries); }
    };
    // Open addressing: code + 1 in a slot, 0 for a free one.
    struct Table
    {
        std::unique_ptr<std::uint32_t[], FreeEntries> entries;
        std::size_t size = 0;
    };
    static Table emptyTable(std::size_t size);

    std::size_t hashOfCode(std::uint32_t code) const;
    bool equals(std::uint32_t code, QStringView text) const;
    // The code of `text` found in `table`, or the free slot where it would go.
    bool find(const Table &table, std::size_t hash, QStringView text, std::uint32_t &code, std::size_t &freeSlot) const;
    void append(QStringView text);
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
};

} // namespace rt
