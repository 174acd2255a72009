#pragma once

#include <memory>

#include "startup/uo_transaction.h"
#include "support/database.h"

namespace rates_test {

// A suite over a scratch copy of the empty main database: sqlca connected as the login leaves it
// (auto-commit off), the skin off, the rate windows and lists registered, and every rate table
// emptied before each test unless the suite keeps them.
class RatesSuite : public intl::test::DatabaseSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_template")); }
    void SetUp() override;
    void TearDown() override;
    // Whether each test starts with the rate tables empty (the template's rows are kept otherwise).
    virtual bool startsEmpty() const { return true; }

    static void admin(const QString &sql);
    static QVariant scalar(const QString &sql, const QVariantList &binds = {});
    static int count(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toInt(); }
    // Whether sqlca left a transaction open.
    static bool transactionOpen();

    std::unique_ptr<uo_transaction> m_sqlca;
};

} // namespace rates_test
