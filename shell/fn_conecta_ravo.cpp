#include "shell/fn_conecta_ravo.h"

#include "runtime/connectparams.h"
#include "runtime/dialogs.h"
#include "runtime/sqlfailure.h"
#include "runtime/transaction.h"
#include "shell/globals/globals.h"
#include "startup/uo_transaction.h"

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("SQL error");

// Reads the parameters; a failed read is shown and leaves the values not read empty.
RavoParam readRavoParam(rt::Transaction &sqlca)
{
    const rt::Value empty{QString()};
    rt::Value puerto = empty, servidor = empty, driver = empty, engine = empty, basedatos = empty,
              usuario = empty, clave = empty;
    sqlca.selectInto(QStringLiteral("select puerto , servidor , driver , engine , basedatos , usuario , clave "
                                    "from ravo_param where cod =1"),
                     {}, {&puerto, &servidor, &driver, &engine, &basedatos, &usuario, &clave});
    if (sqlca.sqlcode() != 0)
        rt::messageBox(kTitle, sqlca.sqlerrtext());
    // a null column counts as empty, so it cannot void the whole connect text
    const auto text = [](const rt::Value &value) { return value.isNull() ? QString() : value.toString(); };
    return {text(puerto), text(servidor), text(driver), text(engine), text(basedatos), text(usuario), text(clave)};
}

bool isPlainHost(const QString &host)
{
    return std::all_of(host.cbegin(), host.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
    });
}

bool isPlainPort(const QString &port)
{
    return std::all_of(port.cbegin(), port.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

std::optional<QString> ravoConnectText(const RavoParam &param)
{
    if (!isPlainHost(param.servidor) || !isPlainPort(param.puerto))
        return std::nullopt;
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
    const RavoParam param = readRavoParam(sqlca);
    const std::optional<QString> dbparm = ravoConnectText(param);
    if (!dbparm) {
        rt::messageBox(kTitle, QStringLiteral("El servidor o el puerto de ravo_param no son válidos: "
                                              "no se intentó la conexión."));
        return -1;
    }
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
    if (!globals::sqlca || !globals::ravo_trans) {
        rt::messageBox(kTitle, QStringLiteral("No hay conexión con la base administrativa para conectar."));
        return -1;
    }
    return fn_conecta_ravo(*globals::sqlca, *globals::ravo_trans);
}
