/*
 * Times a browse's data store from the client's side, printing for each text the mean time to a
 * first screen and to the whole answer. A single store serves all the texts, and each round
 * searches twice: the first timing stops when Retrieve returns, the second goes on through
 * readAllRows.
 */
#include "bench/support/store_search.h"

#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"

#include <QElapsedTimer>

#include <cstdio>

namespace bench {

void timeStoreSearch(rt::Transaction &tx, const rt::DataObject &object, const QString &title, const QStringList &texts,
                     int iterations)
{
    rt::DataStore store;
    store.setDataObject(object);
    store.SetTransObject(&tx);
    std::printf("\n%s: client ms from the search to the rows held in the data store\n%-22s %14s %14s %10s\n",
                qPrintable(title), "text", "first screen", "every row", "rows");
    for (const QString &text : texts) {
        double firstMs = 0;
        double wholeMs = 0;
        long rows = 0;
        for (int i = 0; i < iterations; ++i) {
            QElapsedTimer clock;
            clock.start();
            store.Retrieve(rt::Value(text));
            firstMs += double(clock.nsecsElapsed()) / 1e6;
            // Emptied between the two timings, while neither counts it, so that the second search
            // starts from a store without rows.
            store.Reset();
            clock.restart();
            store.Retrieve(rt::Value(text));
            store.readAllRows();
            wholeMs += double(clock.nsecsElapsed()) / 1e6;
            rows = store.RowCount();
        }
        std::printf("%-22s %14.2f %14.2f %10ld\n", qPrintable(text), firstMs / iterations, wholeMs / iterations, rows);
    }
    store.Reset();
}

} // namespace bench
