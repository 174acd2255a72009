// Two clerks on one waybill: this form, and another clerk's desk on a connection of its own.
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "basewindows/edit_conflict.h"
#include "runtime/datastore/datastore.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "startup/uo_transaction.h"
#include "support/dialog_script.h"
#include "support/other_user_save.h"
#include "support/server_sessions.h"
#include "waybill_form_fixture.h"
#include "waybills/waybill_dataobjects.h"

using intl::test::DialogScript;
using intl::test::OtherUserSave;
using intl::test::WindowDriver;
using waybills_test::kNumber;

namespace {

// A stored data store row, as the charge computation reads and writes it.
class StoreChargeRow : public ChargeRow
{
public:
    explicit StoreChargeRow(rt::DataStore &store) : m_store(store) {}
    rt::Value item(const QString &column) const override { return m_store.GetItem(1, column); }
    void setItem(const QString &column, const rt::Value &value) override { m_store.SetItem(1, column, value); }

private:
    rt::DataStore &m_store;
};

using Changes = std::vector<std::pair<const char *, rt::Value>>;
using Typing = std::vector<std::pair<const char *, const char *>>;

class TwoClerksTest : public waybills_test::WaybillFormTest
{
protected:
    // Waybill 3000040, a counter customer's export parcel to Alfa (zone 10, 5 % fuel), stored with
    // its weight and the charges priced for it.
    void storeParcel(const char *weight, const char *fuelTotal, const char *total)
    {
        admin(QStringLiteral(
                  "INSERT INTO guias_internacionales (guia, remi_ruc, remi_desc, pais, ciudad, peso, tipo, tipo_servicio,"
                  " fec_rec, fuel_porc, fuel_total, seguroporc, vdeclarado, seguro_total, seguro_op, otros_op, flete_op,"
                  " gastos_administrativos_op, gastos_exterior_op, total, piezas) VALUES ('3000040', '3333333-3',"
                  " 'Viajero', '901', 1, %1, 2, 'E', current_date, 5, %2, 2, 0, 0, 'N', 'N', 'N', 'N', 'N', %3, 1)")
                  .arg(QLatin1String(weight), QLatin1String(fuelTotal), QLatin1String(total)));
    }

    // Clerk A at another desk: reads the waybill on a connection of its own, changes it, prices it
    // as the form does and saves what changed, as the form's data object writes it.
    void saveAsAnotherClerk(const QString &guia, const Changes &changes)
    {
        uo_transaction tx;
        transaction_test::configureStaff(tx, transaction_test::Path::Native, database().name());
        ASSERT_EQ(tx.connect(), 0) << tx.sqlerrtext().toStdString();
        rt::DataStore store(kDwAbmGuiasInt);
        store.SetTransObject(&tx);
        ASSERT_EQ(store.Retrieve(rt::Value(guia)), 1);
        for (const auto &[column, value] : changes)
            store.SetItem(1, QString::fromLatin1(column), value);
        StoreChargeRow row(store);
        computeCharges(row, tx);
        ASSERT_EQ(store.Update(), 1) << tx.sqlerrtext().toStdString();
        ASSERT_EQ(tx.commit(), 0) << tx.sqlerrtext().toStdString();
        tx.disconnect();
    }
    // Types each field and leaves it, as this clerk does.
    void type(const Typing &typing)
    {
        for (const auto &[column, text] : typing)
            enter(QString::fromLatin1(column), QString::fromLatin1(text));
    }
    // Types the number of the waybill on screen again, answering the question (when one comes)
    // with `answer`.
    void typeNumberAgain(const QString &guia, std::optional<int> answer)
    {
        DialogScript script;
        if (answer)
            script.expectMessage(QStringLiteral("Atención"), kDiscardChangesQuestion, *answer);
        enter(kNumber, guia);
        script.verify();
    }
    // Nothing of the refused save holds a transaction open; the runtime may still be ending it.
    static void expectNoTransactionLeft()
    {
        EXPECT_TRUE(WindowDriver::waitFor([] { return !transactionOpen(); }));
    }
};

// weight | volumetric weight | fuel % | total | consignee's address, as stored
const QString kStored = QStringLiteral("select format('%s|%s|%s|%s|%s', peso, m_peso_volumetrico, fuel_porc, total, "
                                       "cons_direccion) from guias_internacionales where guia = '3000040'");

// Clerk B (this form) opens a 10 kg parcel; clerk A saves a change to it; B types its own change
// and saves. A save that would store charges priced on values no longer stored is refused; B
// keeps what it typed until it chooses to read the waybill again, and then saves at a price
// of what is stored.
TEST_F(TwoClerksTest, ASaveIsRefusedWhenAnotherClerkChangedWhatThePriceDependsOn)
{
    const QString guia = QStringLiteral("3000040");
    const struct
    {
        const char *label;
        Changes clerkA;
        Typing clerkB;
        const char *afterA;    // as stored by clerk A
        bool refused;
        const char *afterB;    // as stored once B's change is saved
    } cases[] = {
        // 40 x 25 x 30 is 6 kg volumetric: under the real 10 kg, A's save does not touch the total
        {"A's dimensions, then B's weight",
         {{"m_ancho", rt::Value(rt::Decimal(40))}, {"m_alto", rt::Value(rt::Decimal(25))},
          {"m_largo", rt::Value(rt::Decimal(30))}},
         {{"peso", "2"}}, "10.000|6.000|5.00|52.50|", true, "2.000|6.000|5.00|31.50|"},
        // B's dimensions leave B's price of 10 kg as it was: B's save would not touch the total
        {"A's weight, then B's dimensions", {{"peso", rt::Value(rt::Decimal(2))}},
         {{"m_ancho", "40"}, {"m_alto", "25"}, {"m_largo", "30"}}, "2.000||5.00|10.50|", true,
         "2.000|6.000|5.00|31.50|"},
        {"A's fuel percentage, then B's weight", {{"fuel_porc", rt::Value(rt::Decimal(10))}}, {{"peso", "2"}},
         "10.000||10.00|55.00|", true, "2.000||10.00|11.00|"},
        // the address is written by both: the update's own check refuses B's save alike
        {"A's address, then B's address", {{"cons_direccion", rt::Value(QStringLiteral("Calle Nueva 5"))}},
         {{"cons_direccion", "Calle Sur 7"}}, "10.000||5.00|52.50|Calle Nueva 5", true,
         "10.000||5.00|52.50|Calle Sur 7"},
        // the address is no part of the price: both changes stand
        {"A's address, then B's weight", {{"cons_direccion", rt::Value(QStringLiteral("Calle Nueva 5"))}},
         {{"peso", "2"}}, "10.000||5.00|52.50|Calle Nueva 5", false, "2.000||5.00|10.50|Calle Nueva 5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // a 10 kg export parcel to Alfa (zone 10, 2.50 per half kilogram, 5 % fuel): 52.50
        storeParcel("10", "2.50", "52.50");
        openForm(rt::WindowParm::fromText(guia));
        saveAsAnotherClerk(guia, c.clerkA);
        ASSERT_EQ(scalar(kStored).toString(), QString::fromLatin1(c.afterA));
        type(c.clerkB);
        {
            DialogScript script;
            if (c.refused)
                script.expectMessage(QStringLiteral("Error de grabacion"), kEditConflictText, 2);
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        if (c.refused) {
            EXPECT_EQ(scalar(kStored).toString(), QString::fromLatin1(c.afterA));
            expectNoTransactionLeft();
            const QString typedColumn = QString::fromLatin1(c.clerkB.front().first);
            const QString typed = QString::fromLatin1(c.clerkB.front().second);
            const auto expectTypedKept = [&] {
                if (typedColumn == QLatin1String("cons_direccion"))
                    EXPECT_EQ(item(typedColumn).toString(), typed);
                else
                    EXPECT_EQ(item(typedColumn).toDecimal(), waybills_test::dec(c.clerkB.front().second));
            };
            expectTypedKept();
            // read again? No: what B typed stays on screen
            typeNumberAgain(guia, 2);
            EXPECT_EQ(text(kNumber), guia);
            expectTypedKept();
            // Yes: A's waybill, on which B types its change again
            typeNumberAgain(guia, 1);
            EXPECT_EQ(grid()->GetRowStatus(1), rt::ItemStatus::NotModified);
            type(c.clerkB);
            driver().click(QStringLiteral("cb_1"));
        }
        EXPECT_TRUE(item(kNumber).isNull()) << "a new waybill follows the save";
        EXPECT_EQ(scalar(kStored).toString(), QString::fromLatin1(c.afterB));
        // a waybill read and left as it was is read again without a question
        typeNumberAgain(guia, std::nullopt);
        EXPECT_EQ(text(kNumber), guia);
        rt::WindowRegistry::closeAll();
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia = '3000040'"));
    }
}

// Clerk A's desk holds a row clerk B's save locks, longer than the program's lock wait: B's save
// stops with one box and stores nothing, B's typing stays on screen, and another window's pending
// work stays for its own COMMIT. Once A commits, A's change stands.
TEST_F(TwoClerksTest, ASaveThatCannotLockWhatItReliesOnStopsAndStoresNothing)
{
    const QString guia = QStringLiteral("3000040");
    // weight | volumetric weight | fuel % | total, as stored, and the customer's phone
    const QString stored = QStringLiteral(
        "select format('%s|%s|%s|%s|%s', peso, m_peso_volumetrico, fuel_porc, total, "
        "(select telefono from clientes where clientes = 1)) from guias_internacionales where guia = '3000040'");
    const struct
    {
        const char *label;
        QStringList clerkA;   // held by A until B's wait for it has run out
        const char *afterA;   // as stored once A committed
    } cases[] = {
        // 40 x 25 x 30 is 6 kg volumetric: under the real 10 kg the total stays, while B's 2 kg
        // would be priced at the 6 kg of A's dimensions
        {"the waybill's row",
         {QStringLiteral("UPDATE guias_internacionales SET m_ancho = 40, m_alto = 25, m_largo = 30, "
                         "m_peso_volumetrico = 6 WHERE guia = '3000040'")},
         "10.000|6.000|5.00|52.50|111"},
        // as a delete of the customer takes it
        {"the customer's row",
         {QStringLiteral("SELECT clientes FROM clientes WHERE clientes = 1 FOR UPDATE"),
          QStringLiteral("UPDATE clientes SET telefono = '999' WHERE clientes = 1")},
         "10.000||5.00|52.50|999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // a 10 kg export parcel of Acme to Alfa (zone 10, 2.50 per half kilogram, 5 % fuel): 52.50
        admin(QStringLiteral(
            "INSERT INTO guias_internacionales (guia, clientes, remi_ruc, remi_desc, pais, ciudad, peso, tipo,"
            " tipo_servicio, fec_rec, fuel_porc, fuel_total, seguroporc, vdeclarado, seguro_total, seguro_op, otros_op,"
            " flete_op, gastos_administrativos_op, gastos_exterior_op, total, piezas) VALUES ('3000040', 1,"
            " '80000001-1', 'Acme SA', '901', 1, 10, 2, 'E', current_date, 5, 2.50, 2, 0, 0, 'N', 'N', 'N', 'N', 'N',"
            " 52.50, 1)"));
        openForm(rt::WindowParm::fromText(guia));
        type({{"peso", "2"}});
        // another window's work, not yet committed, on the shared connection
        ASSERT_EQ(m_sqlca->execute(QStringLiteral("insert into zonas (zona, descripcion) values (9901, 'Pendiente')")), 0);
        OtherUserSave clerkA(database().name(), c.clerkA, OtherUserSave::Commit::AfterTheWait);
        ASSERT_TRUE(clerkA.ok()) << clerkA.error().toStdString();
        {
            DialogScript script;
            script.expectMessage(QStringLiteral("Error de grabacion"), rt::kDataInUseText);
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        EXPECT_EQ(item(QStringLiteral("peso")).toDecimal(), waybills_test::dec("2"));
        EXPECT_EQ(text(kNumber), guia);
        ASSERT_TRUE(clerkA.committed());
        EXPECT_EQ(scalar(stored).toString(), QString::fromLatin1(c.afterA));
        // the other window's work is there to commit, and with it nothing of the stopped save
        ASSERT_EQ(m_sqlca->commit(), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from zonas where zona = 9901")), 1);
        EXPECT_EQ(scalar(stored).toString(), QString::fromLatin1(c.afterA));
        EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
        rt::WindowRegistry::closeAll();
        admin(QStringLiteral("DELETE FROM zonas WHERE zona = 9901"));
        admin(QStringLiteral("UPDATE clientes SET telefono = '111' WHERE clientes = 1"));
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia = '3000040'"));
    }
}

// Clerk A's desk holds the waybill's row; clerk B opens the waybill, looks at it and presses
// Aceptar. Nothing is to be written, so B waits for nobody: no wait on the server, and Aceptar
// does what it does on an unchanged waybill, a new waybill after it, or the invoiced waybill's
// box when A invoiced it before.
TEST_F(TwoClerksTest, ASaveWithNothingToWriteWaitsForNobody)
{
    const QString guia = QStringLiteral("3000040");
    const QString invoiced = QStringLiteral("La guia ya fue facturada. Podrá modificar datos y seleccionarlos, pero no grabarlos.");
    const struct
    {
        const char *label;
        bool invoicedBefore;
    } cases[] = {
        {"a waybill held", false},
        {"a waybill invoiced, then held", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        storeParcel("10", "2.50", "52.50");
        openForm(rt::WindowParm::fromText(guia));
        for (const char *column : {"cons_direccion", "peso", "pais"})
            driver().clickCell(waybills_test::kGrid, QString::fromLatin1(column), 1);
        ASSERT_EQ(grid()->GetRowStatus(1), rt::ItemStatus::NotModified);
        if (c.invoicedBefore)
            admin(QStringLiteral("UPDATE guias_internacionales SET facturadomd = 'S' WHERE guia = '3000040'"));
        OtherUserSave clerkA(database().name(),
                             {QStringLiteral("SELECT guia FROM guias_internacionales WHERE guia = '3000040' FOR UPDATE")},
                             OtherUserSave::Commit::Never);
        ASSERT_TRUE(clerkA.ok()) << clerkA.error().toStdString();
        {
            DialogScript script;   // a box not scripted fails the test
            if (c.invoicedBefore)
                script.expectMessage(QStringLiteral("Atencion"), invoiced);
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        EXPECT_FALSE(clerkA.waitedFor()) << "a session of the program waited for the held row";
        EXPECT_EQ(item(kNumber).isNull(), !c.invoicedBefore) << "a new waybill follows the save";
        EXPECT_EQ(scalar(kStored).toString(), QStringLiteral("10.000||5.00|52.50|"));
        expectNoTransactionLeft();
        rt::WindowRegistry::closeAll();
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia = '3000040'"));
    }
}

// Clerk B opens a 10.5 kg parcel whose charges come out to a fraction of a cent (52.50 and 5 %
// fuel: 2.625, 55.125), stored rounded; clerk A changes what the price depends on and saves; B
// only types the consignee's address, which prices the waybill again on B's screen at the
// amounts stored. B's save changes no charge and no price input: it goes through, A's change
// stands and the stored total is the price of the stored row.
TEST_F(TwoClerksTest, AnEditThatChangesNoPriceInputIsSavedOverAnotherClerksNewPrice)
{
    const QString guia = QStringLiteral("3000040");
    // weight | type | fuel | total | consignee's address, as stored
    const QString stored = QStringLiteral("select format('%s|%s|%s|%s|%s', peso, tipo, fuel_total, total, "
                                          "cons_direccion) from guias_internacionales where guia = '3000040'");
    const struct
    {
        const char *label;
        Changes clerkA;
        const char *afterA;   // as stored by clerk A, priced by A's desk
    } cases[] = {
        // 2 kg: 10.00 and 0.50 fuel
        {"A's weight", {{"peso", rt::Value(rt::Decimal(2))}}, "2.000|2|0.50|10.50|"},
        // documents are 7.00 flat, and 0.35 fuel
        {"A's kind", {{"tipo", rt::Value(rt::Decimal(1))}}, "10.500|1|0.35|7.35|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        storeParcel("10.5", "2.63", "55.13");
        openForm(rt::WindowParm::fromText(guia));
        saveAsAnotherClerk(guia, c.clerkA);
        ASSERT_EQ(scalar(stored).toString(), QString::fromLatin1(c.afterA));
        type({{"cons_direccion", "Calle Sur 7"}});
        // B's screen shows the charges as they are stored, and none counts as changed
        expectAmount(QStringLiteral("fuel_total"), "2.63");
        expectAmount(QStringLiteral("total"), "55.13");
        for (const QString &column : chargeColumns())
            EXPECT_EQ(grid()->GetItemStatus(1, column), rt::ItemStatus::NotModified) << column.toStdString();
        {
            DialogScript script;   // no box: a box would fail the test
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        EXPECT_TRUE(item(kNumber).isNull()) << "a new waybill follows the save";
        EXPECT_EQ(scalar(stored).toString(), QString::fromLatin1(c.afterA) + QStringLiteral("Calle Sur 7"));
        expectNoTransactionLeft();
        rt::WindowRegistry::closeAll();
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia = '3000040'"));
    }
}

} // namespace
