#pragma once

#include <memory>

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "support/window_driver.h"
#include "waybill_fixture.h"
#include "waybills/w_abm_guias_int.h"

namespace waybills_test {

using intl::test::WindowDriver;

inline const QString kGrid = QStringLiteral("dw_datos");
inline const QString kNumber = QStringLiteral("guias_internacionales_guia");

// The waybill form opened over the suite's world and typed into as the user does. Waybills
// numbered from 3 and 9 are the tests' own and go at the end of each test.
class WaybillFormTest : public WaybillSuite
{
protected:
    void TearDown() override
    {
        m_driver.reset();
        WaybillSuite::TearDown();
        admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia LIKE '3%' OR guia LIKE '9%'"));
    }

    w_abm_guias_int *openForm(const rt::WindowParm &parm = {})
    {
        m_driver = WindowDriver::open(kWaybillForm, parm);
        EXPECT_TRUE(m_driver);
        return qobject_cast<w_abm_guias_int *>(m_driver ? m_driver->window() : nullptr);
    }
    // Types into a field and leaves it with Tab, as the user does.
    void enter(const QString &column, const QString &text)
    {
        m_driver->clickCell(kGrid, column, 1);
        m_driver->typeInGrid(kGrid, text);
        m_driver->pressInGrid(kGrid, rt::vk::Tab);
    }
    void choose(const QString &column, const QString &shown)
    {
        m_driver->pickInGrid(kGrid, column, 1, shown);
        m_driver->pressInGrid(kGrid, rt::vk::Tab);
    }
    // An export parcel to Alfa, Arcadia, numbered `guia`, with nothing priced yet.
    void startExportParcel(const QString &guia)
    {
        enter(QStringLiteral("guias_internacionales_guia"), guia);
        choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
        choose(QStringLiteral("pais"), QStringLiteral("Arcadia"));
        choose(QStringLiteral("ciudad"), QStringLiteral("Alfa"));
        choose(QStringLiteral("tipo"), QStringLiteral("PAQ"));
    }
    // A click on a check box ticks or clears it.
    void tick(const QString &column) { m_driver->clickCell(kGrid, column, 1); }
    rt::DataGrid *grid() { return m_driver->grid(kGrid); }
    rt::Value item(const QString &column) { return grid()->GetItem(1, column); }
    QString text(const QString &column) { return item(column).toString(); }
    QString attribute(const QString &object, const QString &attribute)
    {
        return grid()->Describe(object + QLatin1Char('.') + attribute);
    }
    void expectAmount(const QString &column, const char *expected)
    {
        const rt::Value v = item(column);
        if (!expected) {
            EXPECT_TRUE(v.isNull()) << column.toStdString() << " = " << v.toString().toStdString();
            return;
        }
        ASSERT_FALSE(v.isNull()) << column.toStdString();
        EXPECT_EQ(v.toDecimal(), dec(expected)) << column.toStdString() << " = " << v.toString().toStdString();
    }
    WindowDriver &driver() { return *m_driver; }

private:
    std::unique_ptr<WindowDriver> m_driver;
};

} // namespace waybills_test
