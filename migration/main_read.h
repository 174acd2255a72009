#pragma once

#include "runtime/value/value.h"

#include <QString>
#include <QVector>

#include <optional>

namespace rt {
class DataStore;
class Transaction;
}

// Retrieves a transfer's data store through the main connection without leaving a transaction
// open on it. The store's own database-error box is kept back: the failure's message is answered
// instead, for the press to report; none when the rows were read.
std::optional<QString> retrieveFromMain(rt::DataStore &store, rt::Transaction &sqlca, const QVector<rt::Value> &arguments);
