/*
 * Builds the definition of the customer grid: its default select, a header and a detail band, and
 * four columns, each paired with a header text. The list's constructor selects it by the name
 * kWwClientesSimple, and w_ww_simple later replaces the select while keeping these columns.
 */
#include "basewindows/ww_clientes_simple.h"
#include "globals/colours.h"

namespace {

} // namespace

rt::DataObject ww_clientes_simple()
{
    rt::DataObjectBuilder b(kWwClientesSimple, rt::Presentation::Grid);
    b.select(QStringLiteral("select clientes, descripcion, telefono, direccion from clientes "
                            "order by descripcion asc"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kHeaderBlue))
        .band(QStringLiteral("detail"), 68);
    // Gives the column and its header text the same x and width so that they line up. The text is
    // named after the column, as in clientes_t.
    const auto place = [&b](rt::ColumnBuilder column, const QString &name, const QString &caption, int x, int width) {
        column.at(x, 4, width, 60).edit();
        b.text(name + QStringLiteral("_t"), caption)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
    };
    // Each x is the previous column's x plus its width plus a gap of 9: 9 + 260 + 9 = 278, then
    // 1387 and 1816. Widening one column means moving those after it.
    place(b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)")).db(QStringLiteral("clientes.clientes"))
              .alignment(rt::Alignment::Right),
          QStringLiteral("clientes"), QStringLiteral("Cliente"), 9, 260);
    place(b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)")).db(QStringLiteral("clientes.descripcion")),
          QStringLiteral("descripcion"), QStringLiteral("Descripción"), 278, 1100);
    place(b.column(QStringLiteral("telefono"), QStringLiteral("char(15)")).db(QStringLiteral("clientes.telefono")),
          QStringLiteral("telefono"), QStringLiteral("Teléfono"), 1387, 420);
    place(b.column(QStringLiteral("direccion"), QStringLiteral("char(75)")).db(QStringLiteral("clientes.direccion")),
          QStringLiteral("direccion"), QStringLiteral("Dirección"), 1816, 900);
    return b.build();
}
