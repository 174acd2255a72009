/*
 * Builds the definitions of the customer parameter and of the drop-down list it picks from. The
 * parameter is a freeform record with a single number column shown by two controls, so a code
 * typed in one and a name picked in the other change the same value. It refers to the list by
 * name, which is why both objects have to be registered.
 */
#include "reports/customer_dataobjects.h"
#include "runtime/datagrid/typed_value_refusal.h"

namespace {

constexpr qint64 kWhite = 16777215;
constexpr int kLoweredBorder = 5;

} // namespace

rt::DataObject dw_ext_clientes()
{
    rt::DataObjectBuilder b(kDwExtClientes, rt::Presentation::Freeform);
    b.band(QStringLiteral("detail"), 160, QStringLiteral("19081182"));
    b.text(QStringLiteral("clientes_t"), QStringLiteral("Clientes:"))
        .at(18, 48, 256, 64)
        .font(QStringLiteral("Tahoma"), 10)
        .color(kWhite)
        .transparent();
    // the code typed and the name picked are one value: both controls show the column
    rt::refuseFraction(b.column(QStringLiteral("clientes"), QStringLiteral("number")))
        .edit()
        .tab(10)
        .border(kLoweredBorder)
        .background(kWhite)
        .font(QStringLiteral("Tahoma"), 10)
        .at(311, 40, 293, 76);
    // A second control on the column clientes, not a second column. The list stores its clientes
    // number and displays descripcion; both controls share tab number 10.
    b.control(QStringLiteral("clientes_1"), QStringLiteral("clientes"))
        .dddw(kDddwClientes, QStringLiteral("clientes"), QStringLiteral("descripcion"))
        .tab(10)
        .border(kLoweredBorder)
        .background(kWhite)
        .font(QStringLiteral("Tahoma"), 10)
        .at(645, 40, 1051, 76);
    return b.build();
}

rt::DataObject dddw_clientes()
{
    rt::DataObjectBuilder b(kDddwClientes, rt::Presentation::Grid);
    // The columns declared below follow the order of this select: the name first, then the number.
    // The header band has height 0, so the list opens without a heading line.
    b.select(QStringLiteral("SELECT public.clientes.descripcion, public.clientes.clientes FROM public.clientes "
                            "ORDER BY public.clientes.descripcion ASC"))
        .band(QStringLiteral("header"), 0)
        .band(QStringLiteral("detail"), 64);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("clientes.descripcion"))
        .edit()
        .at(0, 0, 1061, 64);
    b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("clientes.clientes"))
        .edit()
        .at(1125, 0, 512, 64);
    return b.build();
}
