#pragma once

#include <QHash>
#include <QSet>

#include "support/windows/window_suite.h"
#include "waybills/charge_computation.h"

namespace waybills_test {

// A suite over a scratch copy of the empty database with a small world of its own: countries
// 901 to 904 with their cities, export and import zones, tariffs with prices easy to work out
// by hand, fuel and insurance periods around today, customers and earlier waybills. sqlca is
// connected as the login leaves it (auto-commit off), the skin is off and the waybill windows
// and lists are registered.
class WaybillSuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
};

// A waybill row held in memory, for pricing without the form.
class MemoryChargeRow : public ChargeRow
{
public:
    rt::Value item(const QString &column) const override;
    void setItem(const QString &column, const rt::Value &value) override { m_values.insert(column, value); }
    bool written(const QString &column) const { return m_values.contains(column); }
    // The columns read so far.
    const QSet<QString> &read() const { return m_read; }

private:
    QHash<QString, rt::Value> m_values;
    mutable QSet<QString> m_read;
};

// A decimal from its plain text ("12.5").
rt::Decimal dec(const char *text);

} // namespace waybills_test
