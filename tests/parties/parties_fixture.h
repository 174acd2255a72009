#pragma once

#include "support/windows/window_suite.h"

namespace parties_test {

// A suite over a scratch copy of the empty main database: sqlca connected as the login leaves it
// (auto-commit off), the skin off, the recipient and agent windows registered. Each test starts
// from the same small set of countries, cities, zones, recipients and agents:
//   countries 032 Argentina (cities 1 Buenos Aires, 2 Cordoba), 076 Brasil (1 Sao Paulo),
//   152 Chile (no city); zones 1 Norte, 2 Sur;
//   recipients 1 Juan Perez, 2 vanesa Ortiz, 3 Ana O'Brien, 41 Juana Paez, 5 Pedro Juarez;
//   agents 0 Agente Cero, 1 Alfa, 2 Beta, 3 alba, 4 O'Neil Cargo; agent 2 serves zone 1.
class PartiesSuite : public intl::test::WindowSuite
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the database refuse to delete this row of the table (keyed by `column`).
    static void refuseDelete(const QString &table, const QString &column, int key);
};

} // namespace parties_test
