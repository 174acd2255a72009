/*
 * Sizes the next batch by the rate of the last one.
 */
#include "runtime/datastore/batch_pacer.h"

#include <algorithm>

namespace rt {

void BatchPacer::took(int rows, Clock::duration elapsed)
{
    if (rows <= 0)
        return;
    // At least one tick, so the division below never meets zero.
    const double ticks = double(std::max<Clock::rep>(elapsed.count(), 1));
    const double fitting = double(rows) * double(m_limits.slice.count()) / ticks;
    // With a 6 ms slice, 250 rows in 12 ms give 125; in 1 ms they fit 1500 but get 500.
    const double next = std::min(fitting, 2.0 * double(rows));
    m_rows = int(std::clamp(next, double(m_limits.fewest), double(m_limits.most)));
}

} // namespace rt
