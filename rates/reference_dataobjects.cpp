/*
 * Builds the data objects of the reference tables, a grid list and a one-record form for each, and
 * registers them by name. browseList and recordForm start a builder with its statement, update
 * table and bands; listColumn and formField then add the visible columns. The two period tables
 * share periodList and periodForm, driven by a PeriodTable, while the other two lists go through
 * keyedList. Each form declares its key first, because ReferenceForm reads and writes the record
 * number as column 1.
 */
#include "rates/reference_dataobjects.h"

#include "runtime/datagrid/typed_value_refusal.h"
#include "runtime/datastore/dataobject.h"

#include <QRect>

namespace {

constexpr qint64 kHeaderBack = 19081182;
constexpr qint64 kWhite = 16777215;
const QString kHeader = QStringLiteral("header");
const QString kDetail = QStringLiteral("detail");
const QString kPercentMask = QStringLiteral("00.00");
const QString kDateMask = QStringLiteral("dd/mm/yyyy");

// Returns the builder unfinished: the caller still has to add the columns, in the order its
// statement reads them, and call build().
rt::DataObjectBuilder browseList(const QString &name, const QString &sql, const QString &table)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Grid);
    b.select(sql).update(table).band(kHeader, 64, QString::number(kHeaderBack)).band(kDetail, 76);
    return b;
}

// A shown column of a browse list with its header text {column}_t, which sorts by it.
rt::ColumnBuilder listColumn(rt::DataObjectBuilder &b, const QString &column, const QString &type,
                             const QString &caption, int x, int width)
{
    b.text(column + QStringLiteral("_t"), caption)
        .band(kHeader)
        .at(x, 0, width, 64)
        .color(kWhite)
        .font(QStringLiteral("Tahoma"), 10, 700);
    // The cell starts 4 units down and is 68 high, which leaves 4 units below it in the 76-unit
    // detail band.
    return b.column(column, type).at(x, 4, width, 68).font(QStringLiteral("Tahoma"), 10).edit();
}

// `argument` must be the placeholder's name in `sql` without the colon, as with "cod" and :cod, or
// the statement's parameter has no declared argument behind it.
rt::DataObjectBuilder recordForm(const QString &name, const QString &sql, const QString &argument,
                                 const QString &table, int height)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Freeform);
    b.select(sql).argument(argument, QStringLiteral("number")).update(table).band(kDetail, height);
    return b;
}

// Hands back the column's builder so that the caller can chain what differs by field, such as a
// mask, a length limit or the key mark.
rt::ColumnBuilder formField(rt::DataObjectBuilder &b, const QString &column, const QString &type,
                            const QString &label, QRect labelAt, QRect fieldAt, int tab)
{
    return b.column(column, type)
        .label(label, labelAt.x(), labelAt.y(), labelAt.width(), labelAt.height())
        .at(fieldAt.x(), fieldAt.y(), fieldAt.width(), fieldAt.height())
        .tab(tab);
}

// The percentage and its period, as the fuel and insurance forms show them.
void periodFields(rt::DataObjectBuilder &b, int valorWidth)
{
    // The mask has two digits after the point, the same as the column's decimal(2). Only this
    // field's width differs between the two period forms, so it alone comes in as a parameter.
    rt::refuseNegative(formField(b, QStringLiteral("valor"), QStringLiteral("decimal(2)"), QStringLiteral("Valor:"),
                                 {23, 24, 300, 64}, {340, 16, valorWidth, 76}, 10)
                           .editMask(kPercentMask));
    // Desde and Hasta stand on one line: the first field ends at 340 + 350 = 690 and the second
    // label starts at 720.
    formField(b, QStringLiteral("desde"), QStringLiteral("date"), QStringLiteral("Desde:"), {23, 148, 300, 64},
              {340, 140, 350, 76}, 20)
        .editMask(kDateMask);
    formField(b, QStringLiteral("hasta"), QStringLiteral("date"), QStringLiteral("Hasta:"), {720, 148, 250, 64},
              {980, 140, 350, 76}, 30)
        .editMask(kDateMask);
}

// What the fuel and the insurance periods differ in: their table, record number and widths.
struct PeriodTable
{
    QString list;
    QString form;
    QString table;
    // Serves both as the column name put into the two statements and as the name under which the
    // column is declared, so the two cannot drift apart.
    QString key;
    QString keyType;
    QString listSort;
    QString valorCaption;
    // The three list widths also decide where the next column starts; periodList works the
    // positions out from them.
    int valorListWidth;
    int desdeListWidth;
    int hastaListWidth;
    int formHeight;
    int valorFormWidth;
};

// Filled by position, so the values must follow the order of PeriodTable's fields. The numbers are
// the list widths of valor, desde and hasta (1065, 654, 544), the form's height (292) and the
// width of its valor field (343). The data object names come from inline constants defined earlier
// in this translation unit, so they are initialised before they are copied here.
const PeriodTable kFuelPeriods{kWwFuelInt,           kDwAbmFuelInt, QStringLiteral("fuel_int"),
                               QStringLiteral("fuel"), QStringLiteral("decimal(0)"), QStringLiteral("valor A"),
                               QStringLiteral("Valor"), 1065, 654, 544, 292, 343};
// The caption "Seguro" goes over the valor column; the key, also called seguro, is not shown in
// the list.
const PeriodTable kInsurancePeriods{kWwSegurosInt,           kDwAbmSeguroInt, QStringLiteral("seguros_int"),
                                    QStringLiteral("seguro"), QStringLiteral("decimal(6)"), QStringLiteral("seguro A"),
                                    QStringLiteral("Seguro"), 905, 736, 649, 296, 256};

// The columns in the order the list's statement reads them: valor, the record number, desde, hasta.
rt::DataObject periodList(const PeriodTable &t)
{
    // The two-argument arg() replaces every %1 and %2 at once. For fuel this gives SELECT
    // fuel_int.valor, fuel_int.fuel, fuel_int.desde, fuel_int.hasta FROM public.fuel_int ORDER BY
    // fuel_int.valor ASC.
    auto b = browseList(t.list,
                        QStringLiteral("SELECT %1.valor, %1.%2, %1.desde, %1.hasta FROM public.%1 ORDER BY %1.valor ASC")
                            .arg(t.table, t.key),
                        QStringLiteral("public.") + t.table);
    // Set apart from the statement's ORDER BY: fuel names valor in both, while insurance names
    // seguro here and valor in the statement.
    b.sort(t.listSort);
    listColumn(b, QStringLiteral("valor"), QStringLiteral("decimal(2)"), t.valorCaption, 9, t.valorListWidth)
        .editMask(kPercentMask)
        .format(kPercentMask);
    // Declared without position or header, so it is read but not displayed. The browse needs it by
    // name to find the newest record and to modify or delete the highlighted one.
    b.column(t.key, t.keyType).key();
    // The first column starts at 9 and a gap of 9 follows each column. For fuel desde starts at 18
    // + 1065 = 1083 and hasta at 1083 + 654 + 9 = 1746.
    const int desdeX = 18 + t.valorListWidth;
    listColumn(b, QStringLiteral("desde"), QStringLiteral("date"), QStringLiteral("Desde"), desdeX, t.desdeListWidth)
        .editMask(kDateMask)
        .format(kDateMask);
    listColumn(b, QStringLiteral("hasta"), QStringLiteral("date"), QStringLiteral("Hasta"),
               desdeX + t.desdeListWidth + 9, t.hastaListWidth)
        .editMask(kDateMask)
        .format(kDateMask);
    return b.build();
}

// One period: the percentage and the dates it holds between.
rt::DataObject periodForm(const PeriodTable &t)
{
    auto b = recordForm(t.form,
                        QStringLiteral("SELECT %1.%2, %1.valor, %1.desde, %1.hasta FROM public.%1 "
                                       "WHERE %1.%2 = :cod ORDER BY %1.%2 ASC")
                            .arg(t.table, t.key),
                        QStringLiteral("cod"), QStringLiteral("public.") + t.table, t.formHeight);
    // Comes before periodFields because this statement reads the key first, then valor, desde and
    // hasta; the list's statement has valor first.
    b.column(t.key, t.keyType).key();
    periodFields(b, t.valorFormWidth);
    return b.build();
}

struct ListColumn
{
    // Points at a string literal, as do type and caption. keyedList converts them with fromLatin1,
    // so a character outside Latin-1 would come out wrong.
    const char *column;
    const char *type;
    const char *caption;
    int x, width;
};

// A browse list whose first column is the record's number.
rt::DataObjectBuilder keyedList(const QString &name, const QString &sql, const QString &table,
                                std::initializer_list<ListColumn> columns)
{
    auto b = browseList(name, sql, table);
    bool first = true;
    for (const ListColumn &c : columns) {
        rt::ColumnBuilder column = listColumn(b, QString::fromLatin1(c.column), QString::fromLatin1(c.type),
                                              QString::fromLatin1(c.caption), c.x, c.width);
        // Only the first column becomes the key, so the record number has to head both the column
        // list and the statement.
        if (first)
            column.key();
        first = false;
    }
    return b;
}

rt::DataObject ww_tipo_envio_int()
{
    return keyedList(kWwTipoEnvioInt,
                     QStringLiteral("SELECT tipo_envio_int.tipo, tipo_envio_int.descripcion, tipo_envio_int.sigla "
                                    "FROM tipo_envio_int"),
                     QStringLiteral("tipo_envio_int"),
                     {{"tipo", "decimal(0)", "Tipo", 9, 325},
                      {"descripcion", "char(80)", "Descripcion", 347, 1554},
                      {"sigla", "char(4)", "Sigla", 1915, 366}})
        .build();
}

rt::DataObject dw_abm_tipo_envio()
{
    auto b = recordForm(kDwAbmTipoEnvio,
                        QStringLiteral("SELECT tipo_envio_int.tipo, tipo_envio_int.descripcion, tipo_envio_int.sigla, "
                                       "tipo_envio_int.observacion FROM tipo_envio_int WHERE tipo_envio_int.tipo = :tipo"),
                        QStringLiteral("tipo"), QStringLiteral("tipo_envio_int"), 780);
    // One row for each field, in the statement's order. For the three text fields `limit` repeats
    // the length in the char type, so typing stops at what the column holds: 80, 4 and 300.
    const struct
    {
        const char *column;
        const char *type;
        const char *label;
        int y, width, height, limit;
    } fields[] = {
        {"tipo", "decimal(0)", "Tipo:", 16, 334, 76, 0},
        {"descripcion", "char(80)", "Descripcion:", 136, 777, 76, 80},
        {"sigla", "char(4)", "Sigla:", 264, 334, 76, 4},
        {"observacion", "char(300)", "Observacion:", 400, 1102, 232, 300},
    };
    // Runs 10, 20, 30, 40, and the value 10 also marks the first field as the key below. A
    // different start needs that test changed with it.
    int tab = 10;
    for (const auto &f : fields) {
        // The label sits 6 units below the field's top: at y 136 it covers 142 to 206 beside a
        // field covering 136 to 212, so a 76-unit field has 6 units free on both sides.
        rt::ColumnBuilder column = formField(b, QString::fromLatin1(f.column), QString::fromLatin1(f.type),
                                             QString::fromLatin1(f.label), {23, f.y + 6, 400, 64},
                                             {439, f.y, f.width, f.height}, tab);
        column.edit(f.limit);
        if (tab == 10)
            rt::refuseFraction(column.key()).dbType(QStringLiteral("numeric(10,0)"));   // the first field, the type's number
        tab += 10;
    }
    return b.build();
}

rt::DataObject dw_ww_monedaas()
{
    auto b = keyedList(kDwWwMonedaas,
                       QStringLiteral("SELECT monedas.moneda, monedas.descripcion, monedas.simbolo FROM monedas "
                                      "ORDER BY monedas.descripcion ASC"),
                       QStringLiteral("monedas"),
                       {{"moneda", "decimal(0)", "Moneda", 9, 507},
                        {"descripcion", "char(50)", "Descripcion", 526, 1349},
                        {"simbolo", "char(5)", "Simbolo", 1883, 425}});
    // Repeats the statement's order, so the list is arranged by description and not by its key.
    b.sort(QStringLiteral("descripcion A"));
    return b.build();
}

rt::DataObject dw_abm_monedas()
{
    auto b = recordForm(kDwAbmMonedas,
                        QStringLiteral("SELECT monedas.moneda, monedas.simbolo, monedas.descripcion FROM monedas "
                                       "WHERE monedas.moneda = :moneda"),
                        QStringLiteral("moneda"), QStringLiteral("monedas"), 260);
    // The key is an ordinary field with a tab position here, unlike in the period forms, where it
    // is declared without one. The fields follow this statement's order, simbolo before
    // descripcion, which is the reverse of the list's.
    rt::refuseFraction(formField(b, QStringLiteral("moneda"), QStringLiteral("decimal(0)"), QStringLiteral("Moneda:"),
                                 {23, 24, 300, 64}, {340, 16, 300, 76}, 1)
                           .dbType(QStringLiteral("numeric(10,0)"))
                           .key()
                           .edit());
    formField(b, QStringLiteral("simbolo"), QStringLiteral("char(5)"), QStringLiteral("Simbolo:"), {700, 24, 300, 64},
              {1010, 16, 250, 76}, 2)
        .edit(5);
    formField(b, QStringLiteral("descripcion"), QStringLiteral("char(50)"), QStringLiteral("Descripcion:"),
              {23, 148, 300, 64}, {340, 140, 1100, 76}, 3)
        .edit(50);
    return b.build();
}

} // namespace

// The builders run on this call, not at program start, and each period table passes through the
// same two functions.
void registerReferenceDataObjects()
{
    rt::registerDataObject(periodList(kFuelPeriods));
    rt::registerDataObject(periodForm(kFuelPeriods));
    rt::registerDataObject(periodList(kInsurancePeriods));
    rt::registerDataObject(periodForm(kInsurancePeriods));
    rt::registerDataObject(ww_tipo_envio_int());
    rt::registerDataObject(dw_abm_tipo_envio());
    rt::registerDataObject(dw_ww_monedaas());
    rt::registerDataObject(dw_abm_monedas());
}
