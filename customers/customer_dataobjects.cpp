#include "customers/customer_dataobjects.h"
#include "runtime/datagrid/typed_value_refusal.h"

#include "globals/colours.h"
#include "customers/domestic_lists.h"
#include "customers/labelled_lines.h"

namespace {

const QString kListed = QStringLiteral(
    "SELECT public.clientes.clientes, public.clientes.descripcion, public.clientes.ruc, "
    "public.clientes.telefono, public.clientes.direccion FROM public.clientes ");
const QString kListOrder = QStringLiteral("ORDER BY descripcion ASC, clientes ASC");
// Every customer whose name holds the text (`listed` the columns read of each, then FROM the
// table), found through an index: one or two letters among the name's own
// (14_customer_search.sql), a longer text by its trigrams. OFFSET 0 keeps them a set found first
// and sorted after: left to its estimate, the planner would walk the name order for a text it
// takes for common, however late in that order its names lie.
QString found(const QString &listed)
{
    return QStringLiteral(
               "(%1WHERE CASE WHEN public.gramas_de_texto_buscado(:texto) IS NULL "
               "THEN public.clientes.descripcion ILIKE '%' || :texto || '%' "
               "ELSE public.gramas_de_texto(lower(public.clientes.descripcion)) @> public.gramas_de_texto_buscado(:texto) END "
               "OFFSET 0) AS found ")
        .arg(listed);
}
const QString kFound = found(kListed);
// The matches' keys and names alone: the screen sorted out of them takes its other columns by number.
const QString kFoundKeys = found(QStringLiteral(
    "SELECT public.clientes.clientes, public.clientes.descripcion FROM public.clientes "));
// The first `names` names of the list's order, walked through clientes_listado_por_descripcion,
// and the first screen of those that hold the text: the walk stops at the screen's last match. The
// index holds each name lower-cased, as ILIKE lower-cases both sides before it compares them: LIKE
// on that matches exactly what ILIKE matches, without lower-casing each name again (a fifth of the
// cost a name).
QString walkedNames(int names)
{
    return QStringLiteral(
               "SELECT clientes, descripcion, ruc, telefono, direccion FROM (SELECT public.clientes.clientes, "
               "public.clientes.descripcion, public.clientes.ruc, public.clientes.telefono, "
               "public.clientes.direccion, lower(public.clientes.descripcion) AS minusculas FROM public.clientes "
               "ORDER BY public.clientes.descripcion ASC, public.clientes.clientes ASC LIMIT %1) AS listed "
               "WHERE listed.minusculas LIKE lower('%' || :texto || '%') LIMIT %2")
        .arg(QString::number(names), QString::number(rt::kFirstScreenRows));
}
// The first screen of `keys` (numbers and names of customers) in the list's order, with the
// columns the list shows, taken by number.
QString screenOfKeys(const QString &keys)
{
    return QStringLiteral(
               "SELECT screen.clientes, screen.descripcion, public.clientes.ruc, public.clientes.telefono, "
               "public.clientes.direccion FROM (SELECT clientes, descripcion FROM %1 %2 LIMIT %3) AS screen "
               "JOIN public.clientes ON public.clientes.clientes = screen.clientes "
               "ORDER BY screen.descripcion ASC, screen.clientes ASC")
        .arg(keys, kListOrder, QString::number(rt::kFirstScreenRows));
}

} // namespace

QString customerFirstScreenByName(int namesWalked)
{
    // Two parts, the second read only when the first leaves the screen unfilled:
    // 0. the first names of the order walked: a text that many names hold ends there;
    // 1. every match read through its index and the first screen sorted out of their keys and
    //    names (a top-N sort as they are read, nothing kept but the screen), the other columns
    //    taken by number.
    // Which part answers is decided by what is read, never by the planner's estimate. Nothing is
    // read of the matches before the walk has come up short: the index answers only which names
    // may hold the text, so any look at the matches (a count, a screen of them) reads the index
    // whole, and the read of them all would read it again. A text that few names hold pays for
    // the whole walk before it is read; a screen of its matches read first cost as much, in a
    // statement longer to plan.
    return QStringLiteral(
               "WITH walked AS MATERIALIZED (%1) "
               "SELECT * FROM walked WHERE (SELECT count(*) FROM walked) = %2 "
               "UNION ALL (%3)")
        .arg(walkedNames(namesWalked), QString::number(rt::kFirstScreenRows),
             screenOfKeys(kFoundKeys
                          + QStringLiteral("WHERE (SELECT count(*) FROM walked) < %1").arg(rt::kFirstScreenRows)));
}

namespace {

QString selectByName()
{
    return QStringLiteral("SELECT * FROM %1%2").arg(kFound, kListOrder);
}

const QString kSelectOne = QStringLiteral(
    "SELECT clientes, descripcion, nombres, apellidos, ruc, cedula, direccion, mail, telefono, celular, "
    "departamento, ciudad, zona, tipo, estado, ingreso, clientes_old, ven_facturas_cred, limite, dias_bloqueo, iva "
    "FROM public.clientes WHERE clientes = :clientes");

} // namespace

rt::DataObject ww_clientes()
{
    rt::DataObjectBuilder b(kWwClientes, rt::Presentation::Grid);
    // names in order, one row per customer: the first screen can be read apart
    b.selectWithFirstScreenApart(selectByName(), customerFirstScreenByName(kNamesWalked))
        .argument(QStringLiteral("texto"), QStringLiteral("string"))
        // one letter matches most customers: the first screen shows while the rest arrive
        .property(QStringLiteral("retrieve.asneeded"), QStringLiteral("yes"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kHeaderBlue))
        .band(QStringLiteral("detail"), 68);
    const auto shown = [&b](rt::ColumnBuilder column, const QString &name, const QString &header, int x, int width) {
        column.at(x, 4, width, 60).edit();
        b.text(name + QStringLiteral("_t"), header)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
    };
    shown(b.column(QStringLiteral("clientes_clientes"), QStringLiteral("decimal(0)"))
              .db(QStringLiteral("clientes.clientes"))
              .alignment(rt::Alignment::Right),
          QStringLiteral("clientes_clientes"), QStringLiteral("Cliente"), 9, 220);
    shown(b.column(QStringLiteral("clientes_descripcion"), QStringLiteral("char(150)"))
              .db(QStringLiteral("clientes.descripcion")),
          QStringLiteral("clientes_descripcion"), QStringLiteral("Descripcion"), 238, 900);
    shown(b.column(QStringLiteral("clientes_ruc"), QStringLiteral("char(15)")).db(QStringLiteral("clientes.ruc")),
          QStringLiteral("clientes_ruc"), QStringLiteral("RUC"), 1147, 330);
    shown(b.column(QStringLiteral("clientes_telefono"), QStringLiteral("char(15)"))
              .db(QStringLiteral("clientes.telefono")),
          QStringLiteral("clientes_telefono"), QStringLiteral("Telefono"), 1486, 330);
    shown(b.column(QStringLiteral("clientes_direccion"), QStringLiteral("char(75)"))
              .db(QStringLiteral("clientes.direccion")),
          QStringLiteral("clientes_direccion"), QStringLiteral("Direccion"), 1825, 900);
    return b.build();
}

rt::DataObject dw_abm_clientes()
{
    rt::DataObjectBuilder b(kDwAbmClientes, rt::Presentation::Freeform);
    b.select(kSelectOne)
        .argument(QStringLiteral("clientes"), QStringLiteral("number"))
        .update(QStringLiteral("public.clientes"))
        .band(QStringLiteral("detail"), 1620); // nineteen lines of the labelled form
    // The widest label, "Vencimiento facturas (días):", is about 165 px and the grid pads a text 2 px
    // each side.
    LabelledLines lines(780);
    // One labelled field per line, in tab order; the widths follow the table's own limits.
    lines.add(rt::refuseFraction(b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)")).key().edit(10)),
              QStringLiteral("Cliente:"), 400);
    lines.add(b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)")).edit(150).displayOnly(),
              QStringLiteral("Descripcion:"), 1560);
    lines.add(b.column(QStringLiteral("nombres"), QStringLiteral("char(74)")).edit(74),
              QStringLiteral("Nombres/Empresa:"), 1500);
    lines.add(b.column(QStringLiteral("apellidos"), QStringLiteral("char(74)")).edit(74), QStringLiteral("Apellidos:"),
              1500);
    lines.add(b.column(QStringLiteral("ruc"), QStringLiteral("char(15)")).edit(15), QStringLiteral("RUC:"), 500);
    lines.add(b.column(QStringLiteral("cedula"), QStringLiteral("char(15)")).edit(15), QStringLiteral("Cédula:"), 500);
    lines.add(b.column(QStringLiteral("direccion"), QStringLiteral("char(75)")).edit(75), QStringLiteral("Direccion:"),
              1500);
    lines.add(b.column(QStringLiteral("mail"), QStringLiteral("char(75)")).edit(75), QStringLiteral("E-mail:"), 1500);
    lines.add(b.column(QStringLiteral("telefono"), QStringLiteral("char(15)")).edit(15), QStringLiteral("Telefono:"),
              500);
    lines.add(b.column(QStringLiteral("celular"), QStringLiteral("char(15)")).edit(15), QStringLiteral("Celular:"),
              500);
    lines.addDepartmentAndCity(b);
    lines.add(b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)"))
                  .dddw(kDddwZonasLista, QStringLiteral("zona"), QStringLiteral("descripcion")),
              QStringLiteral("Zona:"), 1000);
    lines.add(b.column(QStringLiteral("tipo"), QStringLiteral("char(1)"))
                  .ddlb({{QStringLiteral("Corporativo"), QStringLiteral("C")},
                         {QStringLiteral("Ventanilla"), QStringLiteral("V")}}),
              QStringLiteral("Tipo:"), 600);
    lines.add(b.column(QStringLiteral("estado"), QStringLiteral("char(1)"))
                  .ddlb({{QStringLiteral("Activo"), QStringLiteral("A")},
                         {QStringLiteral("Inactivo"), QStringLiteral("I")}}),
              QStringLiteral("Estado:"), 600);
    // the time of day the customer was entered; set by the form, never typed
    b.column(QStringLiteral("ingreso"), QStringLiteral("time"));
    b.column(QStringLiteral("clientes_old"), QStringLiteral("decimal(0)"));
    lines.add(rt::refuseFraction(b.column(QStringLiteral("ven_facturas_cred"), QStringLiteral("decimal(0)")).edit(10)),
              QStringLiteral("Vencimiento facturas (días):"), 300);
    lines.add(b.column(QStringLiteral("limite"), QStringLiteral("decimal(2)"))
                  .format(QStringLiteral("#,##0.00"))
                  .edit(16),
              QStringLiteral("Límite de crédito:"), 500);
    lines.add(b.column(QStringLiteral("dias_bloqueo"), QStringLiteral("decimal(2)")).edit(10),
              QStringLiteral("Días de bloqueo:"), 300);
    lines.add(b.column(QStringLiteral("iva"), QStringLiteral("char(1)"))
                  .ddlb({{QStringLiteral("Gravado"), QStringLiteral("G")},
                         {QStringLiteral("Exento"), QStringLiteral("E")}}),
              QStringLiteral("IVA:"), 600);
    return b.build();
}
