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
        const rt::OpenResult result = rt::WindowRegistry::open(className);
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowActive(result.window.data()));
        m_driver = std::make_unique<intl::test::WindowDriver>(result.window);
        return static_cast<Form *>(result.window.data());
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
