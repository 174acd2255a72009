#pragma once

#include "startup/uo_transaction.h"
#include "support/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace intl::test {

// A suite whose tests open the program's windows over a scratch copy of a template database:
// sqlca connected natively as the login leaves it (auto-commit off), as a login with the office
// staff's rights alone, the skin off, and every window closed after each test. A suite adds its
// own registrations and data in SetUp.
class WindowSuite : public DatabaseSuite
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Statements as the database owner, outside sqlca (set-up, triggers, reading back).
    static void admin(const QString &sql, const QVariantList &binds = {});
    static QVariant scalar(const QString &sql, const QVariantList &binds = {});
    static int count(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toInt(); }

    // Keeps the server's autovacuum away from `table` while it lives, so that a test of what the
    // table's statistics say does not race a count of its own; then gives it back, and counts and
    // vacuums the table afresh for the tests after it, whatever happened meanwhile.
    class AutovacuumHeldOff
    {
    public:
        explicit AutovacuumHeldOff(const QString &table);
        ~AutovacuumHeldOff();
        AutovacuumHeldOff(const AutovacuumHeldOff &) = delete;
        AutovacuumHeldOff &operator=(const AutovacuumHeldOff &) = delete;

    private:
        QString m_table;
    };

    // Whether a session of this database sits idle inside a transaction (sqlca left one open),
    // once a COMMIT or ROLLBACK on its way has had time to arrive.
    static bool transactionOpen();

    std::unique_ptr<uo_transaction> m_sqlca;

private:
    QStringList m_objectsAtStart;   // the database's own triggers and functions
    bool m_objectsRecorded = false;
};

} // namespace intl::test
