#include "customers/customer_dataobjects.h"
#include "runtime/datagrid/typed_value_refusal.h"

#include "globals/colours.h"
#include "customers/domestic_lists.h"
#include "customers/labelled_lines.h"

#include <algorithm>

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
// The names of the list's order from the one after the first `skipped` on, as many as `names`,
// walked through clientes_listado_por_descripcion, and the first `rows` of them that hold the text:
// the walk stops at the last of those (each an expression). The index holds each name
// lower-cased, as ILIKE lower-cases both sides before it compares them: LIKE on that matches
// exactly what ILIKE matches, without lower-casing each name again (a fifth of the cost a name).
// Names skipped cost a fifth of those walked.
QString walkedNames(const QString &skipped, const QString &names, const QString &rows)
{
    return QStringLiteral(
               "SELECT clientes, descripcion, ruc, telefono, direccion FROM (SELECT public.clientes.clientes, "
               "public.clientes.descripcion, public.clientes.ruc, public.clientes.telefono, "
               "public.clientes.direccion, lower(public.clientes.descripcion) AS minusculas FROM public.clientes "
               "ORDER BY public.clientes.descripcion ASC, public.clientes.clientes ASC LIMIT %2 OFFSET %1) AS listed "
               "WHERE listed.minusculas LIKE lower('%' || :texto || '%') LIMIT %3")
        .arg(skipped, names, rows);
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
    // Each step runs only when the ones before it left the screen unfilled, and which one answers
    // is decided by what was read, never by the planner's estimate:
    // 0. the first names of the order walked: a text that many names hold ends there;
    // 1. where they hold a tenth of a screen or more, the names that hold the text read through
    //    their index, up to kMatchesLookedAt of them: a text that fewer names hold (the first
    //    names' own, "Acosta Acosta, M") is answered from them, not walked on for;
    // 2. where there were that many, the names after the first walked on, as far as three times
    //    the names a whole screen takes at the pace the first names gave, at most
    //    kNamesWalkedOnByPace times the first walk (the first names of the order are no fair
    //    sample of the rest): a text that many names hold all along the order (a surname's end
    //    and the next one's start) ends there, not in the read of its thousands of names;
    // 3. the read of the matches taken on, up to kMatchesReadFirst: a text that fewer names hold
    //    is answered from them, its first screen sorted out of their keys and names (a top-N
    //    sort), the other columns taken by number;
    // 4. where there were that many, the names after those walked walked on, as far as costs about
    //    half what that read did (kNamesWalkedPerMatchRead names a match): a text that thousands
    //    of names hold from some way into the order ends there;
    // 5. the read taken on to the last match and the first screen sorted out of them all: a text
    //    that thousands of names hold only late in the order (the "Zyx" names).
    // The index tells only which names may hold the text, so any look at the matches reads the
    // index whole: they are read once, kept as they are read (`matching`), each step reading on
    // from where the one before stopped. A text that few names hold pays for the first walk
    // before it is read.
    const int screen = rt::kFirstScreenRows;
    const int fewestToPace = screen / 10;
    const int paceMargin = 3;
    const int readFirst = std::max(kMatchesReadFirst * namesWalked / kNamesWalked, kMatchesLookedAt);
    const QString firstMatches = QStringLiteral("(SELECT matches FROM paces)");
    const QString walkedOnCount = QStringLiteral("(SELECT count(*) FROM walked_on)");
    const QString walksCount = QStringLiteral("(SELECT count(*) FROM walks)");
    const QString readFirstCount = QStringLiteral("(SELECT matches FROM read_first)");
    const QString walkedOnTo
        = QStringLiteral("CASE WHEN matches >= %1 AND matches < %2 THEN least(%3, %4 / matches) ELSE %5 END")
              .arg(QString::number(fewestToPace), QString::number(screen),
                   QString::number(kNamesWalkedOnByPace * namesWalked),
                   QString::number(paceMargin * namesWalked * screen), QString::number(namesWalked));
    // Each walk on is kept with the walks before it, so the last one holds the screen they found.
    const QString walkedOn = walkedNames(
        QString::number(namesWalked), QStringLiteral("(SELECT walked_on_to - %1 FROM paces)").arg(namesWalked),
        QStringLiteral("(SELECT CASE WHEN walked_on_to > %1 AND (SELECT matches FROM looked) = %2 "
                       "THEN %3 - matches ELSE 0 END FROM paces)")
            .arg(QString::number(namesWalked), QString::number(kMatchesLookedAt), QString::number(screen)));
    const QString walkedFurther = walkedNames(
        QStringLiteral("(SELECT walked_on_to FROM paces)"), QString::number(kNamesWalkedPerMatchRead * readFirst),
        QStringLiteral("(SELECT CASE WHEN %1 = %2 THEN %3 - %4 ELSE 0 END)")
            .arg(readFirstCount, QString::number(readFirst), QString::number(screen), walkedOnCount));
    const QString screenOfMatches = QStringLiteral("matching WHERE %1 %2 %3 AND %4 < %5");
    return QStringLiteral(
               "WITH walked AS MATERIALIZED (%1), "
               "paces AS (SELECT matches, %2 AS walked_on_to FROM (SELECT count(*) AS matches FROM walked) AS first_walk), "
               "matching AS MATERIALIZED (SELECT clientes, descripcion FROM %3WHERE %4 < %5), "
               "looked AS (SELECT count(*) AS matches FROM (SELECT 1 FROM matching WHERE %4 >= %6 LIMIT %7) AS looked_at), "
               "walked_on AS MATERIALIZED (SELECT * FROM walked UNION ALL (%8)), "
               "read_first AS (SELECT count(*) AS matches FROM (SELECT 1 FROM matching WHERE %9 < %5 LIMIT %10) "
               "AS first_matches), "
               "walks AS MATERIALIZED (SELECT * FROM walked_on UNION ALL (%11)) "
               "SELECT * FROM walks WHERE %12 = %5 "
               "UNION ALL (%13) "
               "UNION ALL (%14)")
        .arg(walkedNames(QStringLiteral("0"), QString::number(namesWalked), QString::number(screen)), walkedOnTo,
             kFoundKeys, firstMatches, QString::number(screen), QString::number(fewestToPace),
             QString::number(kMatchesLookedAt), walkedOn, walkedOnCount, QString::number(readFirst), walkedFurther,
             walksCount,
             screenOfKeys(screenOfMatches.arg(readFirstCount, QStringLiteral("<"), QString::number(readFirst),
                                              walksCount, QString::number(screen))),
             screenOfKeys(screenOfMatches.arg(readFirstCount, QStringLiteral("="), QString::number(readFirst),
                                              walksCount, QString::number(screen))));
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
