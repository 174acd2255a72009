#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace intl::test {

class ScratchDatabase;
class SessionKiller;

// How a database fails at a row a test chooses.
enum class RowFailure {
    Refused,                // the insert raises "fila rechazada"
    SessionEnded,           // the session storing the row is ended while it does
    SessionEndedAtCommit,   // ... while it commits the row's transaction
};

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
    // Makes the rows of `table` where `condition` holds fail as `failure` says. A session that
    // is to end waits for the killer returned (null for a refusal); join it after the failure.
    std::unique_ptr<SessionKiller> failAt(RowFailure failure, const QString &table, const QString &condition);
    void dropAll();

private:
    ScratchDatabase &m_db;
    QStringList m_dropped;   // the drop statements, in the order to run them
};

} // namespace intl::test
