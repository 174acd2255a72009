/*
 * Builds a small report definition in code, registers it once per process and fills a store with
 * predictable rows, so that tests can work out each expected text and total. The rows come from
 * plain formulas on the row number, and no database is read.
 */
#include "support/sample_report.h"

#include "runtime/datastore/datastore.h"

using namespace Qt::StringLiterals;

namespace intl::test {

namespace {

void registerSampleReport()
{
    rt::DataObjectBuilder b(u"r_prueba_guias"_s, rt::Presentation::Report);
    b.band(u"header"_s, 400).band(u"detail"_s, 80).band(u"footer"_s, 100).band(u"summary"_s, 100);
    // The customer column sits in the header band, so it prints once a page and not on each line.
    b.column(u"cliente"_s, u"char(40)"_s).band(u"header"_s).at(20, 20, 1200, 70);
    b.text(u"titulo_t"_s, u"Guías por cliente"_s).band(u"header"_s).at(1400, 20, 1000, 70);
    b.column(u"guia"_s, u"char(13)"_s).label(u"Guía"_s, 20, 320, 400, 70).at(20, 4, 400, 70);
    b.column(u"importe"_s, u"decimal(2)"_s).format(u"#,##0.00"_s).label(u"Importe"_s, 500, 320, 400, 70).at(500, 4, 400, 70);
    b.text(u"pie_t"_s, u"Total Guías:"_s).band(u"footer"_s).at(20, 10, 500, 70);
    b.compute(u"compute_1"_s, u"count(guia for page)"_s).band(u"footer"_s).at(600, 10, 300, 70);
    b.text(u"resumen_t"_s, u"Importe total:"_s).band(u"summary"_s).at(20, 10, 500, 70);
    // Over all 70 rows this comes to 10 * (1 + ... + 70) = 24850.
    b.compute(u"compute_2"_s, u"sum(importe for all)"_s).format(u"#,##0.00"_s).band(u"summary"_s).at(600, 10, 500, 70);
    b.property(u"print.paper.size"_s, u"9"_s);
    rt::registerDataObject(b.build());
}

} // namespace

QString sampleCustomerOfRow(int row)
{
    // Integer division makes groups of eight: row 8 gives 7 / 8 = 0, "A"; row 9 gives 1, "B"; row
    // 70 gives 8, "I", a last group of six.
    return u"Cliente %1"_s.arg(QChar(u'A' + (row - 1) / 8));
}

bool fillSampleReport(rt::DataStore &store)
{
    // The registry outlives the store, so a later call finds the definition there and only fills
    // rows.
    if (!rt::DataObjectRegistry::instance().contains(u"r_prueba_guias"_s))
        registerSampleReport();
    if (store.setDataObject(u"r_prueba_guias"_s) != 1)
        return false;
    for (int i = 1; i <= kSampleReportRows; ++i) {
        const long row = store.InsertRow(0);
        if (row < 1)
            return false;
        // Values go to the row number InsertRow returned, not to the loop's counter.
        store.SetItem(row, u"cliente"_s, rt::Value(sampleCustomerOfRow(i)));
        store.SetItem(row, u"guia"_s, rt::Value(u"G-%1"_s.arg(i)));
        store.SetItem(row, u"importe"_s, rt::Value(rt::Decimal(10 * i)));
    }
    return true;
}

} // namespace intl::test
