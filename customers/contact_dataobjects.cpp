/*
 * Describes the contact lists and the contact edit form as data objects. Both lists come from one
 * helper with the same query, columns and layout, and differ only in name and ORDER BY. The form
 * is built separately: it reads a single row by customer and contact number, names the table it
 * updates, and lays its fields out one after another through LabelledLines.
 */
#include "customers/contact_dataobjects.h"
#include "runtime/datagrid/typed_value_refusal.h"

#include "globals/colours.h"
#include "customers/labelled_lines.h"

namespace {

// The trailing space matters: the ORDER BY clause is appended directly to this text.
const QString kContactColumns = QStringLiteral(
    "SELECT public.contactos.clientes, public.contactos.contacto, public.contactos.nombres, "
    "public.contactos.apellidos, public.contactos.descripcion, public.contactos.telefono, "
    "public.contactos.direccion FROM public.contactos WHERE public.contactos.clientes = :cliente ");

rt::DataObject contactList(const QString &name, const QString &order)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Grid);
    b.select(kContactColumns + order)
        .argument(QStringLiteral("cliente"), QStringLiteral("number"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kHeaderBlue))
        .band(QStringLiteral("detail"), 68);
    // Places a column in the detail band and its white header text, named after the column with
    // "_t", at the same x and width so that the two line up. Each x is the previous x plus its
    // width plus a gap of 9: 9 + 150 + 9 = 168, then 168 + 550 + 9 = 727. Widening a column means
    // moving all those to its right.
    const auto shown = [&b](rt::ColumnBuilder column, const QString &col, const QString &header, int x, int width) {
        column.db(QStringLiteral("contactos.") + col).at(x, 4, width, 60).edit();
        b.text(col + QStringLiteral("_t"), header)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
    };
    // Declared without position or header, so the customer number is in each row but gets no place
    // in the grid. The declarations follow the order of the SELECT list.
    b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)")).db(QStringLiteral("contactos.clientes"));
    shown(b.column(QStringLiteral("contacto"), QStringLiteral("decimal(0)")).alignment(rt::Alignment::Right),
          QStringLiteral("contacto"), QStringLiteral("Nro"), 9, 150);
    shown(b.column(QStringLiteral("nombres"), QStringLiteral("char(74)")), QStringLiteral("nombres"),
          QStringLiteral("Nombres"), 168, 550);
    shown(b.column(QStringLiteral("apellidos"), QStringLiteral("char(74)")), QStringLiteral("apellidos"),
          QStringLiteral("Apellidos"), 727, 550);
    // Also left without a place in the grid, though ww_contactos_destinos sorts by it.
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)")).db(QStringLiteral("contactos.descripcion"));
    shown(b.column(QStringLiteral("telefono"), QStringLiteral("char(30)")), QStringLiteral("telefono"),
          QStringLiteral("Telefono"), 1286, 400);
    shown(b.column(QStringLiteral("direccion"), QStringLiteral("char(150)")), QStringLiteral("direccion"),
          QStringLiteral("Direccion"), 1695, 880);
    return b.build();
}

} // namespace

rt::DataObject ww_contactos()
{
    return contactList(kWwContactos, QStringLiteral("ORDER BY public.contactos.contacto ASC"));
}

rt::DataObject ww_contactos_destinos()
{
    // Contacts with equal descriptions fall back to contact number, which keeps their order
    // stable.
    return contactList(kWwContactosDestinos,
                       QStringLiteral("ORDER BY public.contactos.descripcion ASC, public.contactos.contacto ASC"));
}

rt::DataObject dw_abm_contactos()
{
    // The form addresses columns by number, so the SELECT list and the declarations below must
    // keep the same order; a new column belongs at the end.
    rt::DataObjectBuilder b(kDwAbmContactos, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT clientes, contacto, nombres, apellidos, descripcion, direccion, empresa, telefono, "
                            "departamento, ciudad, facturar FROM public.contactos "
                            "WHERE clientes = :clientes AND contacto = :contacto"))
        .argument(QStringLiteral("clientes"), QStringLiteral("number"))
        .argument(QStringLiteral("contacto"), QStringLiteral("number"))
        .update(QStringLiteral("public.contactos"))
        .band(QStringLiteral("detail"), 1200);
    // The widest label, "Facturar aparte:", is about 95 px and the grid pads a text 2 px each side.
    LabelledLines lines(460);
    // Both key columns together identify the row, but only the contact number can be typed; the
    // customer number is display only.
    lines.add(b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)")).key().edit(10).displayOnly(),
              QStringLiteral("Cliente:"), 400, false);
    lines.add(rt::refuseFraction(b.column(QStringLiteral("contacto"), QStringLiteral("decimal(0)")).key().edit(10)),
              QStringLiteral("Contacto:"), 400);
    // From here on, the edit limit of each text field equals its char length, so typed text cannot
    // outgrow the column.
    lines.add(b.column(QStringLiteral("nombres"), QStringLiteral("char(74)")).edit(74), QStringLiteral("Nombres:"),
              1500);
    lines.add(b.column(QStringLiteral("apellidos"), QStringLiteral("char(74)")).edit(74), QStringLiteral("Apellidos:"),
              1500);
    lines.add(b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)")).edit(150).displayOnly(),
              QStringLiteral("Descripcion:"), 1800, false);
    lines.add(b.column(QStringLiteral("direccion"), QStringLiteral("char(150)")).edit(150),
              QStringLiteral("Direccion:"), 1800);
    lines.add(b.column(QStringLiteral("empresa"), QStringLiteral("char(150)")).edit(150), QStringLiteral("Empresa:"),
              1800);
    lines.add(b.column(QStringLiteral("telefono"), QStringLiteral("char(30)")).edit(30), QStringLiteral("Telefono:"),
              600);
    // Has to stay between telefono and facturar to match the SELECT list, where departamento and
    // ciudad stand at 9 and 10.
    lines.addDepartmentAndCity(b);
    // The list shows Sí or No while the column holds S or N, which fits its single character.
    lines.add(b.column(QStringLiteral("facturar"), QStringLiteral("char(1)"))
                  .ddlb({{QStringLiteral("Sí"), QStringLiteral("S")}, {QStringLiteral("No"), QStringLiteral("N")}}),
              QStringLiteral("Facturar aparte:"), 400);
    return b.build();
}
