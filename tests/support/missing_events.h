#pragma once

#include "runtime/window/event_dispatch.h"

namespace intl::test {

// Makes every event called by name that its target lacks a test failure: a misspelt name in a
// window's code or a test would otherwise do nothing and answer -1 unseen.
void failOnMissingEvents();

// Held where a test checks the legacy answer to a missing event on purpose.
class MissingEventsAllowed
{
public:
    MissingEventsAllowed();
    ~MissingEventsAllowed();
    MissingEventsAllowed(const MissingEventsAllowed &) = delete;
    MissingEventsAllowed &operator=(const MissingEventsAllowed &) = delete;

private:
    rt::MissingEventHandler m_previous;
};

} // namespace intl::test
