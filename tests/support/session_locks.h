#pragma once

#include <QString>

#include <chrono>

namespace intl::test {

class ScratchDatabase;

// What another user meets after a step of the program has ended, read from the server's own
// views through a connection of the test's own.

// Waits until no session of the database sits idle inside a transaction; true once none does,
// false when one still does at the deadline. A transaction's end may reach the server a moment
// after the step that ended it, so this waits for it rather than looking once.
bool noSessionIdleInTransaction(ScratchDatabase &db, std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Whether another session takes an exclusive lock on the table at once (within a short lock
// time-out), as an index build or a change of the table would; the lock is let go at once.
// Fills `why` with the server's answer when it is refused.
bool exclusiveLockTakenAtOnce(ScratchDatabase &db, const QString &table, QString *why = nullptr);

} // namespace intl::test
