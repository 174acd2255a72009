#include "basewindows/ww_clientes_simple.h"

rt::DataObject ww_clientes_simple()
{
    rt::DataObjectBuilder b(kWwClientesSimple, rt::Presentation::Grid);
    b.select(QStringLiteral("select clientes, descripcion, telefono, direccion from clientes "
                            "order by descripcion asc"))
        .band(QStringLiteral("header"), 72)
        .band(QStringLiteral("detail"), 68);
    const auto place = [](rt::ColumnBuilder column, const QString &caption, int x, int width) {
        column.label(caption, x, 4, width, 60).at(x, 4, width, 60).edit();
    };
    place(b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)")).db(QStringLiteral("clientes.clientes"))
              .alignment(rt::Alignment::Right),
          QStringLiteral("Cliente"), 9, 260);
    place(b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)")).db(QStringLiteral("clientes.descripcion")),
          QStringLiteral("Descripción"), 278, 1100);
    place(b.column(QStringLiteral("telefono"), QStringLiteral("char(15)")).db(QStringLiteral("clientes.telefono")),
          QStringLiteral("Teléfono"), 1387, 420);
    place(b.column(QStringLiteral("direccion"), QStringLiteral("char(75)")).db(QStringLiteral("clientes.direccion")),
          QStringLiteral("Dirección"), 1816, 900);
    return b.build();
}
