// What the server says of a waybill save: no statement of it is refused.
#include <gtest/gtest.h>

#include "globals/globals.h"
#include "runtime/window/virtual_keys.h"
#include "support/grid_typing.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"
#include "waybill_fixture.h"

using intl::test::ServerLog;
using intl::test::WindowDriver;

namespace {

class WaybillSaveLog : public waybills_test::WaybillSuite
{
protected:
    void TearDown() override
    {
        // The stored waybill would outlive the test in the scratch database the suite shares, so
        // its row is removed here.
        WaybillSuite::TearDown();
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia = '3000091'"));
    }
};

TEST_F(WaybillSaveLog, ASaveWritesNoErrorIntoTheServerLog)
{
    const QString grid = QStringLiteral("dw_datos");
    // Only errors of the backend behind sqlca count, so other sessions on the server cannot fail
    // the test. The log is set up before the form opens, ahead of the form's first statement.
    const qint64 session = ServerLog::backendOf(*globals::sqlca);
    const ServerLog log;
    std::unique_ptr<WindowDriver> form = WindowDriver::open(QStringLiteral("w_abm_guias_int"));
    ASSERT_TRUE(form);
    intl::test::enterCell(*form, grid, QStringLiteral("guias_internacionales_guia"), 1, QStringLiteral("3000091"));
    intl::test::enterCell(*form, grid, QStringLiteral("remi_ruc"), 1, QStringLiteral("80000001-1"));
    const std::pair<const char *, const char *> chosen[] = {
        {"tipo_servicio", "EXPORT"}, {"pais", "Arcadia"}, {"ciudad", "Alfa"}, {"tipo", "PAQ"}};
    for (const auto &[column, shown] : chosen) {
        form->pickInGrid(grid, QString::fromLatin1(column), 1, QString::fromLatin1(shown));
        form->pressInGrid(grid, rt::vk::Tab);
    }
    intl::test::enterCell(*form, grid, QStringLiteral("peso"), 1, QStringLiteral("12,5"));
    form->click(QStringLiteral("cb_1"));
    // Zone 10 asks 2.50 per half kilogram: 12.5 kg is 25 steps, 62.50, and today's 5 % fuel makes
    // 65.625, stored as 65.63. Finding the total also proves that the save happened, without which
    // an empty error list would mean nothing.
    EXPECT_EQ(scalar(QStringLiteral("select total::text from guias_internacionales where guia = '3000091'")).toString(),
              QStringLiteral("65.63"));
    EXPECT_EQ(log.errorsOf(session), QStringList());
}

} // namespace
