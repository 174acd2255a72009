/*
 * Builds the waybill form and two of its drop-down lists as data objects and registers them. One
 * column table drives both the SELECT list and the column declarations, so a result column and its
 * declared number stay in step. Layout declares the columns first; the place functions then give
 * some of them controls, looked up by name; tab numbers come last, because they need the contact
 * list that the sender block creates. Columns without a control, such as estado or mcarga, are
 * still retrieved.
 */
#include "waybills/waybill_dataobjects.h"

#include <map>
#include <optional>

#include "geography/geography_dataobjects.h"
#include "runtime/datagrid/typed_value_refusal.h"

namespace {

const QString kDetail = QStringLiteral("detail");

// The 67 columns in their stored order, with their types.
struct ColumnSpec
{
    // Key under which Layout stores the column and the place functions look it up; the database
    // name is derived from it.
    const char *name;
    // Compared letter for letter with "decimal(0)" in Layout's constructor, so another spelling of
    // a whole-number type would lose the numeric(10,0) database type.
    const char *type;
};

// Position matters: selectStatement() and Layout both walk this table from the top, and
// transferWaybill() reads the waybill number as column 1, so the number must stay first.
constexpr ColumnSpec kColumns[] = {
    {"guias_internacionales_guia", "char(13)"},
    {"clientes", "decimal(0)"},
    {"contacto", "decimal(0)"},
    {"scuenta", "decimal(0)"},
    {"destino", "decimal(0)"},
    {"funcionario", "decimal(0)"},
    {"fecha", "date"},
    {"opseguro", "char(1)"},
    {"seguroporc", "decimal(2)"},
    {"vdeclarado", "decimal(2)"},
    {"piezas", "decimal(0)"},
    {"peso", "decimal(3)"},
    {"observaciones", "char(200)"},
    {"fec_rec", "date"},
    {"hor_rec", "time"},
    {"opotros", "char(1)"},
    {"otros", "decimal(2)"},
    {"otrosdsc", "char(100)"},
    {"estado", "char(1)"},
    {"facturado", "char(1)"},
    {"base", "decimal(2)"},
    {"total", "decimal(2)"},
    {"suplemento", "decimal(2)"},
    {"remi_ruc", "char(15)"},
    {"remi_desc", "char(150)"},
    {"remi_direccion", "char(150)"},
    {"remi_contacto", "char(150)"},
    {"remi_telefono", "char(100)"},
    {"cons_desc", "char(150)"},
    {"cons_direccion", "char(150)"},
    {"cons_contacto", "char(150)"},
    {"cons_telefono", "char(30)"},
    {"validado", "char(1)"},
    {"user_validador", "char(40)"},
    {"fecha_valicion", "date"},
    {"factura", "char(13)"},
    {"agente", "decimal(0)"},
    {"ciudad", "decimal(0)"},
    {"pais", "char(3)"},
    {"seguro_op", "char(1)"},
    {"otros_op", "char(1)"},
    {"tipo", "decimal(0)"},
    {"mcarga", "decimal(0)"},
    {"tipo_servicio", "char(1)"},
    {"fec_ent", "date"},
    {"hor_ent", "time"},
    {"resp_ent", "char(100)"},
    {"fuel_porc", "decimal(2)"},
    {"fuel_total", "decimal(2)"},
    {"guias_agente", "char(13)"},
    {"ciudad_desc", "char(150)"},
    {"seguro_total", "decimal(2)"},
    {"sucursal_fac", "char(3)"},
    {"pago", "decimal(0)"},
    {"facturadomd", "char(1)"},
    {"facturamd", "char(13)"},
    {"codigo_postal", "char(10)"},
    {"gastos_administrativos_op", "char(1)"},
    {"flete_op", "char(1)"},
    {"gastos_administrativos", "decimal(2)"},
    {"flete", "decimal(2)"},
    {"gastos_exterior_op", "char(1)"},
    {"gastos_exterior", "decimal(2)"},
    {"m_ancho", "decimal(0)"},
    {"m_alto", "decimal(0)"},
    {"m_largo", "decimal(0)"},
    {"m_peso_volumetrico", "decimal(3)"},
};

// The order in which Tab walks the editable fields.
constexpr const char *kTabOrder[] = {
    "guias_internacionales_guia", "remi_ruc", "remi_desc", "remi_direccion", "remi_telefono", "remi_contacto",
    "remi_contacto_1", "fec_rec", "destino", "cons_desc", "cons_direccion", "cons_telefono", "cons_contacto", "pais",
    "ciudad", "ciudad_desc", "codigo_postal", "tipo_servicio", "piezas", "pago", "tipo", "peso", "flete_op", "flete",
    "gastos_administrativos", "gastos_administrativos_op", "seguro_op", "seguroporc", "vdeclarado", "otros_op",
    "otros", "otrosdsc", "funcionario", "agente", "guias_agente", "observaciones", "sucursal_fac", "facturamd",
    "gastos_exterior_op", "gastos_exterior", "m_ancho", "m_alto", "m_largo", "m_peso_volumetrico",
};

// A 60-high label beside a 76-high field is centred by the 8 that field() adds to its top: (76 -
// 60) / 2.
constexpr int kFieldHeight = 76;
constexpr int kLabelHeight = 60;

// Rows 1 to 9 carry their labels beside the fields, rows 10 to 14 above them.
int rowTop(int row)
{
    // Row 1 starts at 16 and row 9 at 16 + 8 * 112 = 912; the field in row 9 ends at 988, clear of
    // row 10 at 1030.
    if (row <= 9)
        return 16 + (row - 1) * 112;
    // A row here needs 60 for the label, 4 between and 76 for the field, 140 in all, so a step of
    // 150 leaves 10 before the next row's label.
    return 1030 + (row - 10) * 150;
}

int fieldTop(int row)
{
    // Row 10 has its label at 1030 and its field at 1030 + 60 + 4 = 1094. The shift applies with
    // or without a label, which keeps an unlabelled amount level with the switch beside it.
    return row <= 9 ? rowTop(row) : rowTop(row) + kLabelHeight + 4;
}

// The upper rows are two blocks side by side, sender and consignee, each a column of labels and
// a column of fields. One label width serves both blocks: it holds the widest of their labels,
// "Peso vol. (kg)" (about 80 px, plus the grid's padding before a text), so every field of a
// block starts at one x. Every label width below is its text's width plus that padding, or more.
constexpr int kMargin = 20;
constexpr int kLabelGap = 10;
constexpr int kBlockLabelWidth = 390;
constexpr int kBlockFieldWidth = 1030;
constexpr int kBlockGap = 40;
constexpr int kSenderLabelX = kMargin;
// Worked out: sender labels at 20, sender fields from 20 + 390 + 10 = 420 to 1450, consignee
// labels at 1490, consignee fields from 1890 to 2920. Rows 10 to 14 have their own positions, so a
// new block width does not move them.
constexpr int kSenderFieldX = kSenderLabelX + kBlockLabelWidth + kLabelGap;
constexpr int kConsigneeLabelX = kSenderFieldX + kBlockFieldWidth + kBlockGap;
constexpr int kConsigneeFieldX = kConsigneeLabelX + kBlockLabelWidth + kLabelGap;

// The three measures share a row, each after a short label ("An", "Al", "L").
constexpr int kMeasureLabelWidth = 110;
constexpr int kMeasureFieldWidth = 160;

// The charges below are groups of a switch and its amount under one label; a group is as wide
// as its label or its fields, whichever is wider, and the groups of both charge rows start at the
// same columns.
constexpr int kSwitchWidth = 60;
constexpr int kAmountWidth = 300;
// The insurance group is the widest in the first column and ends at 870, so the second cannot
// start much further left than 900.
constexpr int kChargeColumn2 = 900;
constexpr int kChargeColumn3 = 1660;

// A count or a code typed into a plain edit: digits alone, never below zero, so that what the
// field takes is the whole number the column stores.
rt::ColumnBuilder wholeNumberEdit(rt::ColumnBuilder column)
{
    // Applied once field() has placed the column; the builder is returned so that the caller can
    // go on, as piezas does with its initial value.
    return rt::refuseFraction(rt::refuseNegative(column.edit()));
}

// The mask rules typing and the format rules display. The amount fields of the charge rows get
// only the mask from their helper and take their format from the caller.
const QString kAmountMask = QStringLiteral("###,##0.##0");
const QString kAmountFormat = QStringLiteral("###,##0.#0");

// Declares every column in its stored order first, so column numbers and the SELECT list agree,
// then places the controls by name.
class Layout
{
public:
    // The builder is kept by reference and must outlive this object; dw_abm_guias_int() therefore
    // creates it first.
    explicit Layout(rt::DataObjectBuilder &b) : m_b(b)
    {
        for (const ColumnSpec &spec : kColumns) {
            const QString name = QString::fromLatin1(spec.name);
            // The general rule turns piezas into guias_internacionales.piezas. The number is the
            // exception, since its column name already carries the table's name. selectStatement()
            // repeats the rule and the exception, so both places must change together.
            const QString dbName = name == QLatin1String("guias_internacionales_guia")
                                       ? QStringLiteral("guias_internacionales.guia")
                                       : QStringLiteral("guias_internacionales.") + name;
            rt::ColumnBuilder column = m_b.column(name, QString::fromLatin1(spec.type)).db(dbName);
            // the table keeps every whole number (codes, counts, measures) as numeric(10, 0)
            if (qstrcmp(spec.type, "decimal(0)") == 0)
                column.dbType(QStringLiteral("numeric(10,0)"));
            // The map holds a copy of the builder and field() hands out further copies; the layout
            // relies on such copies still addressing the same column of m_b.
            m_columns.emplace(name, column);
        }
    }

    // Reaches a column without placing it, as for the initial value of fecha. A name missing from
    // kColumns makes at() throw std::out_of_range, here as in field().
    rt::ColumnBuilder column(const QString &name) { return m_columns.at(name); }

    // A field with its label beside it (rows 1 to 9: the block's label column unless a width is
    // given) or above it (rows 10 to 14: as wide as the field unless a width is given).
    rt::ColumnBuilder field(const QString &column, const QString &label, int row, int x, int width, int labelWidth = 0)
    {
        rt::ColumnBuilder c = m_columns.at(column);
        // An empty label draws none, as for the second field of a pair such as remi_desc; the
        // field's own position stays the same.
        if (!label.isEmpty()) {
            if (row <= 9) {
                // For destino in row 3 at x 1890, the label gets x 1890 - 390 - 10 = 1490, y 240 +
                // 8 = 248 and width 390.
                const int w = labelWidth > 0 ? labelWidth : kBlockLabelWidth;
                c.label(label, x - w - kLabelGap, rowTop(row) + 8, w, kLabelHeight);
            } else {
                // A group's label may be wider than its first field: the flete_op switch is 60
                // wide, its label 370.
                c.label(label, x, rowTop(row), labelWidth > 0 ? labelWidth : width, kLabelHeight);
            }
        }
        c.at(x, fieldTop(row), width, kFieldHeight);
        return c;
    }
    // Places a caption tied to no column, so it can head a whole block or a row of several fields.
    void text(const QString &name, const QString &caption, int x, int y, int width)
    {
        m_b.text(name, caption).at(x, y, width, kLabelHeight).font(QStringLiteral("Arial"), 9, 700);
    }

    // Numbers the controls 10, 20, 30 and on to 440 in the sequence of kTabOrder. It runs after
    // the place functions, so a name listed there would replace a tab(0) set while placing;
    // facturadomd, factura, fuel_porc, fuel_total, seguro_total and total must stay off that list
    // to keep their 0.
    void applyTabOrder()
    {
        int order = 10;
        for (const char *name : kTabOrder) {
            const QString control = QString::fromLatin1(name);
            // This name is a second control on remi_contacto and not a column, so m_columns has no
            // entry for it and at() would throw. It gets 70, right after the plain field's 60.
            if (control == QLatin1String("remi_contacto_1"))
                m_contactList->tab(order);
            else
                m_columns.at(control).tab(order);
            order += 10;
        }
    }
    // Must be called before applyTabOrder(), which dereferences the optional without testing it.
    void setContactList(rt::ColumnBuilder list) { m_contactList.emplace(list); }

private:
    rt::DataObjectBuilder &m_b;
    std::map<QString, rt::ColumnBuilder> m_columns;
    std::optional<rt::ColumnBuilder> m_contactList;
};

// Yields "SELECT guias_internacionales.guia, guias_internacionales.clientes, ..." in table order,
// the same order in which Layout declares the columns.
QString selectStatement()
{
    QStringList columns;
    for (const ColumnSpec &c : kColumns) {
        const QString name = QString::fromLatin1(c.name);
        columns << (name == QLatin1String("guias_internacionales_guia") ? QStringLiteral("guias_internacionales.guia")
                                                                        : QStringLiteral("guias_internacionales.") + name);
    }
    // The name :cod must match the argument that dw_abm_guias_int() declares; it is a string
    // because the number is a char(13) column.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
           + QStringLiteral(" FROM public.guias_internacionales WHERE guias_internacionales.guia = :cod");
}

void placeHead(Layout &l)
{
    // The second field of a head row closes its block at the block's right edge.
    constexpr int sucursalWidth = 150, facturaWidth = 400;
    // key() marks the column that identifies the row when the form is saved.
    l.field(QStringLiteral("guias_internacionales_guia"), QStringLiteral("Guia"), 1, kSenderFieldX, 480)
        .editMask(QStringLiteral("#############"))
        .key();
    // Set against the right edge: x is 420 + 1030 - 150 = 1300, and its label starts at 1010,
    // clear of the number field, which ends at 900.
    l.field(QStringLiteral("sucursal_fac"), QStringLiteral("Sucursal"), 1,
            kSenderFieldX + kBlockFieldWidth - sucursalWidth, sucursalWidth, 280)
        .edit(3);
    // Shown but not saved: notUpdatable() leaves it out of the update, and tab(0) leaves it out of
    // the Tab walk.
    l.field(QStringLiteral("facturadomd"), QStringLiteral("Facturado"), 1, kConsigneeFieldX, 80)
        .edit(1)
        .notUpdatable()
        .tab(0);
    l.field(QStringLiteral("facturamd"), QStringLiteral("Factura"), 1,
            kConsigneeFieldX + kBlockFieldWidth - facturaWidth, facturaWidth, 240)
        .editMask(QStringLiteral("#########"));
    l.text(QStringLiteral("t_remitente"), QStringLiteral("Remitente"), kSenderLabelX, rowTop(2), 600);
    l.text(QStringLiteral("t_consignatario"), QStringLiteral("Consignatario"), kConsigneeLabelX, rowTop(2), 600);
}

void placeSenderAndConsignee(rt::DataObjectBuilder &b, Layout &l)
{
    constexpr int x = kSenderFieldX, w = kBlockFieldWidth;
    l.field(QStringLiteral("remi_ruc"), QStringLiteral("Cliente"), 3, x, 400).edit(15);
    // Shares row 3 with the customer field: that one runs from 420 to 820, this one from 830 to
    // the block's edge at 1450.
    l.field(QStringLiteral("remi_desc"), QString(), 3, x + 410, w - 410).edit(150);
    l.field(QStringLiteral("remi_direccion"), QStringLiteral("Direccion"), 4, x, w).edit(150);
    l.field(QStringLiteral("remi_telefono"), QStringLiteral("Telefono"), 5, x, w).edit(100);
    // Lies at the same place and size as the list created next, and both edit remi_contacto, so
    // only one of the two should be visible at a time. The list uses descripcion both as stored
    // and as shown value, so either control leaves a plain name in the column.
    l.field(QStringLiteral("remi_contacto"), QStringLiteral("Contacto"), 6, x, w).edit(150);
    // The customer's contacts, offered in place of the plain field once a customer is the sender.
    l.setContactList(b.control(QStringLiteral("remi_contacto_1"), QStringLiteral("remi_contacto"))
                         .dddw(kDdwContactos, QStringLiteral("descripcion"), QStringLiteral("descripcion"))
                         .at(x, fieldTop(6), w, kFieldHeight)
                         .visible(false));
    l.field(QStringLiteral("fec_rec"), QStringLiteral("Fecha"), 7, x, 380).editMask(QStringLiteral("dd/mm/yyyy"));

    constexpr int cx = kConsigneeFieldX;
    wholeNumberEdit(l.field(QStringLiteral("destino"), QStringLiteral("Destinatario"), 3, cx, 200));
    // Three fields fill this row: 1890 to 2090, 2100 to 2730 and 2740 to 2920.
    l.field(QStringLiteral("cons_desc"), QString(), 3, cx + 210, w - 400).edit(150);
    l.field(QStringLiteral("factura"), QString(), 3, cx + w - 180, 180).edit(13).tab(0);
    l.field(QStringLiteral("cons_direccion"), QStringLiteral("Direccion"), 4, cx, w).edit(150);
    l.field(QStringLiteral("cons_telefono"), QStringLiteral("Telefono"), 5, cx, w).edit(30);
    l.field(QStringLiteral("cons_contacto"), QStringLiteral("Contacto"), 6, cx, w).edit(150);
    l.field(QStringLiteral("pais"), QStringLiteral("Pais"), 7, cx, w)
        .dddw(kDddwPaisesLista, QStringLiteral("pais"), QStringLiteral("descripcion"));
    l.field(QStringLiteral("ciudad"), QStringLiteral("Ciudad"), 8, cx, w)
        .dddw(kDddwCiudadesintLista, QStringLiteral("ciudad"), QStringLiteral("descripcion"));
    // Starts hidden, as does its caption t_21, which is made separately because field() offers no
    // way to hide a label. Whoever shows one for a city outside the list (kOtherCity) must show
    // the other too.
    l.field(QStringLiteral("ciudad_desc"), QString(), 9, cx, w - 440).edit(75).visible(false);
    b.text(QStringLiteral("t_21"), QStringLiteral("Otra Ciudad"))
        .at(kConsigneeLabelX, rowTop(9) + 8, kBlockLabelWidth, kLabelHeight)
        .visible(false);
    // Its label runs from 2510 to 2610 and the field from 2620 to 2920, which is why ciudad_desc
    // stops at 2480.
    l.field(QStringLiteral("codigo_postal"), QStringLiteral("CP"), 9, cx + w - 300, 300, 100).edit(10);
}

void placeMeasures(Layout &l)
{
    l.text(QStringLiteral("t_medidas"), QStringLiteral("Medidas (cm)"), kSenderLabelX, rowTop(8) + 8, kBlockLabelWidth);
    const char *labels[] = {"An", "Al", "L"};
    const char *columns[] = {"m_ancho", "m_alto", "m_largo"};
    // 110 + 10 + 160 + 20 = 300, so the fields start at 540, 840 and 1140; the last ends at 1300,
    // inside the sender block's 1450.
    constexpr int step = kMeasureLabelWidth + kLabelGap + kMeasureFieldWidth + 20;
    // One index reads both arrays, so labels and columns must keep the same order and length.
    for (int i = 0; i < 3; ++i) {
        rt::refuseNegative(l.field(QString::fromLatin1(columns[i]), QString::fromLatin1(labels[i]), 8,
                                   kSenderFieldX + kMeasureLabelWidth + kLabelGap + i * step, kMeasureFieldWidth,
                                   kMeasureLabelWidth)
                               .editMask(QStringLiteral("#,###"))
                               .format(QStringLiteral("#,##0")));
    }
    l.field(QStringLiteral("m_peso_volumetrico"), QStringLiteral("Peso vol. (kg)"), 9, kSenderFieldX, 300)
        .edit()
        .format(QStringLiteral("#,##0.##0"));
}

void placeShipment(Layout &l)
{
    // Each pair is the text shown and the code stored. The codes I, E and D must agree with
    // kServiceImport, kServiceExport and kServiceExportFd.
    l.field(QStringLiteral("tipo_servicio"), QStringLiteral("Servicio"), 10, kMargin, 380)
        .ddlb({{QStringLiteral("Seleccionar"), QString()},
               {QStringLiteral("IMPORT"), QStringLiteral("I")},
               {QStringLiteral("EXPORT"), QStringLiteral("E")},
               {QStringLiteral("CO-MAIL"), QStringLiteral("G")},
               {QStringLiteral("IMPORT FC"), QStringLiteral("A")},
               {QStringLiteral("IMPORT FD"), QStringLiteral("B")},
               {QStringLiteral("EXPORT FC"), QStringLiteral("C")},
               {QStringLiteral("EXPORT FD"), QStringLiteral("D")}});
    wholeNumberEdit(l.field(QStringLiteral("piezas"), QStringLiteral("Piezas"), 10, 440, 220)).initial(QStringLiteral("1"));
    l.field(QStringLiteral("pago"), QStringLiteral("Pago"), 10, 700, 300)
        .ddlb({{QStringLiteral("Ventanilla"), QStringLiteral("1")}, {QStringLiteral("Credito"), QStringLiteral("2")}});
    // The initial 1 is a tipo code, which the list shows by its sigla.
    l.field(QStringLiteral("tipo"), QStringLiteral("Envio"), 10, 1040, 250)
        .dddw(QStringLiteral("dddw_tipo_envio"), QStringLiteral("tipo"), QStringLiteral("sigla"))
        .initial(QStringLiteral("1"));
    rt::refuseNegative(l.field(QStringLiteral("peso"), QStringLiteral("Peso (kg)"), 10, 1330, 300)
                           .editMask(QStringLiteral("#,##0.##0"))
                           .format(QStringLiteral("#,##0.##0")));
    l.field(QStringLiteral("fuel_porc"), QStringLiteral("Fuel %"), 10, 1670, 230)
        .editMask(QStringLiteral("#0.##0"))
        .format(QStringLiteral("#0.#0"))
        .tab(0);
    l.field(QStringLiteral("fuel_total"), QStringLiteral("Fuel"), 10, 1940, 300)
        .editMask(kAmountMask)
        .format(kAmountFormat)
        .tab(0);
}

void placeCharges(Layout &l)
{
    // A switch with its group's label above it; the label runs over the group's fields.
    const auto sw = [&l](const char *column, const char *label, int row, int x, int labelWidth) {
        // Stores S when ticked and N when not. The label width is passed on because the box, only
        // 60 wide, could not hold the caption.
        return l.field(QString::fromLatin1(column), QString::fromUtf8(label), row, x, kSwitchWidth, labelWidth)
            .checkBox(QStringLiteral("S"), QStringLiteral("N"));
    };
    const auto amount = [&l](const char *column, int row, int x) {
        // Here x is the left edge of the group, the same value its switch gets: for x 20 the
        // amount starts at 20 + 60 + 10 = 90.
        return rt::refuseNegative(
            l.field(QString::fromLatin1(column), QString(), row, x + kSwitchWidth + kLabelGap, kAmountWidth)
                .editMask(kAmountMask));
    };
    // 60 + 10 + 300 = 370, the width of a switch with one amount.
    constexpr int shortGroup = kSwitchWidth + kLabelGap + kAmountWidth;
    sw("flete_op", "Flete", 11, kMargin, shortGroup);
    amount("flete", 11, kMargin).format(kAmountFormat);
    // This label is wider than its fields: 1660 - 900 - 60 = 700, ending 60 before the next group.
    sw("gastos_administrativos_op", "Gastos Administrativos", 11, kChargeColumn2, kChargeColumn3 - kChargeColumn2 - 60);
    amount("gastos_administrativos", 11, kChargeColumn2).format(kAmountFormat);
    sw("gastos_exterior_op", "Gastos Exterior", 11, kChargeColumn3, 480);
    amount("gastos_exterior", 11, kChargeColumn3).format(kAmountFormat);

    sw("seguro_op", "Seguro", 12, kMargin, shortGroup);
    // Three fields follow this switch in place of one amount: 90 to 250, 260 to 560 and 570 to
    // 870. They are placed by hand, so a change to the switch width or the second column has to be
    // carried over here.
    rt::refuseNegative(l.field(QStringLiteral("seguroporc"), QString(), 12, 90, 160)
                           .editMask(QStringLiteral("#0.##0"))
                           .format(QStringLiteral("#0.#0")));
    rt::refuseNegative(l.field(QStringLiteral("vdeclarado"), QString(), 12, 260, 300)
                           .editMask(QStringLiteral("###,###0.##0"))
                           .format(QStringLiteral("###,###0.00"))
                           .initial(QStringLiteral("0")));
    l.field(QStringLiteral("seguro_total"), QString(), 12, 570, 300)
        .editMask(QStringLiteral("###,###0.##0"))
        .format(QStringLiteral("#,###0.00"))
        .tab(0);
    sw("otros_op", "Gastos Operativos", 12, kChargeColumn2, 600).initial(QStringLiteral("N"));
    amount("otros", 12, kChargeColumn2).format(QStringLiteral("#,##0.#0"));
    // Starts 10 after the amount, which ends at 1270, and runs to 2180 across the third charge
    // column, which has no group in this row.
    l.field(QStringLiteral("otrosdsc"), QString(), 12, 1280, 900).edit(100);
}

void placeFoot(Layout &l)
{
    l.field(QStringLiteral("funcionario"), QStringLiteral("Mensajero"), 13, 20, 800)
        .dddw(kDdwFuncionarioInt, QStringLiteral("funcionario"), QStringLiteral("descripcion"));
    l.field(QStringLiteral("agente"), QStringLiteral("Carrier"), 13, 840, 800)
        .dddw(QStringLiteral("dddw_agentes_lista"), QStringLiteral("agente"), QStringLiteral("descripcion"));
    l.field(QStringLiteral("guias_agente"), QStringLiteral("Guia Carrier"), 13, 1660, 400).edit(13);
    // The height of 150 replaces the 76 that field() gave; the box then runs from 1694 to 1844,
    // inside the detail band of 1930.
    l.field(QStringLiteral("observaciones"), QStringLiteral("Observaciones"), 14, 20, 2000)
        .edit(200)
        .set(QStringLiteral("height"), QStringLiteral("150"));
    l.field(QStringLiteral("total"), QStringLiteral("Total"), 14, 2100, 400)
        .editMask(kAmountMask)
        .format(kAmountFormat)
        .tab(0);
}

} // namespace

rt::DataObject dw_abm_guias_int()
{
    rt::DataObjectBuilder b(kDwAbmGuiasInt, rt::Presentation::Freeform);
    b.select(selectStatement())
        .argument(QStringLiteral("cod"), QStringLiteral("string"))
        .update(QStringLiteral("public.guias_internacionales"))
        .band(kDetail, 1930);
    // Declares the columns, so it has to stand before the place functions, whose field() calls
    // look them up.
    Layout l(b);
    placeHead(l);
    placeSenderAndConsignee(b, l);
    placeMeasures(l);
    placeShipment(l);
    placeCharges(l);
    placeFoot(l);
    l.applyTabOrder();
    // fecha has no control on the form, so a new row gets its date from this default alone;
    // fec_rec has one and can be changed there.
    l.column(QStringLiteral("fecha")).initial(QStringLiteral("today"));
    l.column(QStringLiteral("fec_rec")).initial(QStringLiteral("today"));
    return b.build();
}

rt::DataObject ddw_funcionario_int()
{
    rt::DataObjectBuilder b(kDdwFuncionarioInt, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT public.funcionarios.funcionario, public.funcionarios.descripcion "
                            "FROM public.funcionarios ORDER BY public.funcionarios.descripcion ASC"))
        .band(QStringLiteral("header"), 64)
        .band(kDetail, 64);
    // Given no position: it carries the code that the form's funcionario column stores, while
    // descripcion is the text shown.
    b.column(QStringLiteral("funcionario"), QStringLiteral("decimal(0)")).db(QStringLiteral("funcionarios.funcionario"));
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("funcionarios.descripcion"))
        .edit()
        .at(0, 0, 1000, 60);
    return b.build();
}

rt::DataObject ddw_contactos()
{
    rt::DataObjectBuilder b(kDdwContactos, rt::Presentation::Grid);
    // Retrieval needs a customer number for :cliente. The result holds names only, with no contact
    // code that a waybill could refer to.
    b.select(QStringLiteral("SELECT public.contactos.descripcion FROM public.contactos "
                            "WHERE public.contactos.clientes = :cliente ORDER BY public.contactos.descripcion ASC"))
        .argument(QStringLiteral("cliente"), QStringLiteral("number"))
        .band(QStringLiteral("header"), 64)
        .band(kDetail, 64);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("contactos.descripcion"))
        .edit()
        .at(0, 0, 1000, 60);
    return b.build();
}

// The form refers to its lists by name, so these two have to be registered for it to find them.
// The country, city, shipment type and carrier lists it also names are not registered by this
// function.
void registerWaybillDataObjects()
{
    rt::registerDataObject(dw_abm_guias_int());
    rt::registerDataObject(ddw_funcionario_int());
    rt::registerDataObject(ddw_contactos());
}
