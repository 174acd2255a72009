#pragma once
// The reference of the sort measures: std::stable_sort over keys extracted before its clock
// starts, of the same kind the store compares (whole numbers, collation keys made once per text),
// as an engineer sorts rows without the store.
#include "bench/support/paired_ratio.h"
#include "runtime/value/text_order.h"

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

// A sort key as the reference extracts it: null first, then the value.
template <typename Key>
struct Extracted
{
    bool null;
    Key key;
    std::uint32_t row;
};

template <typename Key>
using Keys = std::vector<Extracted<Key>>;

// A stable sort of a copy of keys extracted beforehand: milliseconds of the thread's CPU, as the
// store's sorts are timed.
template <typename Key, typename Less>
double timeStableSort(const Keys<Key> &extracted, bool descending, Less less)
{
    Keys<Key> keys = extracted;
    return timeMs(Clock::ThreadCpu, [&] {
        std::stable_sort(keys.begin(), keys.end(), [&](const Extracted<Key> &a, const Extracted<Key> &b) {
            if (a.null || b.null)
                return descending ? (!a.null && b.null) : (a.null && !b.null);
            return descending ? less(b.key, a.key) : less(a.key, b.key);
        });
        benchmark::DoNotOptimize(keys);
        return true;
    });
}

// A text as the reference compares it: its collation key, made once, then its own characters
// for texts the collation holds equal.
using TextKey = std::pair<QCollatorSortKey, QStringView>;

inline bool textLess(const TextKey &a, const TextKey &b)
{
    const int order = a.first.compare(b.first);
    return order != 0 ? order < 0 : a.second.compare(b.second, Qt::CaseSensitive) < 0;
}

// The texts whose keys a reference compares, held as long as the keys look at them.
class HeldTexts
{
public:
    void reserve(std::size_t count) { m_texts.reserve(count); }
    TextKey keyOf(const QString &text)
    {
        m_texts.push_back(text);
        return {rt::textSortKey(text), QStringView(m_texts.back())};
    }

private:
    std::vector<QString> m_texts;   // a view looks at a text's characters, which stay put as the vector grows
};

} // namespace bench
