// What the server says of a zone save: no statement of it is refused.
#include <gtest/gtest.h>

#include "globals/globals.h"
#include "runtime/window/window_registry.h"
#include "support/grid_typing.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"
#include "zones_fixture.h"

using intl::test::ServerLog;
using intl::test::WindowDriver;

namespace {

using ZoneSaveLog = zones_test::ZonesSuite;

// Saves twice through the real zone form, once over a stored zone and once as a new one, then
// looks for errors logged for the session that did it.
TEST_F(ZoneSaveLog, SavesOfAStoredAndOfANewZoneWriteNoErrorIntoTheServerLog)
{
    admin(QStringLiteral("INSERT INTO paises (pais, descripcion) VALUES ('ARG', 'Argentina');"
                         "INSERT INTO zonas_int (zona, descripcion, moneda) VALUES (1, 'Norte', 7);"
                         "INSERT INTO paises_x_zonas (pais, zona, resto) VALUES ('ARG', 1, 'S');"
                         "INSERT INTO tarifario_x_zona (zona, tipo, peso_base, monto_base) VALUES (1, 1, 0.5, 10);"));
    // Identifies the server process behind sqlca, the connection whose log entries are checked at
    // the end.
    const qint64 session = ServerLog::backendOf(*globals::sqlca);
    const ServerLog log;
    const struct
    {
        // A number opens that stored zone; an empty parameter starts a new one.
        rt::WindowParm parm;
        const char *description;
    } saves[] = {{rt::WindowParm::fromNumber(1), "Norte Grande"}, {rt::WindowParm(), "Este"}};
    for (const auto &save : saves) {
        SCOPED_TRACE(save.description);
        std::unique_ptr<WindowDriver> form = WindowDriver::open(QStringLiteral("w_abm_zonas_int"), save.parm);
        ASSERT_TRUE(form);
        intl::test::enterCell(*form, QStringLiteral("dw_datos"), QStringLiteral("descripcion"), 1,
                              QString::fromLatin1(save.description));
        form->click(QStringLiteral("cb_1"));
        // Proves that the save reached the table, as a save that never ran would leave no errors
        // either. The class name is needed because ZonesSuite::count hides the overload taking a
        // query.
        EXPECT_EQ(WindowSuite::count(QStringLiteral("select count(*) from zonas_int where descripcion = ?"),
                        {QString::fromLatin1(save.description)}),
                  1);
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
    EXPECT_EQ(log.errorsOf(session), QStringList());
}

} // namespace
