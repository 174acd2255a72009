/*
 * Describes the recipient browse list and the one-recipient form as data objects. The list is
 * generated from a table that lays its columns side by side, while the form places fields on
 * numbered lines through small helpers that keep labels and fields level. In both, a column is
 * named like its field in destinatarios_int, and the database name is made by prefixing the table.
 * The form's columns must stay in the order of its select, because w_abm_destinatarios_int
 * addresses several of them by number.
 */
#include "parties/recipient_dataobjects.h"

#include "globals/colours.h"
#include "runtime/datagrid/typed_value_refusal.h"
#include "geography/geography_dataobjects.h"

namespace {

constexpr qint64 kFormBack = 26567196;
const QString kTahoma = QStringLiteral("Tahoma");
const QString kHeader = QStringLiteral("header");
const QString kDetail = QStringLiteral("detail");

// Sets no background of its own: the white caption relies on the header band's colour. Top 4 and
// height 72 end at 76 in a band of 80.
void gridHeading(rt::DataObjectBuilder &b, const QString &column, const QString &caption, int x, int width)
{
    b.text(column + QStringLiteral("_t"), caption)
        .band(kHeader)
        .at(x, 4, width, 72)
        .alignment(rt::Alignment::Center)
        .color(colours::kWhite)
        .font(kTahoma, 10, 700);
}

void formLabel(rt::DataObjectBuilder &b, const QString &name, const QString &caption, int x, int y, int width,
               rt::Alignment alignment = rt::Alignment::Left)
{
    b.text(name, caption)
        .at(x, y, width, 64)
        .alignment(alignment)
        .color(colours::kWhite)
        .transparent()
        .font(kTahoma, 10, 700);
}

} // namespace

rt::DataObject ww_destinatarios_int()
{
    rt::DataObjectBuilder b(kWwDestinatariosInt, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT public.destinatarios_int.destinatario, public.destinatarios_int.nombres, "
                            "public.destinatarios_int.apellidos, public.destinatarios_int.direccion, "
                            "public.destinatarios_int.telefono, public.destinatarios_int.mail "
                            "FROM public.destinatarios_int"))
        .update(QStringLiteral("public.destinatarios_int"))
        .band(kHeader, 80, QString::number(colours::kCompanyRed))
        .band(kDetail, 92);
    // One entry for each selected column, in the order of the select. limit goes to edit() and
    // matches the declared char width, with 0 for the numeric key.
    const struct
    {
        const char *name;
        const char *type;
        const char *caption;
        int limit;
        int width;
    } columns[] = {
        {"destinatario", "decimal(0)", "Destinatario", 0, 430},
        {"nombres", "char(75)", "Nombres", 75, 878},
        {"apellidos", "char(75)", "Apellidos", 75, 1047},
        {"direccion", "char(75)", "Direccion", 75, 987},
        {"telefono", "char(15)", "Telefono", 15, 439},
        {"mail", "char(75)", "Mail", 75, 763},
    };
    int x = 9;
    int tab = 10;
    // x runs on by each width plus a gap of 9: destinatario at 9, nombres at 9 + 430 + 9 = 448,
    // apellidos at 448 + 878 + 9 = 1335. Tab numbers go up in tens from 10, so a new entry needs
    // no position worked out by hand.
    for (const auto &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        rt::ColumnBuilder column = b.column(name, QString::fromLatin1(c.type));
        column.db(QStringLiteral("destinatarios_int.") + name).edit(c.limit).tab(tab).at(x, 4, c.width, 76).font(kTahoma, 10);
        if (name == QLatin1String("destinatario"))
            rt::refuseFraction(column.key().alignment(rt::Alignment::Right)).dbType(QStringLiteral("numeric(10,0)"));
        gridHeading(b, name, QString::fromLatin1(c.caption), x, c.width);
        x += c.width + 9;
        tab += 10;
    }
    return b.build();
}

rt::DataObject dw_abm_destinatarios_int()
{
    rt::DataObjectBuilder b(kDwAbmDestinatariosInt, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT public.destinatarios_int.destinatario, public.destinatarios_int.nombres, "
                            "public.destinatarios_int.apellidos, public.destinatarios_int.descripcion, "
                            "public.destinatarios_int.direccion, public.destinatarios_int.mail, "
                            "public.destinatarios_int.telefono, public.destinatarios_int.pais, "
                            "public.destinatarios_int.ciudad FROM public.destinatarios_int "
                            "WHERE public.destinatarios_int.destinatario = :destino"))
        .argument(QStringLiteral("destino"), QStringLiteral("number"))
        .update(QStringLiteral("public.destinatarios_int"))
        .band(kDetail, 768, QString::number(kFormBack));

    constexpr int labelX = 30;
    constexpr int labelWidth = 420;
    constexpr int fieldX = 460;
    constexpr int lineHeight = 120;
    const auto field = [&b](const QString &name, const QString &type, int line, int x, int width, int tab) {
        rt::ColumnBuilder column = b.column(name, type);
        column.db(QStringLiteral("destinatarios_int.") + name)
            .tab(tab)
            .at(x, 24 + line * lineHeight, width, 76)
            .font(kTahoma, 10)
            .background(colours::kWhite)
            .border(5)
            .format(QStringLiteral("[general]"));
        return column;
    };
    const auto label = [&b](const QString &name, const QString &caption, int line) {
        formLabel(b, name, caption, labelX, 30 + line * lineHeight, labelWidth);
    };

    label(QStringLiteral("nombres_t"), QStringLiteral("Nombres:"), 0);
    // the number stands between the label and the first names, and takes no focus
    field(QStringLiteral("destinatario"), QStringLiteral("decimal(0)"), 0, fieldX, 329, 0)
        .key()
        .edit()
        .alignment(rt::Alignment::Right);
    field(QStringLiteral("nombres"), QStringLiteral("char(75)"), 0, fieldX + 338, 1152, 10).edit(75);
    label(QStringLiteral("apellidos_t"), QStringLiteral("Apellidos:"), 1);
    field(QStringLiteral("apellidos"), QStringLiteral("char(75)"), 1, fieldX, 1527, 20).edit(75);
    label(QStringLiteral("descripcion_t"), QStringLiteral("Descripcion:"), 2);
    // Tab 0 keeps it out of the Tab chain: the form composes it from the two names and reads this
    // char(150) to know where to cut the text.
    field(QStringLiteral("descripcion"), QStringLiteral("char(150)"), 2, fieldX, 1527, 0).edit(150);
    label(QStringLiteral("direccion_t"), QStringLiteral("Direccion:"), 3);
    field(QStringLiteral("direccion"), QStringLiteral("char(75)"), 3, fieldX, 1527, 30).edit(75);
    label(QStringLiteral("mail_t"), QStringLiteral("Mail:"), 4);
    field(QStringLiteral("mail"), QStringLiteral("char(75)"), 4, fieldX, 754, 40).edit(75);
    // Starts 9 past the end of mail, so it cannot use the label helper with its fixed left edge.
    formLabel(b, QStringLiteral("telefono_t"), QStringLiteral("Telefono:"), fieldX + 763, 30 + 4 * lineHeight, 380,
              rt::Alignment::Right);
    field(QStringLiteral("telefono"), QStringLiteral("char(15)"), 4, fieldX + 1157, 370, 50).edit(15);
    label(QStringLiteral("pais_t"), QStringLiteral("Destino:"), 5);
    // Its list is filled when the form is built, that of ciudad later, for the recipient's
    // country. pais_t stands for both, as ciudad has no label of its own.
    field(QStringLiteral("pais"), QStringLiteral("char(3)"), 5, fieldX, 475, 60)
        .dddw(kDddwPaisesLista, QStringLiteral("pais"), QStringLiteral("descripcion"));
    // a city number of the country, held as text
    field(QStringLiteral("ciudad"), QStringLiteral("char(3)"), 5, fieldX + 484, 475, 70)
        .dddw(kDddwCiudadesintLista, QStringLiteral("ciudad"), QStringLiteral("descripcion"));
    return b.build();
}
