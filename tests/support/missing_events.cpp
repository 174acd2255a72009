/*
 * Swaps the process-wide handler for missing events: one version reports a test failure, and the
 * guard puts an empty one in place for its lifetime.
 */
#include "support/missing_events.h"

#include <gtest/gtest.h>

namespace intl::test {

void failOnMissingEvents()
{
    rt::setMissingEventHandler([](const QObject *target, const QString &name) {
        ADD_FAILURE() << "event called by name that " << target->metaObject()->className() << " ("
                      << target->objectName().toStdString() << ") does not have: " << name.toStdString();
    });
}

MissingEventsAllowed::MissingEventsAllowed() : m_previous(rt::setMissingEventHandler({}))
{
}

MissingEventsAllowed::~MissingEventsAllowed()
{
    // Putting back the saved handler lets guards nest.
    rt::setMissingEventHandler(std::move(m_previous));
}

} // namespace intl::test
