#include "waybills/waybill_transfer.h"

#include <memory>

#include "runtime/datagrid.h"
#include "runtime/datastore.h"
#include "runtime/dialogs.h"
#include "runtime/transaction.h"
#include "shell/fn_conecta_ravo.h"

namespace {

const QString kSqlError = QStringLiteral("SQL error");

// The statement, line by line as it is kept; the waybill number is bound.
const QString kSelect = QStringLiteral(
    "select guias_internacionales.guia, fec_rec, remi_desc, cons_desc, guias_internacionales.pais, "
    "ciudades_int.descripcion, iva, clientes.clientes, "
    "cast(case when coalesce(iva,'G')='G' then (total - coalesce(seguro_total,0) - coalesce(otros,0))*0.75 "
    "else (total - coalesce(seguro_total,0) - coalesce(otros,0)) end as numeric(10,2)) exento, "
    "cast(case when coalesce(iva,'G')='G' then ((total - coalesce(seguro_total,0) - coalesce(otros,0))*0.25)*1.1 "
    "else 0 end as numeric(10,2)) gravado, "
    "cast ((coalesce(seguro_total,0)*1.1) as numeric(10,2)) seguro, "
    "cast ((coalesce(otros,0)*1.1) as numeric(10,2)) otros, "
    "sucursal_fac sucursal_fac "
    "from guias_internacionales "
    "inner join ciudades_int on ciudades_int.ciudad=guias_internacionales.ciudad "
    "and ciudades_int.pais=guias_internacionales.pais "
    "left outer join clientes on guias_internacionales.clientes=clientes.clientes "
    "where guias_internacionales.guia = :cod");

bool aboveZero(const rt::Value &v)
{
    return !v.isNull() && v.toDecimal() > 0;
}

// The values every line of one waybill shares.
struct WaybillHead
{
    rt::Value guia;
    int empresa = 1;
    rt::Value cliente;
    rt::Value fecha;
    rt::Value factura;
    int condicion = 1;
    rt::Value ruc;
    rt::Value nombre;
};

WaybillHead headOf(const rt::DataStore &store, long row, const rt::DataGrid &form)
{
    WaybillHead h;
    h.guia = store.GetItemString(row, QStringLiteral("guias_internacionales_guia"));
    h.fecha = store.GetItemDate(row, QStringLiteral("guias_internacionales_fec_rec"));
    h.empresa = backOfficeBranch(store.GetItemString(row, QStringLiteral("sucursal_fac")));
    // the invoice as the screen shows it: an empty one means a credit sale
    h.factura = form.GetItemString(1, QStringLiteral("factura"));
    if (!h.factura.isNull() && h.factura.toString().isEmpty()) {
        h.factura = rt::Value::null(rt::ValueType::String);
        h.condicion = 2;
    }
    const rt::Value cliente = store.GetItemNumber(row, QStringLiteral("clientes_clientes"));
    if (cliente.isNull()) {
        h.cliente = rt::Value::fromLong(0);
        h.ruc = form.GetItemString(1, QStringLiteral("remi_ruc"));
        h.nombre = form.GetItemString(1, QStringLiteral("remi_desc"));
    } else {
        h.cliente = rt::Value::fromLong(cliente.toDecimal().convert_to<long long>());
        h.ruc = rt::Value::null(rt::ValueType::String);
        h.nombre = rt::Value::null(rt::ValueType::String);
    }
    return h;
}

rt::Binds lineBinds(const WaybillHead &h, const BackOfficeLine &line)
{
    const rt::Value none = rt::Value::null(rt::ValueType::Decimal);
    const rt::Value noText = rt::Value::null(rt::ValueType::String);
    const auto n = [](int v) { return rt::Value(rt::Decimal(v)); };
    return {{QStringLiteral("guia"), h.guia},
            {QStringLiteral("empresa"), n(h.empresa)},
            {QStringLiteral("tipo_guia"), n(2)},
            {QStringLiteral("cliente"), h.cliente},
            {QStringLiteral("cliente_destino"), n(0)},
            {QStringLiteral("empresa_asociada"), none},
            {QStringLiteral("fecha_guia"), h.fecha},
            {QStringLiteral("lista"), n(1)},
            {QStringLiteral("moneda"), n(2)},
            {QStringLiteral("item"), n(line.item)},
            {QStringLiteral("producto"), rt::Value(line.producto)},
            {QStringLiteral("cantidad"), n(1)},
            {QStringLiteral("precio_venta_iva"), line.amount},
            {QStringLiteral("condicion_venta"), n(h.condicion)},
            {QStringLiteral("factura"), h.factura},
            {QStringLiteral("compania_embarque"), n(0)},
            {QStringLiteral("compania_destino"), n(0)},
            {QStringLiteral("puerto_embarque"), n(0)},
            {QStringLiteral("puerto_destino"), n(0)},
            {QStringLiteral("tipo_cobro"), n(1)},
            {QStringLiteral("prioridad"), n(1)},
            // the back office is told one kilogram, whatever the waybill weighs
            {QStringLiteral("peso_bruto"), n(1)},
            {QStringLiteral("peso_cobrar"), n(1)},
            {QStringLiteral("u_m"), n(1)},
            {QStringLiteral("agencia"), n(0)},
            {QStringLiteral("observacion"), noText},
            {QStringLiteral("ruc"), h.ruc},
            {QStringLiteral("dv_ruc"), noText},
            {QStringLiteral("cliente_nombre"), h.nombre}};
}

} // namespace

rt::DataObject ds_guias()
{
    rt::DataObjectBuilder b(kDsGuias, rt::Presentation::Tabular);
    b.select(kSelect).argument(QStringLiteral("cod"), QStringLiteral("string"));
    const struct
    {
        const char *name, *type;
    } columns[] = {
        {"guias_internacionales_guia", "char(13)"}, {"guias_internacionales_fec_rec", "date"},
        {"guias_internacionales_remi_desc", "char(150)"}, {"guias_internacionales_cons_desc", "char(150)"},
        {"guias_internacionales_pais", "char(3)"}, {"ciudades_int_descripcion", "char(150)"},
        {"clientes_iva", "char(1)"}, {"clientes_clientes", "decimal(0)"}, {"exento", "decimal(2)"},
        {"gravado", "decimal(2)"}, {"seguro", "decimal(2)"}, {"otros", "decimal(2)"}, {"sucursal_fac", "char(3)"},
    };
    for (const auto &c : columns)
        b.column(QString::fromLatin1(c.name), QString::fromLatin1(c.type));
    return b.build();
}

QVector<BackOfficeLine> backOfficeLines(const rt::Value &gravado, const rt::Value &exento, const rt::Value &seguro,
                                        const rt::Value &otros)
{
    QVector<BackOfficeLine> lines{{1, QStringLiteral("002"), rt::Value(rt::Decimal(0))}};
    const BackOfficeLine amounts[] = {{2, QStringLiteral("002"), gravado},
                                      {3, QStringLiteral("003"), exento},
                                      {4, QStringLiteral("008"), seguro},
                                      {5, QStringLiteral("010"), otros}};
    for (const BackOfficeLine &line : amounts) {
        if (aboveZero(line.amount))
            lines.append(line);
    }
    return lines;
}

int backOfficeBranch(const rt::Value &sucursal)
{
    bool ok = false;
    const int branch = sucursal.isNull() ? 0 : sucursal.toString().trimmed().toInt(&ok);
    return ok && branch != 0 ? branch : 1;
}

void transferWaybill(rt::DataGrid &form, rt::Transaction *sqlca)
{
    if (!sqlca)
        return;
    rt::DataStore store(kDsGuias);
    store.SetTransObject(sqlca);
    store.Retrieve(form.GetItemString(1, 1));

    // Released on every path: the destructor rolls back what is open and disconnects.
    const auto backOffice = std::make_unique<rt::Transaction>();
    if (fn_conecta_ravo(*sqlca, *backOffice) != 0)
        return;
    int sent = 0;
    for (long row = 1; row <= store.RowCount(); ++row) {
        const WaybillHead head = headOf(store, row, form);
        const QVector<BackOfficeLine> lines =
            backOfficeLines(store.GetItemDecimal(row, QStringLiteral("gravado")), store.GetItemDecimal(row, QStringLiteral("exento")),
                            store.GetItemDecimal(row, QStringLiteral("seguro")), store.GetItemDecimal(row, QStringLiteral("otros")));
        for (const BackOfficeLine &line : lines) {
            backOffice->call(QStringLiteral("admin.sp_mm_guias"), lineBinds(head, line));
            if (backOffice->sqlcode() == rt::Transaction::failure) {
                rt::messageBox(kSqlError, backOffice->sqlerrtext());
                backOffice->disconnect();
                return;
            }
            backOffice->commit();
            ++sent;
        }
    }
    backOffice->disconnect();
    if (sent > 0)
        rt::messageBox(QString(), QStringLiteral("guias migradas"));
    else
        rt::messageBox(QString(), QStringLiteral("No se migró ninguna guía: la guía no está grabada o su ciudad no figura "
                                                 "entre las ciudades."));
}
