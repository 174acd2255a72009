/*
 * Defines the two data objects that split a waybill's total into amounts, with the arithmetic done
 * in SQL. Both share the select list, the joins and the column definitions, and differ in their
 * filter and in the extra factura column. splitLinesOf() then reads the four amounts of a
 * retrieved row and hands them to waybillLines(). A change to the select list therefore reaches
 * both objects and has to be matched in splitColumns().
 */
#include "migration/waybill_split_dataobjects.h"

#include "runtime/datastore/datastore.h"

namespace {

// The null test also catches a waybill without a customer row, for which the left join gives a
// null iva. The parentheses keep the OR together wherever the text is inserted.
const QString kTaxed = QStringLiteral("(clientes.iva = 'G' OR clientes.iva IS NULL)");
// The total has no COALESCE, so a null total makes the base null. The exento computed from it is
// then null, and waybillLines() sends no line for it.
const QString kBase = QStringLiteral("(guias_internacionales.total - COALESCE(guias_internacionales.seguro_total, 0)"
                                     " - COALESCE(guias_internacionales.otros, 0))");

QString splitSelect()
{
    // With total 130, seguro_total 10 and otros 20 the base is 100. A taxed customer gets exento
    // 75.00 and gravado 100 x 0.25 x 1.1 = 27.50, any other iva exento 100.00 and gravado 0.
    // Seguro is 11.00 and otros 22.00 in both cases.
    return QStringLiteral(
               "SELECT guias_internacionales.guia, guias_internacionales.fec_rec, guias_internacionales.remi_desc, "
               "guias_internacionales.cons_desc, guias_internacionales.pais, ciudades_int.descripcion, clientes.iva, "
               "clientes.clientes, "
               "CAST(CASE WHEN %1 THEN %2 * 0.75 ELSE %2 END AS numeric(10,2)) AS exento, "
               "CAST(CASE WHEN %1 THEN (%2 * 0.25) * 1.1 ELSE 0 END AS numeric(10,2)) AS gravado, "
               "CAST(COALESCE(guias_internacionales.seguro_total, 0) * 1.1 AS numeric(10,2)) AS seguro, "
               "CAST(COALESCE(guias_internacionales.otros, 0) * 1.1 AS numeric(10,2)) AS otros, "
               "guias_internacionales.sucursal_fac")
        .arg(kTaxed, kBase);
}

// Kept apart from the select list so that rpt_demo_total_original() can add a column between the
// two. The leading space is needed because the texts are joined directly.
const QString kFrom = QStringLiteral(
    " FROM public.guias_internacionales"
    " INNER JOIN public.ciudades_int ON guias_internacionales.ciudad = ciudades_int.ciudad"
    " AND guias_internacionales.pais = ciudades_int.pais"
    " LEFT OUTER JOIN public.clientes ON guias_internacionales.clientes = clientes.clientes");

void splitColumns(rt::DataObjectBuilder &b)
{
    b.band(QStringLiteral("detail"), 80);
    // The entries follow the order of the select list, so a column added to one belongs at the
    // same place in the other. The computed amounts use their SQL alias as database name, having
    // no table column behind them.
    const struct { const char *name; const char *type; const char *db; } columns[] = {
        {"guias_internacionales_guia", "char(13)", "guias_internacionales.guia"},
        {"guias_internacionales_fec_rec", "date", "guias_internacionales.fec_rec"},
        {"guias_internacionales_remi_desc", "char(150)", "guias_internacionales.remi_desc"},
        {"guias_internacionales_cons_desc", "char(150)", "guias_internacionales.cons_desc"},
        {"guias_internacionales_pais", "char(3)", "guias_internacionales.pais"},
        {"ciudades_int_descripcion", "char(150)", "ciudades_int.descripcion"},
        {"clientes_iva", "char(1)", "clientes.iva"},
        {"clientes_clientes", "decimal(0)", "clientes.clientes"},
        {"exento", "decimal(2)", "exento"},
        {"gravado", "decimal(2)", "gravado"},
        {"seguro", "decimal(2)", "seguro"},
        {"otros", "decimal(2)", "otros"},
        {"sucursal_fac", "char(3)", "guias_internacionales.sucursal_fac"},
    };
    for (const auto &c : columns)
        b.column(QString::fromLatin1(c.name), QString::fromLatin1(c.type)).db(QString::fromLatin1(c.db));
}

} // namespace

rt::DataObject ds_guias()
{
    rt::DataObjectBuilder b(kDsGuias, rt::Presentation::Tabular);
    // The filter compares the whole number, so blanks or a partial number are not searched for
    // specially.
    b.select(splitSelect() + kFrom + QStringLiteral(" WHERE guias_internacionales.guia = CAST(:cod AS varchar)"))
        .argument(QStringLiteral("cod"), QStringLiteral("string"));
    splitColumns(b);
    return b.build();
}

rt::DataObject rpt_demo_total_original()
{
    rt::DataObjectBuilder b(kRptDemoTotalOriginal, rt::Presentation::Tabular);
    // cod 0 takes every waybill of the period; a null cod, ini or fin matches none
    b.select(splitSelect() + QStringLiteral(", guias_internacionales.factura") + kFrom
             + QStringLiteral(" WHERE guias_internacionales.fec_rec BETWEEN CAST(:ini AS date) AND CAST(:fin AS date)"
                              " AND (CAST(:cod AS numeric) = 0 OR clientes.clientes = CAST(:cod AS numeric))"
                              " ORDER BY guias_internacionales.fec_rec"))
        .argument(QStringLiteral("ini"), QStringLiteral("date"))
        .argument(QStringLiteral("fin"), QStringLiteral("date"))
        .argument(QStringLiteral("cod"), QStringLiteral("number"));
    splitColumns(b);
    // Defined after the shared columns because factura is also the last item of this select list.
    b.column(QStringLiteral("factura"), QStringLiteral("char(13)")).db(QStringLiteral("guias_internacionales.factura"));
    return b.build();
}

QList<WaybillLine> splitLinesOf(const rt::DataStore &store, long row)
{
    // Gravado goes before exento here, the reverse of the select list. waybillLines() assigns item
    // and product by position, so swapping them would send the amounts under each other's product
    // code.
    return waybillLines(store.GetItemDecimal(row, QStringLiteral("gravado")), store.GetItemDecimal(row, QStringLiteral("exento")),
                        store.GetItemDecimal(row, QStringLiteral("seguro")), store.GetItemDecimal(row, QStringLiteral("otros")));
}
