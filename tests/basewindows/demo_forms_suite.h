#pragma once

#include "runtime/window/window_parm.h"
#include "support/windows/window_suite.h"

namespace basewindows_test {

// A suite whose tests open the program's own forms on the records of a scratch copy of the demo
// database: every window class registered, a user of type "A".
class DemoFormsSuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }
    void SetUp() override;
};

// The parameter a form is opened with: `text` when given, else `number`.
rt::WindowParm formParm(const char *text, double number);

} // namespace basewindows_test
