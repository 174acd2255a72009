#pragma once

#include "runtime/connectparams.h"
#include "runtime/sqlconnection.h"

#include <memory>

namespace rt {

struct LibPq;

// A connection through the native QPSQL driver. QPSQL opens and closes it; statements go
// through libpq on the driver's own connection handle, because QPSQL writes bound values into
// the text of an EXECUTE and cannot prepare a CALL at all, while libpq sends every value as a
// parameter apart from the statement.
class PgConnection final : public SqlConnection
{
public:
    // The open connection, or null with *failure set.
    static std::unique_ptr<PgConnection> open(const NativeParams &params, SqlFailure *failure);
    ~PgConnection() override;

    std::optional<SqlFailure> control(const QString &sql) override;
    StatementOutcome run(const HostSql &statement, const QList<Value> &values, ResultUse use) override;

private:
    PgConnection();

    const LibPq *m_libpq = nullptr;
    void *m_handle = nullptr; // the driver's PGconn
};

} // namespace rt
