// A save or a delete refused because another user changed the record (or because it has
// waybills) ends its transaction: no session is left idle inside one, another session locks the
// table at once; and the clerk is told what happened and may read the record again.

#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

#include "basewindows/edit_conflict.h"
#include "customers_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/server_sessions.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kForm = QStringLiteral("w_abm_clientes");

class RefusedStepTest : public customers_test::CustomerSuite
{
protected:
    void SetUp() override
    {
        CustomerSuite::SetUp();
        // a stored customer with every field the form requires, as the demo's customers have them
        // (every column but the ones the server computes, which take no value)
        admin(QStringLiteral(
            "DO $$ DECLARE cols text; BEGIN "
            "SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) INTO cols "
            "FROM information_schema.columns WHERE table_schema = 'public' AND table_name = 'clientes' "
            "AND is_generated = 'NEVER'; "
            "EXECUTE format('INSERT INTO clientes (%1$s) SELECT %1$s FROM jsonb_populate_record(NULL::clientes, "
            "(SELECT to_jsonb(c) FROM clientes c WHERE nombres IS NOT NULL AND direccion IS NOT NULL "
            "AND mail IS NOT NULL AND telefono IS NOT NULL AND departamento IS NOT NULL AND ciudad IS NOT NULL "
            "AND zona IS NOT NULL ORDER BY clientes LIMIT 1) || jsonb_build_object("
            "''clientes'', 900001, ''nombres'', ''Qzx Uno'', ''descripcion'', ''Qzx Uno'', ''cedula'', ''QZX900001'', "
            "''ruc'', NULL, ''direccion'', ''Calle Vieja 1'')) r', cols); END $$"));
        admin(QStringLiteral("INSERT INTO contactos (clientes, contacto, nombres, descripcion, direccion, telefono) "
                             "VALUES (900001, 1, 'Uno', 'Uno', 'Calle 1', '021555')"));
        admin(QStringLiteral("INSERT INTO guias_internacionales (guia, clientes) VALUES ('QZX0000000001', 900001)"));
    }

    QString shown(const QString &column)
    {
        return grid(QStringLiteral("dw_datos"))->GetItemString(1, column).toString();
    }
    static QString storedAddress() { return scalar(QStringLiteral("select direccion from clientes where clientes = 900001")).toString(); }

    // Opens the customer form on 900001, lets another user store another address, and types one.
    QPointer<rt::Window> openCustomerChangedMeanwhile()
    {
        QPointer<rt::Window> window(openWindow(kForm, rt::WindowParm::fromNumber(900001)));
        admin(QStringLiteral("UPDATE clientes SET direccion = 'Calle del Otro 2' WHERE clientes = 900001"));
        enter(QStringLiteral("direccion"), QStringLiteral("Palma 999"));
        return window;
    }

    static void expectConflict(DialogScript &script, int answer)
    {
        script.expectMessage(QStringLiteral("Error de grabacion"), kEditConflictText, answer);
    }

    // What another user meets once the step has ended.
    void expectNothingHeldOn(const QString &table)
    {
        EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
        QString why;
        EXPECT_TRUE(intl::test::exclusiveLockTakenAtOnce(database(), table, &why)) << why.toStdString();
    }
};

TEST_F(RefusedStepTest, ARefusedSaveOrDeleteLeavesNoTransactionOpenAndNoTableLocked)
{
    const struct
    {
        const char *path;
        const char *table;
        std::function<void()> refuse;   // opens the window and drives it to the refusal
    } paths[] = {
        {"customer form, another user changed the address", "clientes",
         [this] {
             openCustomerChangedMeanwhile();
             DialogScript script;
             expectConflict(script, 2);
             driver().click(QStringLiteral("cb_1"));
             script.verify();
         }},
        {"contact form, another user changed the address", "contactos",
         [this] {
             openWindow(QStringLiteral("w_abm_contactos"), rt::WindowParm::fromText(QStringLiteral("900001 1")));
             admin(QStringLiteral("UPDATE contactos SET direccion = 'Calle del Otro' WHERE clientes = 900001"));
             enter(QStringLiteral("direccion"), QStringLiteral("Calle Mia"));
             DialogScript script;
             expectConflict(script, 2);
             driver().click(QStringLiteral("cb_1"));
             script.verify();
         }},
        {"customer browse, delete of a customer with waybills", "clientes",
         [this] {
             openWindow(QStringLiteral("w_ww_clientes"));
             driver().type(QStringLiteral("em_like"), QStringLiteral("qzx uno"));
             driver().pressIn(QStringLiteral("em_like"), rt::vk::Enter);
             ASSERT_EQ(grid(QStringLiteral("dw_1"))->RowCount(), 1);
             DialogScript script;
             script.expectMessage(QStringLiteral("Atencion"), QStringLiteral("Esta seguro?"), 1)
                 .expectMessage(QStringLiteral("Atención"),
                                QStringLiteral("No se puede borrar el cliente porque tiene guías asociadas."));
             driver().click(QStringLiteral("cb_eliminar"));
             script.verify();
         }},
    };
    for (const auto &p : paths) {
        SCOPED_TRACE(p.path);
        p.refuse();
        expectNothingHeldOn(QString::fromLatin1(p.table));
        // also after the window has closed
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
        expectNothingHeldOn(QString::fromLatin1(p.table));
        EXPECT_EQ(count(QStringLiteral("select count(*) from clientes where clientes = 900001")), 1);
    }
}

// Another window's work pending on the shared connection stays, uncommitted, for that window to
// end; what the refused save did is undone apart, so it holds no lock of its own.
TEST_F(RefusedStepTest, ARefusedSaveUndoesItsOwnStepAndKeepsAnotherWindowsPendingWork)
{
    QPointer<rt::Window> window = openCustomerChangedMeanwhile();
    ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into zonas (zona, descripcion) values (9901, 'Pendiente')")), 0);
    {
        DialogScript script;
        expectConflict(script, 2);
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    QString why;
    EXPECT_TRUE(intl::test::exclusiveLockTakenAtOnce(database(), QStringLiteral("clientes"), &why)) << why.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from zonas where zona = 9901")), 0);   // not committed
    ASSERT_EQ(m_sqlca->commit(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zonas where zona = 9901")), 1);
    EXPECT_EQ(storedAddress(), QStringLiteral("Calle del Otro 2"));
}

// The clerk whose save met another user's change is told so in one box and chooses: keep what
// they typed on screen (No, preselected), or read the record again, dropping it (Yes).
TEST_F(RefusedStepTest, AfterAnotherUsersChangeTheClerkKeepsTheTypingOrReadsTheRecordAgain)
{
    QPointer<rt::Window> window = openCustomerChangedMeanwhile();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        DialogScript script;
        expectConflict(script, 2);
        driver().click(QStringLiteral("cb_1"));
        script.verify();
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(shown(QStringLiteral("direccion")), QStringLiteral("Palma 999"));
        EXPECT_EQ(storedAddress(), QStringLiteral("Calle del Otro 2"));
    }
    {
        DialogScript script;
        expectConflict(script, 1);
        driver().click(QStringLiteral("cb_1"));
        script.verify();
    }
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(shown(QStringLiteral("direccion")), QStringLiteral("Calle del Otro 2"));
    // typed again over what is stored now, the save goes through
    enter(QStringLiteral("direccion"), QStringLiteral("Palma 999"));
    driver().click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(storedAddress(), QStringLiteral("Palma 999"));
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
}

} // namespace
