/*
 * Sends stored waybills from the waybill form to a second scratch database and compares the rows
 * that arrive in admin.guias. A test queues the message box it expects in a DialogScript, presses
 * the form's transfer button, verifies the script and then reads the rows back as text. Both
 * databases and the trigger helper live as long as the suite, so each test has to start from reset
 * connection settings and leave no triggers or back-office rows behind.
 */
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "migration/register.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/odbc_data_source.h"
#include "support/row_triggers.h"
#include "support/session_killer.h"
#include "support/waybill_send_failures.h"
#include "support/window_driver.h"
#include "waybill_fixture.h"
#include "waybills/w_abm_guias_int.h"

using intl::test::DialogScript;
using intl::test::PgServer;
using intl::test::RowFailure;
using intl::test::RowTriggers;
using intl::test::ScratchDatabase;

namespace {

// The main scratch database and a back-office one beside it, reached through ravo_param.
class WaybillTransferTest : public waybills_test::WaybillSuite
{
protected:
    static void SetUpTestSuite()
    {
        // The main database comes first, then the back office, then the triggers, which are built
        // on the back office and hold to it.
        WaybillSuite::SetUpTestSuite();
        backOffice = std::make_unique<ScratchDatabase>(QStringLiteral("ravo_template"));
        triggers = std::make_unique<RowTriggers>(*backOffice);
        // the data source "ravo" of this test program, pointing at its own back office
        if (backOffice->isValid()) {
            // Skipped when the back office could not be made; SetUp then stops each test with that
            // database's error.
            EXPECT_TRUE(intl::test::writeOdbcDataSource(QStringLiteral("ravo"), backOffice->name()));
        }
    }
    static void TearDownTestSuite()
    {
        // Reverse order of creation: the triggers work on the back office, so they go before it.
        triggers.reset();
        backOffice.reset();
        WaybillSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        WaybillSuite::SetUp();
        ASSERT_TRUE(backOffice->isValid()) << backOffice->error().toStdString();
        registerMigration();
        // Stored anew for each test, because one of them points the shared row at a data source
        // that does not exist.
        storeParam(QStringLiteral("ravo"));
    }
    void TearDown() override
    {
        WaybillSuite::TearDown();
        // The back office is shared by the suite, so a trigger or row left here would meet the
        // next test's send.
        triggers->dropAll();
        backOffice->exec(QStringLiteral("delete from admin.guias"));
    }
    static void storeParam(const QString &dsn)
    {
        const PgServer &server = PgServer::fromEnvironment();
        WaybillSuite::database().exec(QStringLiteral("update ravo_param set dsn = ?, usuario = ?, clave = ? where cod = 1"),
                                      {dsn, server.officeUser, server.loginPassword});
    }
    // Opens the form on a waybill and presses its (hidden) transfer button.
    void transfer(const QString &guia)
    {
        const rt::OpenResult opened = rt::WindowRegistry::open(kWaybillForm, nullptr, rt::WindowParm::fromText(guia));
        ASSERT_TRUE(opened.ok());
        auto *migrar = opened.window->findChild<QPushButton *>(QStringLiteral("cb_2"));
        ASSERT_NE(migrar, nullptr);
        // The button is not shown to the user, so it is pressed through click(), which emits the
        // signal of a hidden button too. A failed ASSERT in this helper returns only from the
        // helper; the test itself goes on.
        EXPECT_FALSE(migrar->isVisible());
        migrar->click();
    }
    static QStringList backOfficeLinesOf(const QString &guia)
    {
        QSqlQuery q(backOffice->admin());
        // One text per row, its nine fields joined by '|' in item order. A null factura or ruc
        // reads '-', which tells it from an empty text, and the casts to text keep the stored
        // decimals, as in 0.00 or 1.000. A waybill with no rows gives an empty list.
        q.prepare(QStringLiteral("select item, producto, precio_venta_iva::text, cliente, empresa, condicion_venta, "
                                 "coalesce(factura, '-'), coalesce(ruc, '-'), peso_bruto::text from admin.guias "
                                 "where guia = ? order by item"));
        q.addBindValue(guia);
        q.exec();
        QStringList lines;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < 9; ++i)
                fields << q.value(i).toString();
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    }

    static inline std::unique_ptr<ScratchDatabase> backOffice;
    static inline std::unique_ptr<RowTriggers> triggers;
};

TEST_F(WaybillTransferTest, AStoredWaybillReachesTheBackOfficeLineByLine)
{
    {
        DialogScript script;
        script.expectMessage(QString(), QStringLiteral("guias migradas"));
        transfer(QStringLiteral("1000002"));
        script.verify();
    }
    // total 9.45 of a taxed customer: exempt 9.45 x 0.75, taxed 9.45 x 0.25 x 1.1; branch "002"
    EXPECT_EQ(backOfficeLinesOf(QStringLiteral("1000002")),
              (QStringList{"1|002|0.00|1|2|1|-|-|1.000", "2|002|2.60|1|2|1|-|-|1.000", "3|003|7.09|1|2|1|-|-|1.000"}));
}

// The back office keeps customers in a 32-bit column of its own schema; ours take ten digits. A
// waybill of a customer past it is not sent, lest it go under customer 2147483647, and a box says
// why; one of customer 2147483647 goes as any other.
TEST_F(WaybillTransferTest, AWaybillOfACustomerTheBackOfficeCannotHoldIsNotSent)
{
    // 2147483647 is the greatest 32-bit number and 9999999999 the greatest of ten digits, so the
    // pair stands on either side of the limit. Both customers have iva 'E', unlike the 'G' of
    // customer 1.
    admin(QStringLiteral(
        "INSERT INTO clientes (clientes, descripcion, ruc, tipo, estado, iva) VALUES"
        " (2147483647, 'Cliente Tope', '2147-1', 'C', 'A', 'E'), (9999999999, 'Cliente Maximo', '9999-1', 'C', 'A', 'E');"
        "INSERT INTO guias_internacionales (guia, clientes, pais, ciudad, peso, tipo, tipo_servicio, fec_rec, total)"
        " VALUES ('9000001', 9999999999, '901', 1, 1.000, 2, 'E', current_date, 10.00),"
        " ('9000002', 2147483647, '901', 1, 1.000, 2, 'E', current_date, 10.00)"));
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Atención"),
                             QStringLiteral("No se envió la guia 9000001: su número de cliente no cabe en la base "
                                            "administrativa, que admite de -2147483648 a 2147483647."));
        transfer(QStringLiteral("9000001"));
        script.verify();
    }
    // The first waybill's form is closed so that the second send begins with a form of its own.
    rt::WindowRegistry::closeAll();
    {
        DialogScript script;
        script.expectMessage(QString(), QStringLiteral("guias migradas"));
        transfer(QStringLiteral("9000002"));
        script.verify();
    }
    rt::WindowRegistry::closeAll();
    EXPECT_TRUE(backOfficeLinesOf(QStringLiteral("9000001")).isEmpty());
    // With an exempt customer the whole 10.00 goes into item 3 and there is no item 2, the taxed
    // part. The waybill has no branch, and the company reads 1.
    EXPECT_EQ(backOfficeLinesOf(QStringLiteral("9000002")),
              (QStringList{"1|002|0.00|2147483647|1|1|-|-|1.000", "3|003|10.00|2147483647|1|1|-|-|1.000"}));
    // The suite's world is shared, so the extra rows go again. The bound takes in both new
    // customers and spares the fixture's own, numbered 1 to 5.
    admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia IN ('9000001', '9000002');"
                         "DELETE FROM clientes WHERE clientes > 2147483646"));
}

// Sent before with an insurance line that its charges no longer give: the back office ends
// with exactly the lines of this send.
TEST_F(WaybillTransferTest, AWaybillSentAgainLosesTheLinesNoLongerSent)
{
    // Item 4 is the line no longer sent, and item 2 carries an old price. After the send item 4
    // must be gone and item 2 must read 2.60 instead of 5.00, with no second copy of it.
    backOffice->exec(QStringLiteral("insert into admin.guias (guia, item, producto, precio_venta_iva) "
                                    "values ('1000002', 4, '008', 33.00), ('1000002', 2, '002', 5.00)"));
    {
        DialogScript script;
        script.expectMessage(QString(), QStringLiteral("guias migradas"));
        transfer(QStringLiteral("1000002"));
        script.verify();
    }
    EXPECT_EQ(backOfficeLinesOf(QStringLiteral("1000002")),
              (QStringList{"1|002|0.00|1|2|1|-|-|1.000", "2|002|2.60|1|2|1|-|-|1.000", "3|003|7.09|1|2|1|-|-|1.000"}));
}

TEST_F(WaybillTransferTest, AWaybillWithoutCustomerSendsTheSenderOnScreen)
{
    {
        DialogScript script;
        script.expectMessage(QString(), QStringLiteral("guias migradas"));
        transfer(QStringLiteral("1000001"));
        script.verify();
    }
    const QStringList lines = backOfficeLinesOf(QStringLiteral("1000001"));
    ASSERT_EQ(lines.size(), 3);
    // Without a customer the line carries customer 0 and the sender's ruc, 3333333-3. Waybills
    // with a customer leave that column null, shown as '-'.
    EXPECT_EQ(lines.first(), QStringLiteral("1|002|0.00|0|1|1|-|3333333-3|1.000"));
}

TEST_F(WaybillTransferTest, NothingToSendIsSaidSoAndAnUnreachableBackOfficeOnce)
{
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("nothing sent"), [](const rt::MessageBoxRequest &box) {
            return box.text.startsWith(QStringLiteral("No se migró ninguna guía"));
        });
        transfer(QStringLiteral("3999999"));   // not stored
        script.verify();
    }
    rt::WindowRegistry::closeAll();
    // Only the stored data source name changes, so the connection is what fails here. SetUp puts
    // "ravo" back for the next test.
    storeParam(QStringLiteral("no_existe"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the refused connection"), [](const rt::MessageBoxRequest &box) {
            const QString secret = PgServer::fromEnvironment().password;
            // The box must not show the password. An empty one is let through first, since
            // contains() is true of an empty text and the check could then never pass.
            return box.title == QStringLiteral("SQL error") && (secret.isEmpty() || !box.text.contains(secret));
        });
        transfer(QStringLiteral("1000002"));
        script.verify();
    }
    EXPECT_TRUE(backOfficeLinesOf(QStringLiteral("1000002")).isEmpty());
}

// A send that fails at the waybill's last line (refused, or the session ended while the line is
// stored or in the commit) leaves the back office's earlier copy of four lines as it was, the
// clearing line 1 did undone too, and says so in one box.
TEST_F(WaybillTransferTest, AFailedSendLeavesTheBackOfficesCopyAsItWas)
{
    // These prices differ from those of a real send, which gives 2.60 and 7.09 for items 2 and 3
    // and no item 4. A send that was kept even in part would therefore show.
    const QStringList earlier = {"1|002|0.00|1|2|1|-|-|1.000", "2|002|1.00|1|2|1|-|-|1.000", "3|003|2.00|1|2|1|-|-|1.000",
                                 "4|008|3.00|1|2|1|-|-|1.000"};
    for (const intl::test::WaybillSendFailure &c : intl::test::waybillSendFailures(QStringLiteral("1000002"))) {
        SCOPED_TRACE(c.why);
        backOffice->exec(QStringLiteral("insert into admin.guias (guia, item, producto, precio_venta_iva, cliente, empresa,"
                                        " condicion_venta, peso_bruto) values ('1000002', 1, '002', 0, 1, 2, 1, 1),"
                                        " ('1000002', 2, '002', 1, 1, 2, 1, 1), ('1000002', 3, '003', 2, 1, 2, 1, 1),"
                                        " ('1000002', 4, '008', 3, 1, 2, 1, 1)"));
        // Set only after the earlier copy is in, because that copy has an item 3 of the same
        // waybill and would match the condition itself. Item 3 is the last line of this send, so
        // the failure comes after the clearing and the first two lines.
        const std::unique_ptr<intl::test::SessionKiller> killer =
            triggers->failAt(c.failure, QStringLiteral("admin.guias"), QStringLiteral("new.guia = '1000002' and new.item = 3"));
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the one failure box"), [&](const rt::MessageBoxRequest &box) {
            // Each kind of failure has its own opening text; only a refused row must also bring
            // the text "fila rechazada".
            return box.title == QStringLiteral("SQL error") && box.text.startsWith(c.says + QStringLiteral("\nError: "))
                   && (c.failure != RowFailure::Refused || box.text.contains(QStringLiteral("fila rechazada")));
        });
        transfer(QStringLiteral("1000002"));
        script.verify();
        EXPECT_EQ(script.messages().size(), 1u);
        // A killer comes only with some of the failures. Its join() tells whether it did end a
        // session, so that a failure with another cause does not pass for this one.
        if (killer) {
            EXPECT_TRUE(killer->join()) << "no back-office session was ended";
        }
        EXPECT_EQ(backOfficeLinesOf(QStringLiteral("1000002")), earlier);
        // TearDown runs once, after the whole loop, so each round cleans up for the next: a
        // trigger left in place would meet the next seeding, and rows left over would add to it.
        triggers->dropAll();
        backOffice->exec(QStringLiteral("delete from admin.guias"));
        rt::WindowRegistry::closeAll();
    }
}

} // namespace
