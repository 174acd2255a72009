#pragma once

#include "runtime/value/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

namespace rt {

// The value of one host variable: `:codigo` in a statement takes {"codigo", value}.
// Names are matched without regard to letter case; a leading ':' is allowed.
struct Bind
{
    QString name;
    Value value;
};
using Binds = QList<Bind>;

// A statement written with `:name` host variables, split at them. Quoted texts, quoted
// identifiers, comments, dollar-quoted bodies and `::` casts are left alone, so a colon inside
// them is never taken for a host variable. One name may appear several times.
class HostSql
{
public:
    explicit HostSql(const QString &sql);

    // The names in order of appearance, repeats included.
    const QStringList &names() const { return m_names; }
    // The statement with the n-th host variable (counted from 1) replaced by marker(n).
    QString render(const std::function<QString(int)> &marker) const;
    // The values for names(), in order; or the first name that has no bind.
    std::variant<QList<Value>, QString> values(const Binds &binds) const;
    // True when the statement counts rows (a query or a data change): finding or touching
    // none of them is "no row" (sqlcode 100) for the system's scripts.
    bool countsRows() const;
    // The statement's first keyword, in lower case ("select", "update", "call", ...).
    QString firstKeyword() const;
    // True when the statement's own words take a lock: LOCK, a locking clause (FOR UPDATE,
    // FOR NO KEY UPDATE, FOR SHARE, FOR KEY SHARE) or an advisory-lock function (pg_advisory_*,
    // pg_try_advisory_*). Quoted texts, comments and dollar-quoted bodies are not read: a lock
    // taken inside a function the statement calls is not seen.
    bool takesLocks() const { return m_takesLocks; }

private:
    QStringList m_segments; // text around the host variables: one more than m_names
    QStringList m_names;
    bool m_takesLocks = false;
};

} // namespace rt
