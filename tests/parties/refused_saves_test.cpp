// The agent and recipient forms: a save refused because another user changed the record ends
// its transaction (no session left idle inside one, the table free for another session's
// exclusive lock) and tells the clerk so.

#include <QPointer>

#include <memory>

#include <gtest/gtest.h>

#include "basewindows/edit_conflict.h"
#include "parties_fixture.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

class RefusedPartySaveTest : public parties_test::PartiesSuite
{
};

TEST_F(RefusedPartySaveTest, ASaveRefusedForAnotherUsersChangeLeavesNoTransactionOpenAndNoTableLocked)
{
    const struct
    {
        const char *form;
        const char *table;
        const char *otherUser;   // what another user stores meanwhile
        const char *column;      // what this clerk then changes
    } paths[] = {
        {"w_abm_agentes_int", "agentes_int", "UPDATE agentes_int SET descripcion = 'Beta Otro' WHERE agente = 2",
         "descripcion"},
        {"w_abm_destinatarios_int", "destinatarios_int",
         "UPDATE destinatarios_int SET direccion = 'Calle del Otro' WHERE destinatario = 2", "direccion"},
    };
    for (const auto &p : paths) {
        SCOPED_TRACE(p.form);
        // Both forms are opened on record 2, the same row the other user's UPDATE touches.
        std::unique_ptr<WindowDriver> driver = WindowDriver::open(QString::fromLatin1(p.form), rt::WindowParm::fromNumber(2));
        ASSERT_TRUE(driver);
        QPointer<rt::Window> form(driver->window());
        // This change has to land after the form has read the row and before cb_1 is clicked. Made
        // before the form opens, it would simply be loaded, and the save would have nothing to
        // conflict with.
        admin(QString::fromLatin1(p.otherUser));
        driver->clickCell(QStringLiteral("dw_datos"), QString::fromLatin1(p.column), 1);
        driver->typeInGrid(QStringLiteral("dw_datos"), QStringLiteral("Escrito aqui"));
        driver->pressInGrid(QStringLiteral("dw_datos"), rt::vk::Tab);
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Error de grabacion"), kEditConflictText, 2);
            driver->click(QStringLiteral("cb_1"));
            script.verify();
        }
        // The checks below are made with the form still open, so a transaction found ended was
        // ended by the refused save and not by closing the window.
        ASSERT_FALSE(form.isNull());
        EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
        QString why;
        // The helper fills why, which is printed if the lock is not granted.
        EXPECT_TRUE(intl::test::exclusiveLockTakenAtOnce(database(), QString::fromLatin1(p.table), &why))
            << why.toStdString();
        // The clerk's text must not have reached the table. On the first pass this reads: select
        // count(*) from agentes_int where descripcion = 'Escrito aqui'.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2 = 'Escrito aqui'")
                            .arg(QString::fromLatin1(p.table), QString::fromLatin1(p.column))),
                  0);
        // The next pass opens another form, so the refused one is closed first.
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

} // namespace
