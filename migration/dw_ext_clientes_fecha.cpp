/*
 * Builds the definitions of a freeform entry form and of the customer list its drop-down offers.
 * The form is given no SELECT: it declares a customer number and two dates without a source table.
 * The two definitions are tied by name, since the form refers to the list through
 * kDddwClientesRavo and to its columns clientes and descripcion, so a rename must be made in both.
 */
#include "migration/dw_ext_clientes_fecha.h"
#include "runtime/datagrid/typed_value_refusal.h"

namespace {

constexpr qint64 kWindowColor = 1073741824;
constexpr qint64 kWindowText = 33554432;
const QString kTahoma = QStringLiteral("Tahoma");
constexpr int kPoints = 10;

} // namespace

rt::DataObject dw_ext_clientes_fecha()
{
    rt::DataObjectBuilder b(kDwExtClientesFecha, rt::Presentation::Freeform);
    b.band(QStringLiteral("detail"), 420, QString::number(kWindowColor));
    // a customer number takes ten digits, past a 32-bit long
    rt::refuseFraction(b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)")))
        .edit()
        .format(QStringLiteral("[general]"))
        .tab(10)
        .at(311, 20, 393, 76)
        .font(kTahoma, kPoints);
    // Adds no column of its own: it is a second control over clientes, so the number typed in the
    // edit field and the customer picked here are one value.
    b.control(QStringLiteral("clientes_1"), QStringLiteral("clientes"))
        .dddw(kDddwClientesRavo, QStringLiteral("clientes"), QStringLiteral("descripcion"))
        .tab(10)
        .at(727, 20, 850, 76)
        .font(kTahoma, kPoints);
    b.column(QStringLiteral("ini"), QStringLiteral("date"))
        .editMask(QStringLiteral("dd/mm/yyyy"))
        .tab(20)
        .at(311, 156, 402, 76)
        .font(kTahoma, kPoints);
    b.column(QStringLiteral("fin"), QStringLiteral("date"))
        .editMask(QStringLiteral("dd/mm/yyyy"))
        .tab(30)
        .at(311, 292, 402, 76)
        .font(kTahoma, kPoints);
    // Each y repeats that of the field it labels (20, 156, 292), so moving a field means moving
    // its label here too.
    const struct { const char *name; const char *text; int y; } labels[] = {
        {"clientes_t", "Clientes:", 20}, {"ini_t", "Ini:", 156}, {"fin_t", "Fin:", 292}};
    // 238 units were measured in a face a little narrower than its stand-ins and cut the colon of
    // "Clientes:"; the labels may run up to the fields at 311
    for (const auto &l : labels) {
        b.text(QString::fromLatin1(l.name), QString::fromLatin1(l.text))
            .band(QStringLiteral("detail"))
            .at(37, l.y, 270, 64)
            .color(kWindowText)
            .font(kTahoma, kPoints);
    }
    return b.build();
}

rt::DataObject dddw_clientes_ravo()
{
    rt::DataObjectBuilder b(kDddwClientesRavo, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT public.clientes.descripcion, public.clientes.clientes FROM public.clientes "
                            "ORDER BY public.clientes.descripcion ASC"))
        .band(QStringLiteral("detail"), 68);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("clientes.descripcion"))
        .edit()
        .at(5, 4, 713, 60)
        .font(kTahoma, kPoints);
    // Gets no position or font, unlike descripcion, but must stay: the form's drop-down takes its
    // value from it, and it tells apart two customers with the same description.
    b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)")).db(QStringLiteral("clientes.clientes")).key();
    return b.build();
}
