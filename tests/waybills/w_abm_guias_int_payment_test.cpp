// The payment type of stored waybills: billing data that changes only when the user changes it.
#include <functional>

#include <gtest/gtest.h>

#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "waybill_form_fixture.h"

using intl::test::DialogScript;
using waybills_test::kNumber;

namespace {

const QString kAddress = QStringLiteral("cons_direccion");

class StoredPaymentTest : public waybills_test::WaybillFormTest
{
protected:
    // A waybill of Acme SA (a credit customer) charged to its credit, and one of an occasional
    // sender paid at the counter.
    void SetUp() override
    {
        WaybillFormTest::SetUp();
        admin(QStringLiteral(
            "INSERT INTO guias_internacionales (guia, clientes, remi_ruc, remi_desc, remi_direccion, pais, ciudad, peso,"
            " tipo, tipo_servicio, fec_rec, fuel_porc, fuel_total, seguro_total, seguro_op, otros_op, flete_op,"
            " gastos_administrativos_op, gastos_exterior_op, total, pago) VALUES"
            " ('3000050', 1, '80000001-1', 'Acme SA', 'Calle 1', '901', 1, 1, 2, 'E', current_date, 5, 0.25, 0, 'N',"
            " 'N', 'N', 'N', 'N', 5.25, 2),"
            " ('3000051', null, '3333333-3', 'Viajero', 'Hotel Sol', '901', 1, 1, 2, 'E', current_date, 5, 0.25, 0,"
            " 'N', 'N', 'N', 'N', 'N', 5.25, 1)"));
    }
    int storedPayment(const char *guia)
    {
        return scalar(QStringLiteral("select pago from guias_internacionales where guia = '%1'")
                          .arg(QString::fromLatin1(guia)))
            .toInt();
    }
};

// Opened, changed (or not) and saved with Aceptar: the payment stays as stored unless the user
// changed the sender or the payment.
TEST_F(StoredPaymentTest, AStoredWaybillsPaymentChangesOnlyWithItsSenderOrItsPayment)
{
    const struct
    {
        const char *label;
        const char *guia;
        std::function<void()> change;
        int payment;   // as stored after Aceptar
    } cases[] = {
        {"a credit waybill saved untouched", "3000050", [] {}, 2},
        {"a credit waybill looked through and saved untouched", "3000050",
         [this] {
             driver().clickCell(waybills_test::kGrid, kAddress, 1);
             driver().clickCell(waybills_test::kGrid, QStringLiteral("peso"), 1);
         },
         2},
        {"a credit waybill with a new address", "3000050",
         [this] { enter(kAddress, QStringLiteral("Calle Nueva 5")); }, 2},
        {"a credit waybill given an occasional sender", "3000050",
         [this] { enter(QStringLiteral("remi_ruc"), QStringLiteral("3333333-3")); }, 1},
        {"a credit waybill paid at the counter", "3000050",
         [this] {
             // the warning of a credit customer's counter payment: the sender's type was read
             DialogScript script;
             script.expectMessage(QStringLiteral("Advertencia"),
                                  QStringLiteral("Está generando un pago al contado para un cliente que posee crédito"));
             choose(QStringLiteral("pago"), QStringLiteral("Ventanilla"));
             script.verify();
             enter(kAddress, QStringLiteral("Calle Nueva 5"));
         },
         1},
        {"a counter waybill read after a credit customer was typed", "3000051",
         [this] {
             // a new waybill whose sender is Acme: its payment follows the sender
             enter(kNumber, QStringLiteral("3000052"));
             enter(QStringLiteral("remi_ruc"), QStringLiteral("80000001-1"));
             expectAmount(QStringLiteral("pago"), "2");
             DialogScript script;
             script.expectMessage(QStringLiteral("Atención"), kDiscardChangesQuestion, 1);
             enter(kNumber, QStringLiteral("3000051"));
             script.verify();
             enter(kAddress, QStringLiteral("Calle Nueva 5"));
         },
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        openForm(rt::WindowParm::fromText(QString::fromLatin1(c.guia)));
        c.change();
        driver().click(QStringLiteral("cb_1"));
        EXPECT_TRUE(item(kNumber).isNull()) << "saved";
        EXPECT_EQ(storedPayment(c.guia), c.payment);
        rt::WindowRegistry::closeAll();
        admin(QStringLiteral("UPDATE guias_internacionales SET clientes = 1, remi_ruc = '80000001-1', pago = 2 "
                             "WHERE guia = '3000050'"));
        admin(QStringLiteral("UPDATE guias_internacionales SET pago = 1 WHERE guia = '3000051'"));
    }
}

// The described behaviour of a new waybill stays: its payment follows the sender's type at
// every move, a counter payment accepted for a credit customer stays.
TEST_F(StoredPaymentTest, ANewWaybillsPaymentFollowsItsSender)
{
    openForm();
    startExportParcel(QStringLiteral("3000053"));
    enter(QStringLiteral("remi_ruc"), QStringLiteral("80000001-1"));
    expectAmount(QStringLiteral("pago"), "2");
    enter(QStringLiteral("cons_direccion"), QStringLiteral("Calle Nueva 5"));
    expectAmount(QStringLiteral("pago"), "2");
    enter(QStringLiteral("remi_ruc"), QStringLiteral("3333333-3"));
    expectAmount(QStringLiteral("pago"), "1");
    {
        // credit for an occasional sender: refused aloud, and the next move puts counter back
        DialogScript script;
        script.expectMessage(QStringLiteral("Atención"),
                             QStringLiteral("Clientes ocasionales no pueden efectuar pagos a credito"));
        choose(QStringLiteral("pago"), QStringLiteral("Credito"));
        script.verify();
    }
    enter(QStringLiteral("cons_direccion"), QStringLiteral("Calle Nueva 6"));
    expectAmount(QStringLiteral("pago"), "1");
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(storedPayment("3000053"), 1);
}

} // namespace
