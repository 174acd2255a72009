#pragma once

#include "runtime/datastore/dataobject.h"

// Layout helpers shared by the rate forms' data objects.
namespace rate_grid_layout {

inline const QString kHeader = QStringLiteral("header");
inline const QString kDetail = QStringLiteral("detail");
inline const QString kAmountMask = QStringLiteral("###,##0.00");

// A tabular grid retrieved by zone number and writing `table`.
inline rt::DataObjectBuilder zoneDetail(const QString &name, const QString &sql, const QString &table)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Tabular);
    b.select(sql).argument(QStringLiteral("zona"), QStringLiteral("number")).update(table).band(kHeader, 72).band(kDetail, 80);
    return b;
}

// The column's header text {column}_t over its cell.
inline void header(rt::DataObjectBuilder &b, const QString &column, const QString &caption, int x, int width)
{
    b.text(column + QStringLiteral("_t"), caption).band(kHeader).at(x, 6, width, 60);
}

// A money or weight column typed through the amount mask.
inline rt::ColumnBuilder amount(rt::DataObjectBuilder &b, const QString &column, const QString &type,
                                const QString &caption, int x, int width, int tab)
{
    header(b, column, caption, x, width);
    return b.column(column, type)
        .editMask(kAmountMask)
        .format(kAmountMask)
        .alignment(rt::Alignment::Right)
        .at(x, 4, width, 68)
        .tab(tab);
}

} // namespace rate_grid_layout
