#pragma once

#include <QString>

namespace rt {
class DataStore;
}

namespace intl::test {

// A two-page report of waybills "G-1" .. "G-70" on A4: the customer of the page's first row in
// the page header, "Total Guías:" with the count of the page's waybills in the footer, the
// grand total of the amounts (10 per waybill number) in the summary.
constexpr int kSampleReportRows = 70;

// The customer of a row: "Cliente A" for rows 1 to 8, "Cliente B" for the next eight...
QString sampleCustomerOfRow(int row);

// Gives the store the sample report's data object and rows; false when it could not.
bool fillSampleReport(rt::DataStore &store);

} // namespace intl::test
