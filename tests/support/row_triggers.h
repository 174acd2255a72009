#pragma once

#include <QString>
#include <QStringList>

namespace intl::test {

class ScratchDatabase;

// Triggers a test puts on the tables of a scratch database to refuse or hold rows as they
// arrive (a back office that fails halfway), each dropped by dropAll().
class RowTriggers
{
public:
    explicit RowTriggers(ScratchDatabase &db) : m_db(db) {}

    // A row trigger `name` on `table` (schema-qualified) whose PL/pgSQL `body` runs when
    // `condition` holds for the new row, before the insert; `atCommit` defers it to the commit.
    void add(const QString &name, const QString &table, const QString &condition, const QString &body,
             bool atCommit = false);
    void dropAll();

private:
    ScratchDatabase &m_db;
    QStringList m_dropped;   // the drop statements, in the order to run them
};

} // namespace intl::test
