#include "rates/reference_dataobjects.h"

#include <QRect>

namespace {

constexpr qint64 kHeaderBack = 19081182;
constexpr qint64 kWhite = 16777215;
const QString kHeader = QStringLiteral("header");
const QString kDetail = QStringLiteral("detail");
const QString kPercentMask = QStringLiteral("00.00");
const QString kDateMask = QStringLiteral("dd/mm/yyyy");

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
    return b.column(column, type).at(x, 4, width, 68).font(QStringLiteral("Tahoma"), 10).edit();
}

rt::DataObjectBuilder recordForm(const QString &name, const QString &sql, const QString &argument,
                                 const QString &table, int height)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Freeform);
    b.select(sql).argument(argument, QStringLiteral("number")).update(table).band(kDetail, height);
    return b;
}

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
    formField(b, QStringLiteral("valor"), QStringLiteral("decimal(2)"), QStringLiteral("Valor:"), {23, 24, 300, 64},
              {340, 16, valorWidth, 76}, 10)
        .editMask(kPercentMask);
    formField(b, QStringLiteral("desde"), QStringLiteral("date"), QStringLiteral("Desde:"), {23, 148, 300, 64},
              {340, 140, 350, 76}, 20)
        .editMask(kDateMask);
    formField(b, QStringLiteral("hasta"), QStringLiteral("date"), QStringLiteral("Hasta:"), {720, 148, 250, 64},
              {980, 140, 350, 76}, 30)
        .editMask(kDateMask);
}

// The columns in the order the list's statement reads them: valor, the record number, desde, hasta.
void periodList(rt::DataObjectBuilder &b, const QString &key, const QString &keyType, const QString &valorCaption,
                int valorWidth, int desdeWidth, int hastaWidth)
{
    listColumn(b, QStringLiteral("valor"), QStringLiteral("decimal(2)"), valorCaption, 9, valorWidth)
        .editMask(kPercentMask)
        .format(kPercentMask);
    b.column(key, keyType).key();
    const int desdeX = 18 + valorWidth;
    listColumn(b, QStringLiteral("desde"), QStringLiteral("date"), QStringLiteral("Desde"), desdeX, desdeWidth)
        .editMask(kDateMask)
        .format(kDateMask);
    listColumn(b, QStringLiteral("hasta"), QStringLiteral("date"), QStringLiteral("Hasta"), desdeX + desdeWidth + 9,
               hastaWidth)
        .editMask(kDateMask)
        .format(kDateMask);
}

} // namespace

rt::DataObject ww_fuel_int()
{
    auto b = browseList(kWwFuelInt,
                        QStringLiteral("SELECT fuel_int.valor, fuel_int.fuel, fuel_int.desde, fuel_int.hasta "
                                       "FROM public.fuel_int ORDER BY fuel_int.valor ASC"),
                        QStringLiteral("public.fuel_int"));
    b.sort(QStringLiteral("valor A"));
    periodList(b, QStringLiteral("fuel"), QStringLiteral("decimal(0)"), QStringLiteral("Valor"), 1065, 654, 544);
    return b.build();
}

rt::DataObject dw_abm_fuel_int()
{
    auto b = recordForm(kDwAbmFuelInt,
                        QStringLiteral("SELECT fuel_int.fuel, fuel_int.valor, fuel_int.desde, fuel_int.hasta "
                                       "FROM public.fuel_int WHERE fuel_int.fuel = :cod ORDER BY fuel_int.fuel ASC"),
                        QStringLiteral("cod"), QStringLiteral("public.fuel_int"), 292);
    b.column(QStringLiteral("fuel"), QStringLiteral("decimal(0)")).key();
    periodFields(b, 343);
    return b.build();
}

rt::DataObject ww_seguros_int()
{
    auto b = browseList(kWwSegurosInt,
                        QStringLiteral("SELECT seguros_int.valor, seguros_int.seguro, seguros_int.desde, seguros_int.hasta "
                                       "FROM public.seguros_int ORDER BY seguros_int.valor ASC"),
                        QStringLiteral("public.seguros_int"));
    b.sort(QStringLiteral("seguro A"));
    periodList(b, QStringLiteral("seguro"), QStringLiteral("decimal(6)"), QStringLiteral("Seguro"), 905, 736, 649);
    return b.build();
}

rt::DataObject dw_abm_seguro_int()
{
    auto b = recordForm(kDwAbmSeguroInt,
                        QStringLiteral("SELECT seguros_int.seguro, seguros_int.valor, seguros_int.desde, seguros_int.hasta "
                                       "FROM public.seguros_int WHERE seguros_int.seguro = :cod "
                                       "ORDER BY seguros_int.seguro ASC"),
                        QStringLiteral("cod"), QStringLiteral("public.seguros_int"), 296);
    b.column(QStringLiteral("seguro"), QStringLiteral("decimal(6)")).key();
    periodFields(b, 256);
    return b.build();
}

rt::DataObject ww_tipo_envio_int()
{
    auto b = browseList(kWwTipoEnvioInt,
                        QStringLiteral("SELECT tipo_envio_int.tipo, tipo_envio_int.descripcion, tipo_envio_int.sigla "
                                       "FROM tipo_envio_int"),
                        QStringLiteral("tipo_envio_int"));
    listColumn(b, QStringLiteral("tipo"), QStringLiteral("decimal(0)"), QStringLiteral("Tipo"), 9, 325).key();
    listColumn(b, QStringLiteral("descripcion"), QStringLiteral("char(80)"), QStringLiteral("Descripcion"), 347, 1554);
    listColumn(b, QStringLiteral("sigla"), QStringLiteral("char(4)"), QStringLiteral("Sigla"), 1915, 366);
    return b.build();
}

rt::DataObject dw_abm_tipo_envio()
{
    auto b = recordForm(kDwAbmTipoEnvio,
                        QStringLiteral("SELECT tipo_envio_int.tipo, tipo_envio_int.descripcion, tipo_envio_int.sigla, "
                                       "tipo_envio_int.observacion FROM tipo_envio_int WHERE tipo_envio_int.tipo = :tipo"),
                        QStringLiteral("tipo"), QStringLiteral("tipo_envio_int"), 780);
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
    int tab = 10;
    for (const auto &f : fields) {
        rt::ColumnBuilder column = formField(b, QString::fromLatin1(f.column), QString::fromLatin1(f.type),
                                             QString::fromLatin1(f.label), {23, f.y + 6, 400, 64},
                                             {439, f.y, f.width, f.height}, tab);
        column.edit(f.limit);
        if (tab == 10)
            column.key();   // the first field, the type's number
        tab += 10;
    }
    return b.build();
}

rt::DataObject dw_ww_monedaas()
{
    auto b = browseList(kDwWwMonedaas,
                        QStringLiteral("SELECT monedas.moneda, monedas.descripcion, monedas.simbolo FROM monedas "
                                       "ORDER BY monedas.descripcion ASC"),
                        QStringLiteral("monedas"));
    b.sort(QStringLiteral("descripcion A"));
    listColumn(b, QStringLiteral("moneda"), QStringLiteral("decimal(0)"), QStringLiteral("Moneda"), 9, 507).key();
    listColumn(b, QStringLiteral("descripcion"), QStringLiteral("char(50)"), QStringLiteral("Descripcion"), 526, 1349);
    listColumn(b, QStringLiteral("simbolo"), QStringLiteral("char(5)"), QStringLiteral("Simbolo"), 1883, 425);
    return b.build();
}

rt::DataObject dw_abm_monedas()
{
    auto b = recordForm(kDwAbmMonedas,
                        QStringLiteral("SELECT monedas.moneda, monedas.simbolo, monedas.descripcion FROM monedas "
                                       "WHERE monedas.moneda = :moneda"),
                        QStringLiteral("moneda"), QStringLiteral("monedas"), 260);
    formField(b, QStringLiteral("moneda"), QStringLiteral("decimal(0)"), QStringLiteral("Moneda:"), {23, 24, 300, 64},
              {340, 16, 300, 76}, 1)
        .key()
        .edit();
    formField(b, QStringLiteral("simbolo"), QStringLiteral("char(5)"), QStringLiteral("Simbolo:"), {700, 24, 300, 64},
              {1010, 16, 250, 76}, 2)
        .edit(5);
    formField(b, QStringLiteral("descripcion"), QStringLiteral("char(50)"), QStringLiteral("Descripcion:"),
              {23, 148, 300, 64}, {340, 140, 1100, 76}, 3)
        .edit(50);
    return b.build();
}

void registerReferenceDataObjects()
{
    rt::registerDataObject(ww_fuel_int());
    rt::registerDataObject(dw_abm_fuel_int());
    rt::registerDataObject(ww_seguros_int());
    rt::registerDataObject(dw_abm_seguro_int());
    rt::registerDataObject(ww_tipo_envio_int());
    rt::registerDataObject(dw_abm_tipo_envio());
    rt::registerDataObject(dw_ww_monedaas());
    rt::registerDataObject(dw_abm_monedas());
}
