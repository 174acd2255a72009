#pragma once

#include <QString>
#include <QStringList>

namespace rt {
class Transaction;
struct DataObject;
}

namespace bench {

// Times a browse's data store on the client, from Retrieve with the searched text to the first
// screen held, beside the same Retrieve with every row read, `iterations` times each through
// `tx`, and prints the mean times and the rows of the whole answer under a title.
void timeStoreSearch(rt::Transaction &tx, const rt::DataObject &object, const QString &title, const QStringList &texts,
                     int iterations);

} // namespace bench
