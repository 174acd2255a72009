#pragma once

#include <chrono>

namespace rt {

// How many rows the next batch of a retrieve read in the background asks for. Reading a batch
// holds the event loop, so a batch is sized to take about `slice`: the user's keys, scrolling
// and painting wait at most that long while the rest of a large answer arrives. The rate of the
// batch just read sets the size of the next; a batch may shrink at once (the machine got busy)
// but grows at most twofold, so one fast batch does not promise the next.
class BatchPacer
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        Clock::duration slice;
        int fewest; // a batch asks for at least this many rows, however slow they come
        int most; // and never more than this
        int first; // the size of a read's first batch, before any rate is known
    };
    // 6 ms leaves a 16 ms frame room for the events and the paint around a batch, and for a
    // server that answers one batch slower than the last (measured: batches paced to 8 ms took
    // up to 17).
    static constexpr Limits kInteractive {std::chrono::milliseconds(6), 50, 2000, 250};

    explicit BatchPacer(const Limits &limits = kInteractive) : m_limits(limits), m_rows(limits.first) {}

    // The rows the next batch asks for.
    int rows() const { return m_rows; }
    // How long a batch may hold the event loop.
    Clock::duration slice() const { return m_limits.slice; }
    // A batch asked for `rows` and took `elapsed` to read and hand on.
    void took(int rows, Clock::duration elapsed);
    // A new read starts: its rate is not known yet.
    void restart() { m_rows = m_limits.first; }

private:
    Limits m_limits;
    int m_rows;
};

} // namespace rt
