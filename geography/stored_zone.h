#pragma once

#include <optional>

#include <QString>

#include "runtime/value/value.h"

namespace rt {
class Transaction;
}

// A save that writes rows under a zone read earlier first makes sure the zone is still stored:
// another user may have deleted it while the form was open, and rows saved under it would be
// orphans (a city row of a deleted zone still wins over its country's zone in the pricing).
namespace stored_zone {

// Why the save stops: the text for the user and the server's reason, if any.
struct Refusal
{
    QString text;
    QString dbError;
};

// Locks the row of `zone` in `table` (a zone table, named by the program) until the open
// transaction ends, so that a delete by another user waits for this save, or went first and is
// seen. Nothing when the zone is there; else why the save must stop, nothing being stored.
std::optional<Refusal> lock(rt::Transaction &sqlca, const QString &table, const rt::Value &zone);

} // namespace stored_zone
