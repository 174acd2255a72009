// The volumetric weight in the waybill form: priced as computed, shown and stored to its
// column's three places.
#include <gtest/gtest.h>

#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "waybill_form_fixture.h"

using intl::test::DialogScript;
using waybills_test::WaybillFormTest;

namespace {

// Dimensions whose volumetric weight has a fourth decimal at the half-kilogram edges. The step
// reads the first three decimals: 12,0006 kg is 12 kg, never the 12,5 kg of the 12,001 the
// column holds. Real weight 1 kg, zone 10 (2.50 per half kilogram), 5 % fuel.
const struct VolumetricCase
{
    const char *name;
    const char *dims[3];
    const char *held;    // the volumetric weight as the form shows and stores it
    const char *fuel;
    const char *total;
} kVolumetricCases[] = {
    {"12,0006 kg is twelve", {"9", "59", "113"}, "12.001", "3", "63"},
    {"19,0008 kg is nineteen", {"6", "42", "377"}, "19.001", "4.75", "99.75"},
    {"16,5006 kg is sixteen and a half", {"9", "89", "103"}, "16.501", "4.13", "86.63"},
    {"5,5008 kg is five and a half", {"6", "12", "382"}, "5.501", "1.38", "28.88"},
    {"7,0004 kg is seven", {"22", "37", "43"}, "7", "1.75", "36.75"},
    {"11,4996 kg is eleven and a half", {"7", "74", "111"}, "11.5", "2.88", "60.38"},
    {"3,9996 kg is four", {"6", "33", "101"}, "4", "1", "21"},
};

const char *const kDimensionColumns[] = {"m_ancho", "m_alto", "m_largo"};

TEST_F(WaybillFormTest, TypedDimensionsArePricedByTheVolumetricWeightAsComputed)
{
    openForm();
    startExportParcel(QStringLiteral("3000060"));
    enter(QStringLiteral("peso"), QStringLiteral("1"));
    for (const VolumetricCase &c : kVolumetricCases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            enter(QString::fromLatin1(kDimensionColumns[i]), QString::fromLatin1(c.dims[i]));
        expectAmount(QStringLiteral("m_peso_volumetrico"), c.held);
        expectAmount(QStringLiteral("fuel_total"), c.fuel);
        expectAmount(QStringLiteral("total"), c.total);
    }
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select m_peso_volumetrico || ' ' || total from guias_internacionales "
                                    "where guia = '3000060'"))
                  .toString(),
              QStringLiteral("4.000 21.00"));
}

// A stored waybill priced right is opened, looked through field by field (each move prices it
// again), given the consignee's address and saved: its price stays as stored.
TEST_F(WaybillFormTest, AStoredWaybillLookedThroughKeepsItsPrice)
{
    const QString stored = QStringLiteral("select format('%s|%s|%s|%s', m_peso_volumetrico, fuel_total, total, "
                                          "cons_direccion) from guias_internacionales where guia = '3000061'");
    for (const VolumetricCase &c : kVolumetricCases) {
        SCOPED_TRACE(c.name);
        admin(QStringLiteral("INSERT INTO guias_internacionales (guia, remi_ruc, remi_desc, pais, ciudad, peso, tipo,"
                             " tipo_servicio, fec_rec, fuel_porc, fuel_total, seguroporc, vdeclarado, seguro_total,"
                             " seguro_op, otros_op, flete_op, gastos_administrativos_op, gastos_exterior_op, piezas,"
                             " m_ancho, m_alto, m_largo, m_peso_volumetrico, total, cons_direccion) VALUES ('3000061',"
                             " '3333333-3', 'Viajero', '901', 1, 1, 2, 'E', current_date, 5, %1, 2, 0, 0, 'N', 'N', 'N', 'N',"
                             " 'N', 1, %2, %3, %4, %5, %6, 'Calle Vieja 1')")
                  .arg(QString::fromLatin1(c.fuel), QString::fromLatin1(c.dims[0]), QString::fromLatin1(c.dims[1]),
                       QString::fromLatin1(c.dims[2]), QString::fromLatin1(c.held), QString::fromLatin1(c.total)));
        const QString before = scalar(stored).toString();
        openForm(rt::WindowParm::fromText(QStringLiteral("3000061")));
        driver().clickCell(waybills_test::kGrid, waybills_test::kNumber, 1);
        for (int moves = 0; moves < 80 && grid()->GetColumnName() != QLatin1String("m_largo"); ++moves)
            driver().pressInGrid(waybills_test::kGrid, rt::vk::Tab);
        ASSERT_EQ(grid()->GetColumnName(), QStringLiteral("m_largo"));
        enter(QStringLiteral("cons_direccion"), QStringLiteral("Calle Nueva 5"));
        {
            DialogScript script;   // no box: a box would fail the test
            driver().click(QStringLiteral("cb_1"));
            script.verify();
        }
        EXPECT_TRUE(item(waybills_test::kNumber).isNull()) << "a new waybill follows the save";
        EXPECT_EQ(scalar(stored).toString(), before.section(QLatin1Char('|'), 0, 2) + QStringLiteral("|Calle Nueva 5"));
        rt::WindowRegistry::closeAll();
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia = '3000061'"));
    }
}

} // namespace
