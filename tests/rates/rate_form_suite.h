#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "rate_form_driver.h"
#include "rates_fixture.h"
#include "runtime/window/window_registry.h"

namespace rates_test {

// A rate form opened over the rows `seed` writes, driven as the user drives it.
class RateFormSuite : public RatesSuite
{
protected:
    // The grids both forms name alike: the zone, its countries, its cities and its prices.
    static inline const QString kZone = QStringLiteral("dw_datos");
    static inline const QString kCountries = QStringLiteral("dw_detalles");
    static inline const QString kCities = QStringLiteral("dw_detalles2");
    static inline const QString kPrices = QStringLiteral("dw_detalles3");

    RateFormSuite(QString formClass, QString seed) : m_formClass(std::move(formClass)), m_seed(std::move(seed)) {}

    void SetUp() override
    {
        RatesSuite::SetUp();
        admin(m_seed);
        m_driver = intl::test::WindowDriver::open(m_formClass);
        ASSERT_TRUE(m_driver);
    }

    intl::test::WindowDriver &driver() { return *m_driver; }
    rt::DataGrid *grid(const QString &name) { return m_driver->grid(name); }
    void typeCell(const QString &g, const char *column, long row, const QString &text)
    {
        rates_test::enterCell(driver(), g, QString::fromLatin1(column), row, text);
    }
    void pickCell(const QString &g, const char *column, long row, const QString &shown)
    {
        driver().pickInGrid(g, QString::fromLatin1(column), row, shown);
    }
    // The zone number typed into the form's zone grid, which reads the zone.
    void typeZone(const QString &zone) { typeCell(kZone, "zona", 1, zone); }

private:
    QString m_formClass;
    QString m_seed;
    std::unique_ptr<intl::test::WindowDriver> m_driver;
};

} // namespace rates_test
