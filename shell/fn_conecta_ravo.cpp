/*
 * Reads the back-office parameters through one transaction and uses them to connect another over
 * ODBC. Host and port are checked against a narrow character set before the connect text is built;
 * a rejected pair ends the attempt before the target transaction is changed. Both entry points
 * report problems in a message box and return 0 or -1, and the one without arguments only adds a
 * check that the global transactions exist.
 */
#include "shell/fn_conecta_ravo.h"

#include "runtime/sql/connectparams.h"
#include "runtime/window/dialogs.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/sql/transaction.h"
#include "globals/globals.h"
#include "startup/uo_transaction.h"

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("SQL error");

// Commas, parentheses, colons, equals signs and spaces are refused, since they could end or extend
// the HOST entry. Letters of any script pass, and so does an empty text.
bool isPlainHost(const QString &host)
{
    return std::all_of(host.cbegin(), host.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
    });
}

bool isPlainPort(const QString &port)
{
    // Compared with '0' to '9' rather than QChar::isDigit, which also accepts digits of other
    // scripts.
    return std::all_of(port.cbegin(), port.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

std::optional<QString> ravoConnectText(const RavoParam &param)
{
    if (!isPlainHost(param.servidor) || !isPlainPort(param.puerto))
        return std::nullopt;
    // With servidor "db1" and puerto "5000" this gives "tcpip(HOST=db1:5000,5000)". The finished
    // link is then quoted as a single value below.
    const QString commlinks = QStringLiteral("tcpip(HOST=") + param.servidor + QLatin1Char(':') + param.puerto
                              + QLatin1Char(',') + param.puerto + QLatin1Char(')');
    return QStringLiteral("ConnectString='Driver=") + rt::dbparmOdbcValue(param.driver)
           + QStringLiteral(";ServerName=") + rt::dbparmOdbcValue(param.engine)
           + QStringLiteral(";Database=") + rt::dbparmOdbcValue(param.basedatos)
           + QStringLiteral(";UID=") + rt::dbparmOdbcValue(param.usuario)
           + QStringLiteral(";PWD=") + rt::dbparmOdbcValue(param.clave)
           + QStringLiteral(";Commlinks=") + rt::dbparmOdbcValue(commlinks)
           + QStringLiteral(";',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'");
}

int fn_conecta_ravo(rt::Transaction &sqlca, rt::Transaction &ravo_trans)
{
    const RavoParamRead read = readRavoParam(sqlca);
    if (read.failure)
        rt::messageBox(kTitle, *read.failure);
    const RavoParam &param = read.param;
    const std::optional<QString> dbparm = ravoConnectText(param);
    if (!dbparm) {
        rt::messageBox(kTitle, QStringLiteral("El servidor o el puerto de ravo_param no son válidos: "
                                              "no se intentó la conexión."));
        return -1;
    }
    // The settings must be in place before connect, which takes no arguments. With autocommit off,
    // work on this connection needs an explicit commit.
    ravo_trans.setDbms(QStringLiteral("ODBC"));
    ravo_trans.setDbparm(*dbparm);
    ravo_trans.setAutocommit(false);
    ravo_trans.connect();
    if (ravo_trans.sqlcode() != 0) {
        // the transaction keeps passwords out of its messages already; this box makes sure
        rt::messageBox(kTitle, rt::withoutSecrets(ravo_trans.sqlerrtext(), {param.clave}));
        return -1;
    }
    return 0;
}

int fn_conecta_ravo()
{
    // Both pointers are tested before they are dereferenced, because the other overload takes
    // references and cannot receive a missing transaction.
    if (!globals::sqlca || !globals::ravo_trans) {
        rt::messageBox(kTitle, QStringLiteral("No hay conexión con la base administrativa para conectar."));
        return -1;
    }
    return fn_conecta_ravo(*globals::sqlca, *globals::ravo_trans);
}
