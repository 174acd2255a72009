#pragma once

#include "runtime/sql/connectparams.h"
#include "runtime/sql/sqlconnection.h"

#include <QHash>
#include <QSqlQuery>

#include <memory>

namespace rt {

// A connection through the QODBC driver to the PostgreSQL ODBC driver.
class OdbcConnection final : public SqlConnection
{
public:
    // The open connection, or null with *failure set.
    static std::unique_ptr<OdbcConnection> open(const OdbcParams &params, SqlFailure *failure);
    ~OdbcConnection() override;

    std::optional<SqlFailure> control(const QString &sql) override;
    StatementOutcome run(const QStringList &before, const HostSql &statement, const QList<Value> &values,
                         const QStringList &after, ResultUse use) override;
    bool plansStatementGroupsEachTime() const override { return true; }
    bool letDriverOpenTransactions() override;

private:
    OdbcConnection();
    QSqlQuery newQuery() const;

    // Prepared statements, by statement text: the system runs the same look-ups over and over,
    // and preparing costs the server a round trip.
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;
};

} // namespace rt
