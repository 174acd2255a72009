#pragma once

#include <QStringList>
#include <QVariant>

#include <memory>

#include "support/database.h"
#include "support/row_triggers.h"
#include "support/windows/window_suite.h"

namespace migration_test {

// A suite over a scratch copy of the bare main database and a scratch back-office database
// beside it. The back office is reached as the program reaches it: through the ODBC data source
// "ravo" of a data-source file of this test program's own, with the user and password stored in
// ravo_param. The window suite's sqlca is connected to the main database.
class BackOfficeSuite : public intl::test::WindowSuite
{
public:
    // Drops the back-office database the program's suites share.
    static void dropBackOffice();

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static intl::test::ScratchDatabase &ravo() { return *s_ravo; }
    // Runs SQL (definitions included) on the back-office database as the server's admin.
    static void ravoExec(const QString &sql);
    static QVariant ravoScalar(const QString &sql, const QVariantList &binds = {});
    // Each row of a back-office query as its columns joined by "|", a null as "".
    static QStringList ravoRows(const QString &sql, const QVariantList &binds = {});
    // Sessions other than the admin's own open on the back-office database.
    static int ravoSessions();

    // ravo_param: the data source, user and password the back office is reached with.
    static void storeRavoParam(const QString &dsn, const QString &usuario, const QString &clave);
    // The back-office account the demo set-up makes: the back office's rights alone.
    static QString officeUser();
    static QString officePassword();

    // Triggers on the back-office tables, dropped after each test.
    static intl::test::RowTriggers &triggers() { return *s_triggers; }
    // A trigger that refuses to store a waybill line of this product, or a customer of this number.
    static void refuseProduct(const QString &producto);
    static void refuseCustomer(int cliente);

private:
    static inline std::unique_ptr<intl::test::ScratchDatabase> s_ravo;
    static inline std::unique_ptr<intl::test::RowTriggers> s_triggers;
};

} // namespace migration_test
