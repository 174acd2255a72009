#pragma once

#include <memory>

#include "startup/uo_transaction.h"
#include "support/database.h"

namespace basewindows_test {

// A suite over a scratch database: sqlca connected to it as the login leaves it (auto-commit
// off), the skin off, the windows of basewindows registered. Each test gets a fresh connection.
class MaintenanceSuite : public intl::test::DatabaseSuite
{
protected:
    void SetUp() override;
    void TearDown() override;

    // DDL and data as the server's admin.
    static void admin(const QString &sql);
    static QVariant scalar(const QString &sql, const QVariantList &binds = {});
    // Whether sqlca has a transaction open (a read or a save that ended in neither COMMIT nor ROLLBACK).
    static bool transactionOpen();

    std::unique_ptr<uo_transaction> m_sqlca;
};

} // namespace basewindows_test
