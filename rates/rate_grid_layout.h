#pragma once

#include "rates/rate_lists.h"
#include "runtime/datastore/dataobject.h"

// Layout helpers shared by the rate forms' data objects.
namespace rate_grid_layout {

inline const QString kHeader = QStringLiteral("header");
inline const QString kDetail = QStringLiteral("detail");
inline const QString kAmountMask = QStringLiteral("###,##0.00");

// The zone at the top of a rate form: its number and name, read from and written to `table`.
inline rt::DataObject zoneForm(const QString &name, const QString &table)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT %1.zona, %1.descripcion FROM %1 WHERE %1.zona = :zona").arg(table))
        .argument(QStringLiteral("zona"), QStringLiteral("number"))
        .update(table)
        .band(kDetail, 260);
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)"))
        .key()
        .label(QStringLiteral("Zona:"), 37, 28, 338, 64)
        .at(375, 20, 329, 76)
        .edit()
        .tab(10);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"))
        .label(QStringLiteral("Descripcion:"), 37, 164, 338, 64)
        .at(375, 156, 1006, 76)
        .edit(150)
        .tab(20);
    return b.build();
}

// A tabular grid retrieved by zone number and writing `table`.
inline rt::DataObjectBuilder zoneDetail(const QString &name, const QString &sql, const QString &table)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Tabular);
    b.select(sql).argument(QStringLiteral("zona"), QStringLiteral("number")).update(table).band(kHeader, 72).band(kDetail, 80);
    return b;
}

// zoneDetail() for rows keyed by the zone's number in their column "zona", which is not shown.
inline rt::DataObjectBuilder zoneKeyedRows(const QString &name, const QString &sql, const QString &table)
{
    rt::DataObjectBuilder b = zoneDetail(name, sql, table);
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    return b;
}

// The column's header text {column}_t over its cell.
inline void header(rt::DataObjectBuilder &b, const QString &column, const QString &caption, int x, int width)
{
    b.text(column + QStringLiteral("_t"), caption).band(kHeader).at(x, 6, width, 60);
}

// The column `field` of `table`, named {table}_{field} as the statements that join tables name it.
inline rt::ColumnBuilder tableColumn(rt::DataObjectBuilder &b, const QString &table, const QString &field,
                                     const QString &type)
{
    return b.column(table + QLatin1Char('_') + field, type).db(table + QLatin1Char('.') + field);
}

// A shown cell of the detail row with its header text over it.
inline rt::ColumnBuilder cell(rt::DataObjectBuilder &b, const QString &column, const QString &type,
                              const QString &caption, int x, int width, int tab)
{
    rt::ColumnBuilder shown = b.column(column, type).at(x, 4, width, 68).tab(tab);
    header(b, column, caption, x, width);
    return shown;
}

// cell() for the column `field` of `table`, named as tableColumn() names it.
inline rt::ColumnBuilder tableCell(rt::DataObjectBuilder &b, const QString &table, const QString &field,
                                   const QString &type, const QString &caption, int x, int width, int tab)
{
    return cell(b, table + QLatin1Char('_') + field, type, caption, x, width, tab).db(table + QLatin1Char('.') + field);
}

// A name read through a join to show beside the code typed: never written back.
inline void joinedName(rt::DataObjectBuilder &b, const QString &table, int x, int width)
{
    tableCell(b, table, QStringLiteral("descripcion"), QStringLiteral("char(150)"), QStringLiteral("Descripción"), x,
              width, 0)
        .notUpdatable()
        .edit();
}

// A money or weight column typed through `mask`.
inline rt::ColumnBuilder amount(rt::DataObjectBuilder &b, const QString &column, const QString &type,
                                const QString &caption, int x, int width, int tab, const QString &mask = kAmountMask)
{
    header(b, column, caption, x, width);
    return b.column(column, type)
        .editMask(mask)
        .format(mask)
        .alignment(rt::Alignment::Right)
        .at(x, 4, width, 68)
        .tab(tab);
}

// The shipment type of a price row, picked by its short code.
inline rt::ColumnBuilder shipmentType(rt::DataObjectBuilder &b, int tab)
{
    return cell(b, QStringLiteral("tipo"), QStringLiteral("decimal(0)"), QStringLiteral("Tipo"), 9, 300, tab)
        .key()
        .dddw(kDddwTipoEnvio, QStringLiteral("tipo"), QStringLiteral("sigla"));
}

} // namespace rate_grid_layout
