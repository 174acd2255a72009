/*
 * Registers the windows and sets the user type before each test, and builds window parameters.
 */
#include "demo_forms_suite.h"

#include "basewindows/register.h"
#include "globals/globals.h"
#include "shell/register.h"

namespace basewindows_test {

void DemoFormsSuite::SetUp()
{
    WindowSuite::SetUp();
    registerZevadizoduvov();
    registerBaseWindows();
    globals::usuario_tipo = QStringLiteral("A");
}

rt::WindowParm formParm(const char *text, double number)
{
    // Only a null text selects the number; an empty text is still text.
    return text ? rt::WindowParm::fromText(QString::fromLatin1(text)) : rt::WindowParm::fromNumber(number);
}

} // namespace basewindows_test
