#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include "runtime/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"
#include "waybill_fixture.h"
#include "waybills/w_abm_guias_int.h"
#include "waybills/waybill_transfer.h"

using intl::test::DialogScript;
using intl::test::PgServer;
using intl::test::ScratchDatabase;
using waybills_test::dec;

namespace {

TEST(BackOfficeLines, SendsTheHeadLineAndTheAmountsAboveZeroInTheirPlaces)
{
    const rt::Value none = rt::Value::null(rt::ValueType::Decimal);
    const auto v = [](const char *d) { return rt::Value(dec(d)); };
    const struct
    {
        const char *name;
        rt::Value gravado, exento, seguro, otros;
        QStringList expected;   // item:product:amount
    } cases[] = {
        {"taxed with insurance and other charges", v("22"), v("60"), v("11"), v("11"),
         {"1:002:0", "2:002:22", "3:003:60", "4:008:11", "5:010:11"}},
        {"exempt customer", v("0"), v("80"), v("11"), v("11"), {"1:002:0", "3:003:80", "4:008:11", "5:010:11"}},
        {"net only", v("5.5"), v("15"), v("0"), v("0"), {"1:002:0", "2:002:5.5", "3:003:15"}},
        {"nothing above zero or null", v("-1"), none, v("0"), none, {"1:002:0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (const BackOfficeLine &line : backOfficeLines(c.gravado, c.exento, c.seguro, c.otros))
            lines << QStringLiteral("%1:%2:%3").arg(line.item).arg(line.producto, line.amount.toString());
        EXPECT_EQ(lines, c.expected);
    }
}

TEST(BackOfficeBranch, IsTheNumberTheTextSpellsOrOne)
{
    const struct
    {
        rt::Value text;
        int branch;
    } cases[] = {{rt::Value(QStringLiteral("002")), 2}, {rt::Value(QStringLiteral("15")), 15},
                 {rt::Value::null(rt::ValueType::String), 1}, {rt::Value(QStringLiteral("  ")), 1},
                 {rt::Value(QStringLiteral("0")), 1}, {rt::Value(QStringLiteral("A1")), 1}};
    for (const auto &c : cases)
        EXPECT_EQ(backOfficeBranch(c.text), c.branch) << c.text.toString().toStdString();
}

// The main scratch database and a back-office one beside it, reached through ravo_param.
class WaybillTransferTest : public waybills_test::WaybillSuite
{
protected:
    static void SetUpTestSuite()
    {
        WaybillSuite::SetUpTestSuite();
        backOffice = std::make_unique<ScratchDatabase>(QStringLiteral("ravo_template"));
    }
    static void TearDownTestSuite()
    {
        backOffice.reset();
        WaybillSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        WaybillSuite::SetUp();
        ASSERT_TRUE(backOffice->isValid()) << backOffice->error().toStdString();
        storeParam(backOffice->name());
    }
    void TearDown() override
    {
        WaybillSuite::TearDown();
        backOffice->exec(QStringLiteral("delete from admin.guias"));
    }
    static void storeParam(const QString &database)
    {
        const PgServer &server = PgServer::fromEnvironment();
        admin(QStringLiteral("delete from ravo_param"));
        WaybillSuite::database().exec(
            QStringLiteral("insert into ravo_param (cod, puerto, servidor, driver, engine, basedatos, usuario, clave) "
                           "values (1, ?, ?, 'PostgreSQL Unicode', 'ravo', ?, ?, ?)"),
            {QString::number(server.port), server.host, database, server.user, server.password});
    }
    // Opens the form on a waybill and presses its (hidden) transfer button.
    void transfer(const QString &guia)
    {
        const rt::OpenResult opened = rt::WindowRegistry::open(kWaybillForm, nullptr, rt::WindowParm::fromText(guia));
        ASSERT_TRUE(opened.ok());
        auto *migrar = opened.window->findChild<QPushButton *>(QStringLiteral("cb_2"));
        ASSERT_NE(migrar, nullptr);
        EXPECT_FALSE(migrar->isVisible());
        migrar->click();
    }
    static QStringList backOfficeLinesOf(const QString &guia)
    {
        QSqlQuery q(backOffice->admin());
        q.prepare(QStringLiteral("select item, producto, precio_venta_iva, cliente, empresa, condicion_venta, "
                                 "coalesce(factura, '-'), coalesce(ruc, '-'), peso_bruto from admin.guias "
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
    storeParam(QStringLiteral("no_existe"));
    {
        DialogScript script;
        script.expectMessageWhere(QStringLiteral("the refused connection"), [](const rt::MessageBoxRequest &box) {
            const QString secret = PgServer::fromEnvironment().password;
            return box.title == QStringLiteral("SQL error") && (secret.isEmpty() || !box.text.contains(secret));
        });
        transfer(QStringLiteral("1000002"));
        script.verify();
    }
    EXPECT_TRUE(backOfficeLinesOf(QStringLiteral("1000002")).isEmpty());
}

} // namespace
