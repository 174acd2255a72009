#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "runtime/window/window_registry.h"
#include "support/window_driver.h"
#include "support/windows/window_suite.h"

namespace basewindows_test {

// A suite over a scratch database: sqlca connected to it as the login leaves it (auto-commit
// off), the skin off, the windows of basewindows registered. Each test gets a fresh connection.
class MaintenanceSuite : public intl::test::WindowSuite
{
protected:
    void SetUp() override;

    // Opens the form registered as `className` and drives it from then on.
    template <class Form>
    Form *openForm(const QString &className)
    {
        m_driver = intl::test::WindowDriver::open(className);
        EXPECT_TRUE(m_driver);
        return static_cast<Form *>(m_driver ? m_driver->window() : nullptr);
    }

    intl::test::WindowDriver &driver() { return *m_driver; }

    // Code 9 in `table` is refused when its transaction commits, until acceptNines().
    static void refuseNinesAtCommit(const QString &table);
    static void acceptNines(const QString &table);
    // Aceptar, expecting the server's refusal at commit in an "SQL" box, then the form's
    // "Error de grabacion".
    void saveExpectingRefusedCommit();

private:
    std::unique_ptr<intl::test::WindowDriver> m_driver;
};

} // namespace basewindows_test
