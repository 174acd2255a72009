#include "waybills/ww_guias_int.h"
#include "globals/colours.h"
#include "runtime/datastore/datastore.h"

#include <QStringList>

namespace {

// The text travels as a bound value. A waybill is listed when its number, sender, invoice,
// consignee or city begins with the text. Each of the five is its own branch, in number order:
// the order of the number's characters (kNumberOrder), in which the numbers a prefix matches lie
// together, so the number branch reads its first screen where they start, however many they are
// and whatever the planner expects of them (in the database's collation it either sorted them
// all or walked every number before them). For waybill numbers (digits, capitals, "-./") it is
// the collation's order too. In the other branches, where few waybills match, the branch reads
// its own prefix index (the city through its waybills' destination index) and orders what it
// found; where most match, it walks the waybills in number order. The server merges the branches
// as their rows come, so the first screen is sent before the rest is read, however many match. A
// waybill matched by several branches comes once from each, next to itself, and the first is
// kept (the row before it, in the merged order, has another number). Above the merge there is no
// ORDER BY: it would make the server plan each branch for its whole answer, sorting before the
// first row; the merge's order is the list's. The joins give one row per waybill.
//
// The server plans a cursor for one share of its rows and gives it to every branch alike, so
// where one branch finds a handful and another tens of thousands, no share serves both: one
// walks every waybill, the other sorts all it found. A LIMIT tells the planner a count instead,
// and it sizes each branch apart; so the first screen is read apart, under a LIMIT of its own
// (and each branch under one), and the rows after it from the whole query past that OFFSET.
const QString kColumns = QStringLiteral(
    "SELECT public.guias_internacionales.guia, public.guias_internacionales.remi_desc, "
    "public.guias_internacionales.cons_desc, public.paises.descripcion AS pais_desc, "
    "public.ciudades_int.descripcion AS ciudad_desc, public.guias_internacionales.facturamd, "
    "public.guias_internacionales.total ");
const QString kFrom = kColumns + QStringLiteral(
    "FROM public.guias_internacionales "
    "LEFT JOIN public.paises ON public.guias_internacionales.pais = public.paises.pais "
    "LEFT JOIN public.ciudades_int ON public.ciudades_int.pais = public.paises.pais "
    "AND public.guias_internacionales.pais = public.ciudades_int.pais "
    "AND public.guias_internacionales.ciudad = public.ciudades_int.ciudad ");
// The city branch starts from the cities and reaches their waybills by country and city at once
// (a city's country always exists): the same rows as the joins above where the city matched.
const QString kFromCities = kColumns + QStringLiteral(
    "FROM public.ciudades_int "
    "JOIN public.guias_internacionales ON public.guias_internacionales.pais = public.ciudades_int.pais "
    "AND public.guias_internacionales.ciudad = public.ciudades_int.ciudad "
    "JOIN public.paises ON public.paises.pais = public.ciudades_int.pais ");
const QString kNumberOrder = QStringLiteral("public.guias_internacionales.guia COLLATE \"C\"");
struct Branch
{
    const char *table;
    const char *column;
};
const Branch kNumber {"guias_internacionales", "guia"};
const Branch kCity {"ciudades_int", "descripcion"};

// The list's rows; with `screenOnly`, each branch stops at a screen's worth of its rows. The
// list's first screen is still whole then (a branch's row past its first screen has a screen of
// smaller numbers before it in that branch alone, so it is not among the list's first screen),
// and a branch that finds thousands sorts only a screen's worth of them.
QString selectByPrefix(bool screenOnly)
{
    const QString prefix = QStringLiteral("LIKE (:texto || '%')");
    QStringList branches;
    for (const Branch &branch :
         {kNumber, Branch {"guias_internacionales", "remi_desc"}, Branch {"guias_internacionales", "facturamd"},
          Branch {"guias_internacionales", "cons_desc"}, kCity}) {
        const QString table = QStringLiteral("public.") + QLatin1String(branch.table);
        QString where = QStringLiteral("WHERE %1.%2 %3").arg(table, QLatin1String(branch.column), prefix);
        // Decided before a row is read: a branch walking the waybills in number order for a text
        // that matches none of them would walk them all before the merge could send a row.
        where += QStringLiteral(" AND EXISTS (SELECT FROM %1 AS found WHERE found.%2 %3)")
                     .arg(table, QLatin1String(branch.column), prefix);
        // Wildcards alone list every waybill by its number: the other branches would repeat them.
        if (qstrcmp(branch.column, kNumber.column) != 0)
            where += QStringLiteral(" AND ltrim(:texto, '%') <> ''");
        const bool byCity = qstrcmp(branch.table, kCity.table) == 0;
        const QString end = screenOnly ? QStringLiteral(" LIMIT %1").arg(rt::kFirstScreenRows) : QString();
        branches << QStringLiteral("(%1%2 ORDER BY %3%4)").arg(byCity ? kFromCities : kFrom, where, kNumberOrder, end);
    }
    return QStringLiteral(
               "SELECT guia, remi_desc, cons_desc, pais_desc, ciudad_desc, facturamd, total FROM "
               "(SELECT matched.*, lag(matched.guia) OVER (ORDER BY matched.guia COLLATE \"C\") AS anterior "
               "FROM (%1) AS matched) AS listed WHERE anterior IS DISTINCT FROM guia")
        .arg(branches.join(QStringLiteral(" UNION ALL ")));
}

} // namespace

rt::DataObject ww_guias_int()
{
    rt::DataObjectBuilder b(kWwGuiasInt, rt::Presentation::Grid);
    // one row per waybill, in number order: the first screen can be read apart
    b.selectWithFirstScreenApart(selectByPrefix(false), selectByPrefix(true))
        .argument(QStringLiteral("texto"), QStringLiteral("string"))
        // a city or a short prefix matches thousands: the first screen shows while the rest arrive
        .property(QStringLiteral("retrieve.asneeded"), QStringLiteral("yes"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kCompanyRed))
        .band(QStringLiteral("detail"), 68);
    int x = 9;
    const auto shown = [&b, &x](const QString &name, const QString &type, const QString &db, const QString &header,
                                int width) {
        rt::ColumnBuilder column = b.column(name, type).db(db);
        column.at(x, 4, width, 60).edit();
        b.text(name + QStringLiteral("_t"), header)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
        x += width + 9;
        return column;
    };
    // Stored order follows the query; the screen shows the total before the invoice.
    shown(QStringLiteral("guias_internacionales_guia"), QStringLiteral("char(13)"), QStringLiteral("guias_internacionales.guia"),
          QStringLiteral("Guia"), 400);
    shown(QStringLiteral("guias_internacionales_remi_desc"), QStringLiteral("char(150)"),
          QStringLiteral("guias_internacionales.remi_desc"), QStringLiteral("Remitente"), 900);
    shown(QStringLiteral("guias_internacionales_cons_desc"), QStringLiteral("char(150)"),
          QStringLiteral("guias_internacionales.cons_desc"), QStringLiteral("Consignatarios"), 900);
    shown(QStringLiteral("paises_descripcion"), QStringLiteral("char(150)"), QStringLiteral("paises.descripcion"),
          QStringLiteral("Pais"), 500);
    shown(QStringLiteral("ciudades_int_descripcion"), QStringLiteral("char(150)"), QStringLiteral("ciudades_int.descripcion"),
          QStringLiteral("Ciudad"), 500);
    const int invoiceX = x + 409;
    b.column(QStringLiteral("guias_internacionales_facturamd"), QStringLiteral("char(13)"))
        .db(QStringLiteral("guias_internacionales.facturamd"))
        .edit()
        .format(QStringLiteral("###.#####"))
        .at(invoiceX, 4, 400, 60);
    b.text(QStringLiteral("guias_internacionales_facturamd_t"), QStringLiteral("Facturamd"))
        .band(QStringLiteral("header"))
        .at(invoiceX, 6, 400, 60)
        .color(colours::kWhite)
        .font(QStringLiteral("Tahoma"), 8, 700);
    shown(QStringLiteral("guias_internacionales_total"), QStringLiteral("decimal(2)"),
          QStringLiteral("guias_internacionales.total"), QStringLiteral("Total"), 400)
        .format(QStringLiteral("[general]"));
    return b.build();
}
