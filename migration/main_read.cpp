/*
 * Runs one retrieve on the main connection while a temporary dberror handler turns the store's
 * error event into a message that is returned.
 */
#include "migration/main_read.h"

#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "startup/standalone_read.h"

std::optional<QString> retrieveFromMain(rt::DataStore &store, rt::Transaction &sqlca, const QVector<rt::Value> &arguments)
{
    std::optional<QString> failure;
    const QMetaObject::Connection handler =
        QObject::connect(&store, &rt::DataStore::dberror, &store, [&failure](rt::DbError &error) {
            failure = error.sqlerrtext;
            error.returnValue = 1;
        });
    store.SetTransObject(&sqlca);
    {
        const StandaloneRead standalone(&sqlca);
        // A negative result that raised no dberror still has to be answered, so the connection's
        // own error text stands in.
        if (store.Retrieve(arguments) < 0 && !failure)
            failure = sqlca.sqlerrtext();
    }
    // The handler writes to the local failure by reference, so it must not outlive this call on a
    // store that does.
    QObject::disconnect(handler);
    return failure;
}
