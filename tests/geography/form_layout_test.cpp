/*
 * Checks the measured geometry of three master-and-detail forms: window size, button size and
 * place, and the order of the grids and buttons. Each test opens one form through open, which
 * keeps the driver that windowSize and place then read, so it has to succeed before either is
 * called. The expected numbers are in the units rt::unitGeometry returns. Exact figures pin what
 * is fixed, while the other checks compare edges, so a control may move as long as the order
 * holds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "country_fixture.h"
#include "runtime/window/layout_units.h"
#include "support/window_driver.h"

using intl::test::WindowDriver;

namespace {

const QSize kButton(402, 112);

// The master-and-detail forms of the geography: where the window and its controls stand.
class GeographyFormLayoutTest : public geography_test::CountrySuite
{
protected:
    // The assertion ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE; without
    // that, a form that failed to open would leave place reading through a null driver.
    void open(const QString &form)
    {
        m_driver = WindowDriver::open(form);
        ASSERT_TRUE(m_driver);
    }
    QSize windowSize() const { return rt::unitGeometry(m_driver->window()).size(); }
    QRect place(const char *control) const
    {
        return rt::unitGeometry(m_driver->control(QString::fromLatin1(control)));
    }
    // Every control shown lies inside the window.
    void expectAllInside(std::initializer_list<const char *> controls) const
    {
        // QRect::contains accepts a control that touches the window's edge but not a null
        // rectangle, so a control without any size fails too.
        const QRect window(QPoint(0, 0), windowSize());
        for (const char *control : controls)
            EXPECT_TRUE(window.contains(place(control))) << control;
    }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

TEST_F(GeographyFormLayoutTest, TheZoneFormKeepsTheAncestorsWindowAndButtonRow)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("w_abm_zonas_int")));
    EXPECT_EQ(windowSize(), QSize(3771, 2548));
    for (const char *button : {"cb_1", "cb_5", "cb_6", "cb_3"}) {
        EXPECT_EQ(place(button).size(), kButton) << button;
        EXPECT_EQ(place(button).y(), 2204) << button;
    }
    // Aceptar and Cerrar at the left, an Eliminar Item under the right end of each detail grid
    EXPECT_EQ(place("cb_1").x(), 247);
    // QRect::right is left + width - 1: cb_1 ends at 247 + 402 - 1 = 648, so cb_5 may begin at 649
    // at the earliest.
    EXPECT_LT(place("cb_1").right(), place("cb_5").left());
    EXPECT_LT(place("cb_5").right(), place("cb_6").left());
    EXPECT_EQ(place("cb_6").right(), place("dw_1").right());
    EXPECT_EQ(place("cb_3").right(), place("dw_detalles").right());
    // the zone over the tariff on the left, the countries on the right
    EXPECT_EQ(place("dw_datos").left(), place("dw_1").left());
    EXPECT_LT(place("dw_datos").bottom(), place("dw_1").top());
    EXPECT_LT(place("dw_1").right(), place("dw_detalles").left());
    EXPECT_LT(place("dw_detalles").bottom(), 2204);
    expectAllInside({"dw_datos", "dw_1", "dw_detalles", "cb_1", "cb_5", "cb_6", "cb_3"});
}

TEST_F(GeographyFormLayoutTest, TheLocalityFormTakesTheAncestorsSizeAndPlaces)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("w_abm_localidadesint")));
    EXPECT_EQ(windowSize(), QSize(3771, 2548));
    EXPECT_EQ(place("cb_1"), QRect(247, 2204, 402, 112));
    EXPECT_EQ(place("cb_3"), QRect(1138, 2204, 402, 112));
    // The row ends inside the window, at 3099 + 402 = 3501 of 3771 across and 2204 + 112 = 2316 of
    // 2548 down, so the list below needs only the two data areas.
    EXPECT_EQ(place("cb_5"), QRect(3099, 2204, 402, 112));
    EXPECT_LT(place("dw_datos").bottom(), place("dw_detalles").top());
    expectAllInside({"dw_datos", "dw_detalles"});
}

TEST_F(GeographyFormLayoutTest, TheCountryFormPlacesItsThreeButtonsInItsOwnSmallerWindow)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("w_abm_paises")));
    EXPECT_EQ(windowSize(), QSize(1710, 1164));
    const QRect aceptar = place("cb_1");
    const QRect eliminarItem = place("cb_3");
    const QRect cerrar = place("cb_5");
    // The tops are compared with cb_1's, not with a number, so the row may move as a whole.
    for (const QRect &button : {aceptar, eliminarItem, cerrar}) {
        EXPECT_EQ(button.size(), kButton);
        EXPECT_EQ(button.y(), aceptar.y());
    }
    EXPECT_LT(aceptar.right(), eliminarItem.left());
    EXPECT_LT(eliminarItem.right(), cerrar.left());
    // the cities under the country, one width, both above the buttons
    EXPECT_EQ(place("dw_datos").left(), place("dw_detalles").left());
    EXPECT_EQ(place("dw_datos").width(), place("dw_detalles").width());
    EXPECT_LT(place("dw_datos").bottom(), place("dw_detalles").top());
    EXPECT_LT(place("dw_detalles").bottom(), aceptar.top());
    expectAllInside({"dw_datos", "dw_detalles", "cb_1", "cb_3", "cb_5"});
}

} // namespace
