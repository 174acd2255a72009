/*
 * Registers a QtSql connection under a generated name without opening it, finds it by that name
 * when a handle is needed, and removes it on destruction. The other virtual methods are fallbacks:
 * declareAndFetch() makes two run() calls, and the send-ahead methods behave as if nothing was
 * sent.
 */
#include "runtime/sql/sqlconnection.h"

#include <atomic>

namespace rt {

namespace {

QString uniqueConnectionName()
{
    // Atomic, so connections made at once in several threads get different names; addDatabase()
    // would replace one of the same name.
    static std::atomic<int> counter{0};
    return QStringLiteral("rt_transaction_%1").arg(++counter);
}

} // namespace

SqlConnection::SqlConnection(const QString &qtDriver)
    : m_name(uniqueConnectionName()), m_qtDriver(qtDriver)
{
    QSqlDatabase::addDatabase(qtDriver, m_name);
}

SqlConnection::~SqlConnection()
{
    // False keeps the lookup from opening a closed connection. This temporary handle is gone
    // before removeDatabase() runs.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

StatementOutcome SqlConnection::declareAndFetch(const QStringList &before, const HostSql &declare,
                                                const QList<Value> &values, const QString &fetch)
{
    StatementOutcome declared = run(before, declare, values, {}, ResultUse::Held);
    // A failed declare ends here: fetching would replace its failure with one about a missing
    // cursor.
    if (!declared.result)
        return declared;
    return run({}, HostSql(fetch), {}, {}, ResultUse::Held);
}

bool SqlConnection::send(const HostSql &, const QList<Value> &)
{
    return false;
}

bool SqlConnection::answered()
{
    return true;
}

StatementOutcome SqlConnection::receive()
{
    return StatementOutcome{std::nullopt, runtimeFailure(QStringLiteral("HY010"),
                                                         QStringLiteral("No se envió ninguna sentencia por adelantado"))};
}

void SqlConnection::cancelSent() {}

int SqlConnection::socket() const
{
    return -1;
}

bool SqlConnection::isOpen() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase SqlConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

std::optional<SqlFailure> SqlConnection::missingQtDriver() const
{
    if (database().isValid())
        return std::nullopt;
    return runtimeFailure(QStringLiteral("IM003"),
                          QStringLiteral("No se pudo cargar el controlador %1 de Qt").arg(m_qtDriver));
}

QString sessionSettings()
{
    return QStringLiteral("SET DateStyle TO ISO; SET lock_timeout = '%1s'").arg(kLockWaitSeconds);
}

} // namespace rt
