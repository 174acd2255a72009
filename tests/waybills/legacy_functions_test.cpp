/*
 * Checks the volumetric weight function on its own, then opens a stored waybill and calls two form
 * functions directly to show that the row and the screen stay as they were.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "waybill_fixture.h"
#include "waybills/w_abm_guias_int.h"
#include "waybills/w_peso_vol.h"

namespace {

// Sizes are texts in metres with a decimal comma. 0,75 x 0,5 x 0,25 is 0.09375 m³, or 93750 cm³,
// and divided by 6000 gives 15.625. An empty text or letters count as 0, so the whole product is
// 0.
TEST(VolumetricWeightDialog, MultipliesTheMetresInSinglePrecision)
{
    const struct
    {
        const char *alto, *ancho, *largo;
        float weight;
    } cases[] = {{"0,75", "0,5", "0,25", 15.625f}, {"", "0,5", "0,25", 0.0f}, {"1", "1", "1", 1000000.0f / 6000.0f},
                 {"abc", "1", "1", 0.0f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(w_peso_vol::volumetricWeight(QString::fromLatin1(c.alto), QString::fromLatin1(c.ancho),
                                                     QString::fromLatin1(c.largo)),
                        c.weight)
            << c.alto;
}

class LegacyFunctionsTest : public waybills_test::WaybillSuite
{
};

// The functions of the earlier column layout address columns the waybill does not have: they
// change nothing and stop nothing.
TEST_F(LegacyFunctionsTest, ReachNothingOnTodaysWaybill)
{
    intl::test::DialogScript script;   // no box either
    const rt::OpenResult opened = rt::WindowRegistry::open(kWaybillForm, nullptr, rt::WindowParm::fromText(QStringLiteral("1000001")));
    ASSERT_TRUE(opened.ok());
    auto *form = qobject_cast<w_abm_guias_int *>(opened.window.data());
    auto *grid = form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos"));
    // Called directly on a loaded row; the two values read below must still be the stored ones.
    form->datosdestino();
    form->desprotege();
    EXPECT_EQ(grid->GetItemString(1, QStringLiteral("remi_desc")).toString(), QStringLiteral("Viajero Ocasional"));
    EXPECT_EQ(grid->GetItemString(1, QStringLiteral("pais")).toString(), QStringLiteral("901"));
    EXPECT_TRUE(script.messages().empty());
}

} // namespace
