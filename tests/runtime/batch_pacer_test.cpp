/*
 * Checks how the pacer turns the size and duration of one batch into the size of the next, and
 * that a restart forgets what it learned. Each case feeds took() and then reads rows().
 */
#include "runtime/datastore/batch_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Limits = rt::BatchPacer::Limits;

// In order: the time slice, the fewest rows, the most rows and the first size.
constexpr Limits kLimits {milliseconds(8), 50, 2000, 250};

TEST(BatchPacer, SizesTheNextBatchToTheSliceFromTheLastBatchsRate)
{
    // The next size is rows × slice / time, so 1000 × 8 / 80 = 100. Growth stops at double, then
    // the limits apply: 1500 would double to 3000 but gives 2000.
    const struct
    {
        const char *what;
        int rows;
        rt::BatchPacer::Clock::duration took;
        int next;
    } cases[] = {
        {"on the slice: the same again", 400, milliseconds(8), 400},
        {"twice the slice: half", 400, milliseconds(16), 200},
        {"a busy machine: a tenth", 1000, milliseconds(80), 100},
        {"fast: at most twice", 400, milliseconds(1), 800},
        {"no measurable time: at most twice", 300, microseconds(0), 600},
        {"very slow: never fewer than the fewest", 400, milliseconds(500), 50},
        {"very fast: never more than the most", 1500, microseconds(100), 2000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rt::BatchPacer pacer(kLimits);
        pacer.took(c.rows, c.took);
        EXPECT_EQ(pacer.rows(), c.next);
    }
}

TEST(BatchPacer, StartsEachReadFromTheFirstSize)
{
    rt::BatchPacer pacer(kLimits);
    EXPECT_EQ(pacer.rows(), 250);
    // The rate alone would give 250 × 8 / 50 = 40, which the lower limit raises to 50.
    pacer.took(250, milliseconds(50));
    ASSERT_EQ(pacer.rows(), 50);
    pacer.took(0, milliseconds(50)); // a batch that asked for nothing tells no rate
    EXPECT_EQ(pacer.rows(), 50);
    pacer.restart();
    EXPECT_EQ(pacer.rows(), 250);
}

} // namespace
