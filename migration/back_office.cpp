#include "migration/back_office.h"

#include "migration/ravo_param.h"
#include "runtime/sql/connectparams.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/sql/transaction.h"
#include "startup/standalone_read.h"
#include "startup/uo_transaction.h"

#include <QSqlDatabase>
#include <QStringList>

#include <limits>

namespace {

// One parameter of a procedure call, in the procedure's order: bound from the caller's value
// of that name (cast to the parameter's type, so a null or a value read with another type still
// finds the procedure), or a fixed literal.
struct Parameter
{
    const char *name;
    const char *type;     // of a bound value
    const char *literal;  // of a constant; null for a bound value
};

QString callText(const char *procedure, std::initializer_list<Parameter> parameters)
{
    QStringList named;
    for (const Parameter &p : parameters) {
        const QString name = QString::fromLatin1(p.name);
        const QString value = p.literal ? QString::fromLatin1(p.literal)
                                        : QStringLiteral("CAST(:%1 AS %2)").arg(name, QString::fromLatin1(p.type));
        named << name + QStringLiteral(" => ") + value;
    }
    return QStringLiteral("CALL admin.%1(%2)").arg(QString::fromLatin1(procedure), named.join(QStringLiteral(", ")));
}

const QString &clientesInsertarText()
{
    static const QString text = callText("sp_mm_clientes_insertar", {
        {"cliente", "numeric", nullptr},
        {"descripcion", "varchar", nullptr},
        {"documento", "varchar", nullptr},
        {"digito_verificador", "varchar", nullptr},
        {"direccion", "varchar", nullptr},
        {"localidad", nullptr, "0"},
        {"barrio", nullptr, "0"},
        {"telefono", "varchar", nullptr},
        {"celular", "varchar", nullptr},
        {"fax", nullptr, "null"},
        {"email", "varchar", nullptr},
        {"condicion_venta", nullptr, "2"},
        {"limite_credito", "numeric", nullptr},
        {"morosidad_dias_bloqueo", "numeric", nullptr},
        {"fecha_limite_credito", nullptr, "null"},
        {"contacto", "varchar", nullptr},
        {"lista", nullptr, "1"},
        {"zona", nullptr, "1"},
        {"pago_iva", "varchar", nullptr},
        {"tipo_cliente", nullptr, "0"},
        {"canal", nullptr, "0"},
        {"agente", nullptr, "0"},
        {"repositor", nullptr, "0"},
        {"fecha_ingreso", nullptr, "null"},
        {"empresa", nullptr, "null"},
        {"codigo_alternativo", nullptr, "null"},
        {"latitud", nullptr, "null"},
        {"longitud", nullptr, "null"},
    });
    return text;
}

QString insertarGuiaText(const char *tipoGuia)
{
    return callText("sp_mm_guias", {
        {"guia", "varchar", nullptr},
        {"empresa", "numeric", nullptr},
        {"tipo_guia", nullptr, tipoGuia},
        {"cliente", "numeric", nullptr},
        {"cliente_destino", nullptr, "0"},
        {"empresa_asociada", nullptr, "null"},
        {"fecha_guia", "date", nullptr},
        {"lista", nullptr, "1"},
        {"moneda", nullptr, "2"},
        {"item", "numeric", nullptr},
        {"producto", "varchar", nullptr},
        {"cantidad", nullptr, "1"},
        {"precio_venta_iva", "numeric", nullptr},
        {"condicion_venta", "numeric", nullptr},
        {"factura", "varchar", nullptr},
        {"compania_embarque", nullptr, "0"},
        {"compania_destino", nullptr, "0"},
        {"puerto_embarque", nullptr, "0"},
        {"puerto_destino", nullptr, "0"},
        {"tipo_cobro", nullptr, "1"},
        {"prioridad", nullptr, "1"},
        {"peso_bruto", "numeric", nullptr},
        {"peso_cobrar", "numeric", nullptr},
        {"u_m", nullptr, "1"},
        {"agencia", nullptr, "0"},
        {"observacion", nullptr, "null"},
        {"ruc", "varchar", nullptr},
        {"dv_ruc", nullptr, "null"},
        {"cliente_nombre", "varchar", nullptr},
    });
}

const QString &insertarGuiaText(TipoGuia tipo)
{
    static const QString transferencia = insertarGuiaText("2");
    static const QString prueba = insertarGuiaText("1");
    return tipo == TipoGuia::Prueba ? prueba : transferencia;
}

QString odbcItem(const char *key, const QString &value)
{
    return QString::fromLatin1(key) + QLatin1Char('=') + rt::dbparmOdbcValue(value) + QLatin1Char(';');
}

// An empty user or password is left out, so the data source's own settings apply.
QString connectText(const RavoParam &param)
{
    QString items = odbcItem("DSN", param.dsn);
    if (!param.usuario.isEmpty())
        items += odbcItem("UID", param.usuario);
    if (!param.clave.isEmpty())
        items += odbcItem("PWD", param.clave);
    return QStringLiteral("ConnectString='") + items + QLatin1Char('\'');
}

} // namespace

const QString BackOffice::errorTitle = QStringLiteral("SQL error");

QString pagoIva(const rt::Value &iva)
{
    return !iva.isNull() && iva.toString() == QLatin1String("G") ? QStringLiteral("S") : QStringLiteral("E");
}

bool backOfficeHoldsCustomer(const rt::Value &cliente)
{
    // a null goes as sent: the back office's own answer stands for it
    if (cliente.isNull())
        return true;
    const rt::Decimal number = cliente.toDecimal();
    return number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
}

BackOffice::BackOffice(rt::Transaction &sqlca)
{
    // the read leaves no transaction open on the shared connection
    const StandaloneRead standalone(&sqlca);
    const RavoParamRead read = readRavoParam(sqlca);
    m_password = read.param.clave;
    if (read.failure)
        m_errorText = *read.failure;
    else
        m_dbparm = connectText(read.param);
}

BackOffice::~BackOffice()
{
    if (m_sqlcb && m_sqlcb->isConnected()) {
        m_sqlcb->rollback();
        m_sqlcb->disconnect();
    }
}

bool BackOffice::connect()
{
    if (m_dbparm.isEmpty())
        return false; // the parameters could not be read: errorText() says why
    m_sqlcb = std::make_unique<uo_transaction>();
    m_sqlcb->setDbms(QStringLiteral("ODBC"));
    m_sqlcb->setAutocommit(false);
    // Every call is followed by a commit, or by a rollback when it fails (see ran()): a savepoint
    // per call would keep nothing and cost a round trip.
    m_sqlcb->setStatementSavepoints(false);
    m_sqlcb->setDbparm(m_dbparm);
    // without savepoints the driver runs in manual-commit mode: nothing is committed but by commit()
    return ran(m_sqlcb->connect());
}

bool BackOffice::isConnected() const
{
    return m_sqlcb && m_sqlcb->isConnected();
}

bool BackOffice::clientesInsertar(const ClienteRavo &c)
{
    if (!isConnected())
        return failed(QStringLiteral("No hay conexión con la base administrativa."), true);
    return ran(m_sqlcb->execute(clientesInsertarText(), {
        {QStringLiteral("cliente"), c.cliente},
        {QStringLiteral("descripcion"), c.descripcion},
        {QStringLiteral("documento"), c.documento},
        {QStringLiteral("digito_verificador"), c.digito_verificador},
        {QStringLiteral("direccion"), c.direccion},
        {QStringLiteral("telefono"), c.telefono},
        {QStringLiteral("celular"), c.celular},
        {QStringLiteral("email"), c.email},
        {QStringLiteral("limite_credito"), c.limite_credito},
        {QStringLiteral("morosidad_dias_bloqueo"), c.morosidad_dias_bloqueo},
        {QStringLiteral("contacto"), c.descripcion},
        {QStringLiteral("pago_iva"), c.pago_iva},
    }));
}

bool BackOffice::insertarGuia(const GuiaRavo &g)
{
    if (!isConnected())
        return failed(QStringLiteral("No hay conexión con la base administrativa."), true);
    return ran(m_sqlcb->execute(insertarGuiaText(g.tipo), {
        {QStringLiteral("guia"), g.guia},
        {QStringLiteral("empresa"), g.empresa},
        {QStringLiteral("cliente"), g.cliente},
        {QStringLiteral("fecha_guia"), g.fecha_guia},
        {QStringLiteral("item"), g.item},
        {QStringLiteral("producto"), g.producto},
        {QStringLiteral("precio_venta_iva"), g.precio_venta_iva},
        {QStringLiteral("condicion_venta"), g.condicion_venta},
        {QStringLiteral("factura"), g.factura},
        {QStringLiteral("peso_bruto"), g.peso},
        {QStringLiteral("peso_cobrar"), g.peso},
        {QStringLiteral("ruc"), g.ruc},
        {QStringLiteral("cliente_nombre"), g.cliente_nombre},
    }));
}

bool BackOffice::execute(const QString &statement)
{
    if (!isConnected())
        return failed(QStringLiteral("No hay conexión con la base administrativa."), true);
    return ran(m_sqlcb->execute(statement));
}

int BackOffice::sqlnrows() const
{
    return m_sqlcb ? m_sqlcb->sqlnrows() : 0;
}

bool BackOffice::commit()
{
    if (!isConnected())
        return failed(QStringLiteral("No hay conexión con la base administrativa."), true);
    return ran(m_sqlcb->commit());
}

void BackOffice::rollback()
{
    if (isConnected())
        m_sqlcb->rollback();
}

bool BackOffice::failed(const QString &text, bool connectionLost)
{
    m_errorText = rt::withoutSecrets(text, {m_password});
    m_connectionLost = connectionLost;
    return false;
}

// Any code but -1 is success (a statement that touches no row included); a failure is rolled
// back at once, so nothing of it rides on the next commit.
bool BackOffice::ran(int sqlcode)
{
    if (sqlcode != rt::Transaction::failure)
        return true;
    const QString text = m_sqlcb->sqlerrtext();
    const bool lost = rt::isConnectionLost(rt::SqlFailure{m_sqlcb->sqlstate(), text});
    if (m_sqlcb->isConnected())
        m_sqlcb->rollback();
    return failed(text, lost);
}
