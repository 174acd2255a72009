// What the server says of a customer save: no statement of it is refused.
#include <gtest/gtest.h>

#include "customers_fixture.h"
#include "globals/globals.h"
#include "support/server_sessions.h"

using intl::test::ServerLog;

namespace {

using CustomerSaveLog = customers_test::CustomerSuite;

TEST_F(CustomerSaveLog, ASaveWritesNoErrorIntoTheServerLog)
{
    // Errors are looked up by the server process behind the application's own connection, so those
    // of other sessions don't count.
    const qint64 session = ServerLog::backendOf(*globals::sqlca);
    // Made before the window opens, so the statements that load the form come after it, as do
    // those of the save.
    const ServerLog log;
    openWindow(QStringLiteral("w_abm_clientes"));
    const std::pair<const char *, const char *> typed[] = {
        {"cedula", "QZX778"}, {"nombres", "Qzx Registro"}, {"direccion", "Palma 778"},
        {"mail", "registro@example.com"}, {"telefono", "021778"}};
    for (const auto &[column, text] : typed)
        enter(QString::fromLatin1(column), QString::fromLatin1(text));
    choose(QStringLiteral("departamento"), QStringLiteral("Central"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Luque"));
    choose(QStringLiteral("zona"), QStringLiteral("Gran Asunción"));
    driver().click(QStringLiteral("cb_1"));
    intl::test::WindowDriver::settle();
    // Shows that the save took place: without a stored row, a log free of errors would prove
    // nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from clientes where nombres = 'Qzx Registro'")), 1);
    EXPECT_EQ(log.errorsOf(session), QStringList());
}

} // namespace
