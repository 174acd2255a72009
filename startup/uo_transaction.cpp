/*
 * Wraps four database routines as methods of the connection class. The three public functions run
 * as a select of one value into a variable that starts as a typed null, while the back-office
 * routine is called as a procedure with named arguments. Failures are not raised here: the caller
 * reads sqlcode after the call.
 */
#include "startup/uo_transaction.h"

namespace {

// A default QDate is invalid, so a date left untouched in ClienteBackOffice goes to the database
// as null.
rt::Value dateOrNull(const QDate &date)
{
    return date.isValid() ? rt::Value(date) : rt::Value::null(rt::ValueType::Date);
}

} // namespace

uo_transaction::uo_transaction(QObject *parent) : rt::Transaction(parent) {}

std::int32_t uo_transaction::fn_execdyn(QString &query)
{
    rt::Value result = rt::Value::null(rt::ValueType::Long);
    // The text travels as the bound parameter :query, not as part of the statement.
    selectInto(QStringLiteral("SELECT public.fn_execdyn(:query)"), {{QStringLiteral("query"), query}}, {&result});
    // The result is still null when the select brings nothing back, and then reads as 0.
    return result.toLong();
}

QString uo_transaction::sp_impresion()
{
    rt::Value result = rt::Value::null(rt::ValueType::String);
    selectInto(QStringLiteral("SELECT public.sp_impresion()"), {}, {&result});
    return result.toString();
}

std::int32_t uo_transaction::fn_password(QString &usuario, QString &new_pass)
{
    rt::Value result = rt::Value::null(rt::ValueType::Long);
    // The names in the list must match the placeholders in the statement.
    selectInto(QStringLiteral("SELECT public.fn_password(:usuario, :new_pass)"),
               {{QStringLiteral("usuario"), usuario}, {QStringLiteral("new_pass"), new_pass}}, {&result});
    return result.toLong();
}

void uo_transaction::sp_mm_clientes_insertar(const ClienteBackOffice &c)
{
    // The names must be those of the procedure's parameters. Only the two dates pass through
    // dateOrNull; limite_credito is already a Value and can be null itself. The three closing
    // nulls each state their type.
    call(QStringLiteral("\"admin\".\"sp_mm_clientes_insertar\""),
         {
             {QStringLiteral("cliente"), c.cliente},
             {QStringLiteral("descripcion"), c.descripcion},
             {QStringLiteral("documento"), c.documento},
             {QStringLiteral("digito_verificador"), c.digito_verificador},
             {QStringLiteral("direccion"), c.direccion},
             {QStringLiteral("localidad"), c.localidad},
             {QStringLiteral("barrio"), c.barrio},
             {QStringLiteral("telefono"), c.telefono},
             {QStringLiteral("celular"), c.celular},
             {QStringLiteral("fax"), c.fax},
             {QStringLiteral("email"), c.email},
             {QStringLiteral("condicion_venta"), c.condicion_venta},
             {QStringLiteral("limite_credito"), c.limite_credito},
             {QStringLiteral("fecha_limite_credito"), dateOrNull(c.fecha_limite_credito)},
             {QStringLiteral("morosidad_dias_bloqueo"), c.morosidad_dias_bloqueo},
             {QStringLiteral("contacto"), c.contacto},
             {QStringLiteral("lista"), c.lista},
             {QStringLiteral("zona"), c.zona},
             {QStringLiteral("pago_iva"), c.pago_iva},
             {QStringLiteral("tipo_cliente"), c.tipo_cliente},
             {QStringLiteral("canal"), c.canal},
             {QStringLiteral("agente"), c.agente},
             {QStringLiteral("repositor"), c.repositor},
             {QStringLiteral("fecha_ingreso"), dateOrNull(c.fecha_ingreso)},
             {QStringLiteral("empresa"), c.empresa},
             {QStringLiteral("codigo_alternativo"), rt::Value::null(rt::ValueType::String)},
             {QStringLiteral("latitud"), rt::Value::null(rt::ValueType::Decimal)},
             {QStringLiteral("longitud"), rt::Value::null(rt::ValueType::Decimal)},
         });
}
