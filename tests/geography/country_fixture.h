#pragma once

#include <memory>

#include "startup/uo_transaction.h"
#include "support/database.h"

namespace geography_test {

// A suite over a scratch copy of the demo database: sqlca connected as the login leaves it
// (auto-commit off), the skin off, the geography windows and lists registered.
class CountrySuite : public intl::test::DatabaseSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }
    void SetUp() override;
    void TearDown() override;

    static void admin(const QString &sql);
    static QVariant scalar(const QString &sql, const QVariantList &binds = {});
    static int count(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toInt(); }

    std::unique_ptr<uo_transaction> m_sqlca;
};

} // namespace geography_test
