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
    // Walking the list's order until a screen of names holds the text, and reading every name
    // that may hold it through its index and sorting them, weighed by what each costs in time on
    // this server as it is now (`search`, one row a walk):
    // - the first `namesWalked` names are walked first: a text that many names hold ends there,
    //   and nothing is costed; one of which they hold a ninth of a screen or more is walked on
    //   twice as far as the pace of its matches puts the rest of its screen (kReachOfThePace;
    //   kWalksAtThePaceOfTheFirst walks as long at most), and only then costed;
    // - otherwise that walk's time gives the price of a name walked, and the read is costed in the
    //   customers' sample at that price (lectura_de_clientes_medida_en_la_muestra(), which times
    //   the read of the sampled names the index would hand on): the index builds its answer for
    //   every name it hands on before the first row, so a read cannot stop early. The walk goes on
    //   as far as a share of that read's cost (kShareOfTheReadWalkedFirst), in one step (a walk
    //   stops at the screen's last match, so a long one costs nothing more where the screen lies
    //   early), and only then is the text read, at once and sorted as it is read, as the plain
    //   read is. A text the sample shows few names hold is read right after the first walk.
    // - the sample is counted first only as far as the read costs kReadCountedFirstInWalks times
    //   what was walked (about half of it spent counting): a read that costs less is settled
    //   there, walked toward in one step, and read; where the names the costing times already
    //   price the read past that, the walk goes on as far as that price says, and only where it
    //   reaches that far without the screen is the read costed again, its sample counted as far
    //   as the walk may go at the prices the first costing timed (counting thousands of sampled
    //   names costs milliseconds, more than the walk to a screen a few thousand names on).
    // Both prices are measured, neither taken from a constant: a slower machine, or pages the
    // table's edits left to be fetched beside the index, cost the walk what it really takes; costed
    // again, a name walked is priced at the least of the first walk's price and the walks' so far.
    // A walk goes on past the names walked before it (OFFSET: a name passed costs about half a
    // name walked, less than comparing each name with the last one walked) and stops at the
    // screen's last match. So a walk that would walk fewer names than half those it passes is not
    // taken: passing them costs more than it walks (a text walked 18,000 names at its pace passed
    // them all again to walk 1,500 more, 5 to 9 ms after a day's edits, before its read was costed
    // again): a read costed as dearer than what was walked is costed again at once (a walk of no
    // name, LIMIT 0, passes none), and a read whose cost is known is read. That the walks passed
    // the list's end is known from the count of its names, taken only once they have walked as
    // many as the statistics count.
    const QString screen = QString::number(rt::kFirstScreenRows);
    const QString ctes = QStringLiteral(
        "counted AS MATERIALIZED (SELECT greatest(c.reltuples, 0) AS names FROM pg_catalog.pg_class AS c "
        "WHERE c.oid = 'public.clientes'::pg_catalog.regclass), "
        "listed AS MATERIALIZED (SELECT count(*) AS names FROM public.clientes), "
        // a walk: the names it walks, how many the walks walked before it, the matches they found,
        // the way that answered (2 the names walked, 3 the matches read), when the walks began, how
        // far they go before the read is costed again or answers, the price of a name walked, and
        // whether the read's cost is settled (its sampled names counted as far as the walk may go),
        // and the prices of a name read that the costing timed, beside its page and on its own
        "search (walk_length, walked, found, answer, started, lead, price, settled, dense, sparse, costed_at) AS ("
        "SELECT %2::bigint, 0::bigint, ARRAY[]::numeric[], NULL::int, clock_timestamp(), NULL::double precision, "
        "NULL::double precision, false, NULL::double precision, NULL::double precision, NULL::timestamptz "
        "UNION ALL SELECT next.walk_length, sofar.walked, sofar.found, "
        "CASE WHEN cardinality(sofar.found) = %3 THEN 2 "
        "WHEN sofar.walked >= (SELECT names FROM counted) AND sofar.walked >= (SELECT names FROM listed) THEN 2 "
        "WHEN costed.settled AND next.walk_length = 0 THEN 3 END, s.started, next.lead, "
        "costed.price, costed.settled, "
        "costed.dense, costed.sparse, costed.costed_at "
        "FROM search AS s "
        // OFFSET 0: the walk runs once, not once for each use of its keys. The index holds each
        // name lower-cased, as ILIKE lower-cases both sides before it compares them: LIKE on that
        // matches exactly what ILIKE matches, without lower-casing each name again.
        "CROSS JOIN LATERAL (SELECT ARRAY(SELECT w.clientes FROM (SELECT public.clientes.clientes, "
        "lower(public.clientes.descripcion) AS minusculas FROM public.clientes %4 OFFSET s.walked LIMIT s.walk_length) AS w "
        "WHERE w.minusculas LIKE lower('%' || :texto || '%') LIMIT %3 - cardinality(s.found)) AS keys "
        "OFFSET 0) AS walk "
        "CROSS JOIN LATERAL (SELECT s.walked + s.walk_length AS walked, s.found || walk.keys AS found) AS sofar "
        // the first walk found a ninth of a screen or more: at its pace the rest lies within
        // kWalksAtThePaceOfTheFirst walks as long, walked (kReachOfThePace times as far, within
        // those walks) before anything is costed (a bounded step, whatever the pace)
        "CROSS JOIN LATERAL (SELECT s.walked = 0 AND cardinality(sofar.found) * %5 >= %3 AS on_pace) AS paced "
        // costed after the first walk (or the one at its pace) where it found no screen, at the price
        // per name the walks took, its sampled names counted only as far as the read costs
        // kReadCountedFirstInWalks times what was walked: a read that costs more is walked toward
        // first, and counted as far as the walk may go only where the walk reaches that far
        // (OFFSET 0: the condition gates the costing, where as a condition of the join it would be
        // weighed after the costing ran, and the clock is read after the walk)
        // (a read that costs kWholeWalkAgainstTheRead times less than the whole list's walk, or
        // less, sends the walk on to the screen however far, at most to the list's end: 1e15 names)
        "LEFT JOIN LATERAL (SELECT CASE WHEN m.lectura * %8 >= l.whole THEN 1e15 ELSE %1 * m.lectura END AS lead, "
        "p.walked_price AS price, s.lead IS NOT NULL OR m.lectura < b.basta AS settled, m.por_junto AS dense, "
        "m.por_suelto AS sparse, clock_timestamp() AS costed_at "
        // a name walked is priced at what the first walk took, and costed again at the least of
        // that and what the walks so far took (beside the costing): what else runs only lengthens a
        // walk (2,000 names walked right after another statement read 60,000 were priced two
        // fifths above what they took otherwise, and the walk stopped short of screens within it)
        "FROM (SELECT CASE WHEN s.price IS NULL "
        "THEN greatest(extract(epoch FROM clock_timestamp() - s.started) * 1000, 0.001) / sofar.walked "
        "ELSE least(s.price, (s.price * s.walked + extract(epoch FROM clock_timestamp() - s.costed_at) * 1000) "
        "/ sofar.walked) END AS walked_price) AS p "
        // a table never counted: no walk of it is taken for whole, and its sample is counted whole
        "CROSS JOIN LATERAL (SELECT coalesce(nullif((SELECT names FROM counted), 0), 1e12) AS whole) AS l "
        // first counted as far as the read costs kReadCountedFirstInWalks times what was walked;
        // costed again, only as far as the read costs what sends the walk to the end
        "CROSS JOIN LATERAL (SELECT CASE WHEN s.lead IS NULL THEN sofar.walked * %9 "
        "ELSE l.whole / %8 END AS basta) AS b "
        // costed again, it only counts, at the prices it timed the first time
        "CROSS JOIN LATERAL public.lectura_de_clientes_medida_en_la_muestra(:texto, p.walked_price, b.basta, "
        "s.dense, s.sparse) AS m "
        "WHERE cardinality(sofar.found) < %3 AND NOT paced.on_pace "
        "AND (s.lead IS NULL OR (NOT s.settled AND s.lead - sofar.walked < sofar.walked / 2)) OFFSET 0) AS c ON true "
        "CROSS JOIN LATERAL (SELECT CASE WHEN NOT paced.on_pace THEN coalesce(c.lead, s.lead, 0) END AS lead, "
        "coalesce(c.price, s.price) AS price, coalesce(c.settled, s.settled) AS settled, "
        "coalesce(c.dense, s.dense) AS dense, coalesce(c.sparse, s.sparse) AS sparse, "
        "coalesce(c.costed_at, s.costed_at) AS costed_at) AS costed "
        "CROSS JOIN LATERAL (SELECT costed.lead, CASE WHEN paced.on_pace "
        "THEN least(ceil(%6 * (%3 - cardinality(sofar.found)) * sofar.walked / cardinality(sofar.found)::numeric), "
        "%7 * sofar.walked)::bigint "
        "WHEN costed.lead - sofar.walked < sofar.walked / 2 THEN 0 "
        "ELSE ceil(costed.lead - sofar.walked)::bigint END AS walk_length) AS next "
        "WHERE s.answer IS NULL), "
        "chosen AS MATERIALIZED (SELECT answer, found FROM search WHERE answer IS NOT NULL)")
                             .arg(QString::number(kShareOfTheReadWalkedFirst), QString::number(namesWalked), screen, kListOrder,
                                  QString::number(kWalksAtThePaceOfTheFirst + 1), QString::number(kReachOfThePace),
                                  QString::number(kWalksAtThePaceOfTheFirst), QString::number(kWholeWalkAgainstTheRead),
                                  QString::number(kReadCountedFirstInWalks));
    return QStringLiteral(
               "WITH RECURSIVE %1 "
               "(SELECT public.clientes.clientes, public.clientes.descripcion, public.clientes.ruc, "
               "public.clientes.telefono, public.clientes.direccion FROM (SELECT unnest(found) AS clientes FROM chosen "
               "WHERE answer = 2) AS screen JOIN public.clientes ON public.clientes.clientes = screen.clientes "
               "ORDER BY public.clientes.descripcion ASC, public.clientes.clientes ASC) "
               "UNION ALL (%2)")
        .arg(ctes, screenOfKeys(QStringLiteral("(SELECT clientes, descripcion FROM %1 WHERE (SELECT answer FROM chosen) = 3) "
                                               "AS read")
                                    .arg(kFoundKeys)));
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
