#include <gtest/gtest.h>

#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

namespace {

class ResponseInARow : public rt::Window
{
public:
    ResponseInARow() : rt::Window(Kind::Response) {}
};

} // namespace

// A response window that has just closed (a splash before the login) is still the active window
// until it is deleted: the next one must not become its child and vanish with it.
TEST(WindowRegistryParent, ResponseWindowsOpenedOneAfterAnotherEachWaitForTheirUser)
{
    rt::WindowRegistry::registerClass<ResponseInARow>(QStringLiteral("w_response_in_a_row"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        intl::test::DialogScript script;
        int driven = 0;
        rt::Window *parentWhileOpen = nullptr;
        script.driveResponse(QStringLiteral("w_response_in_a_row"), [&](rt::Window *window) {
            ++driven;
            parentWhileOpen = window->parentWindow();
        });
        rt::WindowRegistry::openResponse(QStringLiteral("w_response_in_a_row"));
        EXPECT_EQ(driven, 1);
        EXPECT_EQ(parentWhileOpen, nullptr);
    }
}
