#pragma once

#include <QString>

#include <optional>

#include "runtime/sql/hostvariables.h"
#include "runtime/value/value.h"

namespace rt {
class Transaction;
}

// What a user's type code (the global usuario_tipo, compared exactly) allows in the customer
// browse: adding customers, and deleting them (which also unlocks "Tarifas Urbano").
struct CustomerRights
{
    bool add = false;
    bool remove = false;
};
CustomerRights customerRights(const QString &usuario_tipo);

// The billing type a customer type gives: 'K' for corporate customers ("C"), 'C' for all others.
QString billingTypeFor(const rt::Value &tipo);

// Numbers stay within 1..713000 when the highest stored one is read; a number outside is never
// produced by the numbering (beyond the one just above the range) nor looked at by it.
constexpr long long kHighestNumbered = 713000;

// The next number after the highest that `sql` reads (one value, null when there is none): the
// highest plus 1, or 1 when nothing is stored. None when the read fails, so a failed read can
// never hand out number 1 again.
std::optional<long long> nextNumber(rt::Transaction &transaction, const QString &sql, const rt::Binds &binds = {});

// Whether `sql` (a select of one row of one value) finds anything; a failed read counts as
// finding nothing, as the duplicate warnings have always done.
bool anyFound(rt::Transaction &transaction, const QString &sql, const rt::Binds &binds);
