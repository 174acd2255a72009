#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "basewindows/edit_conflict.h"
#include "rate_form_driver.h"
#include "rates_fixture.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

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

    // After this clerk read the zone, another user changes the price of its first price row
    // (`change`, on a connection of its own, committed) to `theirs`; the clerk types `typed`
    // (`typedValue`) over it and saves: refused with the one box every form shows, which leaves
    // nothing open. No keeps what the clerk typed; Yes reads the zone again, with their price.
    void expectAnotherUsersPriceToldOnce(const QString &change, const QString &typed, const rt::Decimal &typedValue,
                                         const rt::Decimal &theirs)
    {
        admin(change);
        typeCell(kPrices, "precio", 1, typed);
        for (const int answer : {2, 1}) {
            SCOPED_TRACE(answer == 1 ? "read again" : "keep the typing");
            intl::test::DialogScript script;
            script.expectMessage(QStringLiteral("Error de grabacion"), kEditConflictText, answer);
            driver().click(QStringLiteral("cb_1"));
            script.verify();
            EXPECT_FALSE(transactionOpen());
            EXPECT_EQ(grid(kPrices)->GetItemDecimal(1, QStringLiteral("precio")).toDecimal(),
                      answer == 1 ? theirs : typedValue);
        }
        EXPECT_EQ(grid(kPrices)->GetRowStatus(1), rt::ItemStatus::NotModified);
    }

private:
    QString m_formClass;
    QString m_seed;
    std::unique_ptr<intl::test::WindowDriver> m_driver;
};

} // namespace rates_test
