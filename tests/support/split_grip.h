#pragma once

class QAbstractScrollArea;

namespace intl::test {

// Drags the split grip beside the area's horizontal scroll bar to `x` pixels from the left of
// its viewport, as a user would. False (and a test failure) when the area shows no grip.
bool dragSplitGrip(QAbstractScrollArea &area, int x);

} // namespace intl::test
