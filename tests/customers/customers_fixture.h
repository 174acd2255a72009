#pragma once

#include <memory>

#include "runtime/window/window.h"
#include "support/windows/window_suite.h"
#include "support/window_driver.h"

namespace customers_test {

// A suite over a scratch copy of the demo database: sqlca connected as the login leaves it
// (auto-commit off), the skin off, the customer windows registered and a user of type "A".
class CustomerSuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }
    void SetUp() override;
    void TearDown() override;

    // Removes what the suite's tests add: customers from 700000 on or named "Qzx...", their
    // contacts and waybills, the refusing triggers.
    static void forgetTestRows();

    // Opens a window by class name and drives it from then on.
    rt::Window *openWindow(const QString &className, const rt::WindowParm &parm = {});
    intl::test::WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *grid(const QString &name) { return m_driver->grid(name); }

    // A form's one record in dw_datos, typed into field by field, each left with Tab.
    void enter(const QString &column, const QString &typed);
    void choose(const QString &column, const QString &shown);
    void erase(const QString &column);

private:
    std::unique_ptr<intl::test::WindowDriver> m_driver;
};

} // namespace customers_test
