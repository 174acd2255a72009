// TEMPORARY local stub until the transaction lands (not committed)
#include "runtime/datastore.h"
namespace rt {
int DataStore::SetTransObject(Transaction *t) { m_transaction = reinterpret_cast<QObject *>(t); return 1; }
Transaction *DataStore::transObject() const { return nullptr; }
long DataStore::Retrieve(const QVector<Value> &) { return -1; }
int DataStore::Update(bool, bool) { return -1; }
int DataStore::SetSQLSelect(const QString &sql) { m_object.select = sql; return 1; }
}
