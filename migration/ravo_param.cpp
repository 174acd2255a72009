/*
 * Reads the back-office parameters with a single select and turns its outcome into a value plus an
 * optional failure text. Missing row and driver error are told apart by the transaction's sqlcode.
 */
#include "migration/ravo_param.h"

#include "runtime/sql/transaction.h"

RavoParamRead readRavoParam(rt::Transaction &sqlca)
{
    // The targets start as empty strings, so after a failed select the code below still builds a
    // usable RavoParam.
    const rt::Value empty{QString()};
    rt::Value puerto = empty, servidor = empty, driver = empty, engine = empty, basedatos = empty,
              usuario = empty, clave = empty, dsn = empty;
    sqlca.selectInto(QStringLiteral("select puerto , servidor , driver , engine , basedatos , usuario , clave , dsn "
                                    "from ravo_param where cod =1"),
                     {}, {&puerto, &servidor, &driver, &engine, &basedatos, &usuario, &clave, &dsn});
    RavoParamRead read;
    if (sqlca.sqlcode() == rt::Transaction::notFound)
        read.failure = QStringLiteral("No existen los parámetros de la base administrativa (ravo_param, cod 1).");
    else if (sqlca.sqlcode() != rt::Transaction::success)
        read.failure = sqlca.sqlerrtext();
    // a null column counts as empty, so it cannot void a whole connect text
    const auto text = [](const rt::Value &value) { return value.isNull() ? QString() : value.toString(); };
    // The list fills RavoParam by position, so it must keep the order of the struct's fields. The
    // data source is trimmed so that a name of blanks takes the default below.
    read.param = {text(puerto), text(servidor), text(driver), text(engine), text(basedatos), text(usuario), text(clave),
                  text(dsn).trimmed()};
    if (read.param.dsn.isEmpty())
        read.param.dsn = QStringLiteral("ravo");
    return read;
}
