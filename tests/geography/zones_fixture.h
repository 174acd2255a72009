#pragma once

#include <memory>

#include "startup/uo_transaction.h"
#include "support/database.h"

namespace zones_test {

// A suite over a scratch copy of the empty main database: sqlca connected as the login leaves
// it (auto-commit off), the skin off, the geography lists and the zone windows registered. Each test gets a fresh
// connection and its own zones.
class ZonesSuite : public intl::test::DatabaseSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_template")); }
    void SetUp() override;
    // Whether each test starts without geography rows (the demo data is kept otherwise).
    virtual bool startsEmpty() const { return true; }
    void TearDown() override;

    static void admin(const QString &sql);
    static QVariant scalar(const QString &sql, const QVariantList &binds = {});
    static int count(const QString &table, int zone);
    // Whether sqlca left a transaction open.
    static bool transactionOpen();

    std::unique_ptr<uo_transaction> m_sqlca;
};

} // namespace zones_test
