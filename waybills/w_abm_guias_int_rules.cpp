// The waybill form's field rules: what happens when the user changes a field.
#include "waybills/w_abm_guias_int.h"

#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/format/format.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/window_registry.h"
#include "waybills/waybill_dataobjects.h"

namespace {

const QString kProtect = QStringLiteral("Protect");
const QString kVisible = QStringLiteral("Visible");
const QString kAtencion = QStringLiteral("Atención");

// The five charge switches: the amounts a switch opens, the one that takes the cursor, and the
// ones it clears when switched off.
struct ChargeSwitch
{
    const char *column;
    QStringList amounts;
    const char *cursor;
    QStringList cleared;
};

// Switching otros_op off zeroes otros but keeps the text in otrosdsc; the other four clear exactly
// what they open. The cleared list may name amount columns only, because switchRule writes a
// decimal 0 into each.
const ChargeSwitch kSwitches[] = {
    {"otros_op", {QStringLiteral("otros"), QStringLiteral("otrosdsc")}, "otros", {QStringLiteral("otros")}},
    {"seguro_op", {QStringLiteral("seguroporc"), QStringLiteral("vdeclarado")}, "seguroporc",
     {QStringLiteral("seguroporc"), QStringLiteral("vdeclarado")}},
    {"flete_op", {QStringLiteral("flete")}, "flete", {QStringLiteral("flete")}},
    {"gastos_administrativos_op", {QStringLiteral("gastos_administrativos")}, "gastos_administrativos",
     {QStringLiteral("gastos_administrativos")}},
    {"gastos_exterior_op", {QStringLiteral("gastos_exterior")}, "gastos_exterior", {QStringLiteral("gastos_exterior")}},
};

// What a service does to a switch: leave its value or set it to "N", then open or close it.
enum class SwitchValue { AsIs, Off };
struct SwitchSetting
{
    SwitchValue value;
    bool open;
};

// One row per service: fuel_total open, then flete_op, gastos_administrativos_op, seguro_op, otros_op.
struct ServiceCase
{
    const char *code;
    bool fuelOpen;
    // Read by position: entry i belongs to kServiceSwitches[i], so the two orders must change
    // together.
    SwitchSetting switches[4];
    bool abroad;   // charges abroad open and shown
};

constexpr SwitchValue N = SwitchValue::Off;
constexpr SwitchValue Keep = SwitchValue::AsIs;

// Under "E", gastos_administrativos_op keeps its value and is open; under "G" it keeps its value
// but is closed and hidden. Every other switch entry sets "N". Codes must stay unique, since
// serviceRule lets a later match replace an earlier one.
const ServiceCase kServices[] = {
    {"I", true, {{N, false}, {N, true}, {N, true}, {N, true}}, false},
    {"E", true, {{N, false}, {Keep, true}, {N, true}, {N, true}}, false},
    {"G", false, {{N, false}, {Keep, false}, {N, false}, {N, false}}, false},
    {"A", false, {{N, true}, {N, true}, {N, true}, {N, true}}, false},
    {"B", false, {{N, false}, {N, true}, {N, false}, {N, true}}, false},
    {"C", false, {{N, true}, {N, false}, {N, false}, {N, false}}, false},
    {"D", true, {{N, false}, {N, true}, {N, true}, {N, true}}, true},
};

const char *const kServiceSwitches[] = {"flete_op", "gastos_administrativos_op", "seguro_op", "otros_op"};

} // namespace

// Checks the number first, then runs the ancestor's handling and the column's own rule, and last
// stores the value and reprices. 0 takes the value, 1 refuses it, and 2 refuses it but lets the
// user move on. An early return skips everything below it, so a refused sender is neither stored
// here nor priced.
long w_abm_guias_int::dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data)
{
    const QString &name = dwo.name;
    if (name == QLatin1String("guias_internacionales_guia")) {
        // A refused number is refused before the ancestor's look-up by number, which would load a
        // waybill under it or start a new one carrying it: the row keeps the number it had.
        if (numberRule(data) == Verdict::Refuse)
            return 1;
        // kept changes keep their number too; the user may move on
        if (!mayDiscardChanges())
            return 2;
    } else {
        m_changedOnScreen = true;
    }
    if (name == QLatin1String("remi_ruc") || name == QLatin1String("pago"))
        m_paymentFollowsSender = true;
    w_abm_simple::dw_datos_itemchanged(row, dwo, data);
    if (name == QLatin1String("fec_rec"))
        receptionDateRule(data);
    if (name == QLatin1String("remi_ruc") && senderRule(data) == Verdict::Refuse)
        return 1;
    if (name == QLatin1String("pago"))
        paymentRule(data);
    if (name == QLatin1String("destino"))
        consigneeRule(data);
    if (name == QLatin1String("ciudad"))
        otherCityRule(data);
    for (const ChargeSwitch &s : kSwitches) {
        if (name == QLatin1String(s.column))
            switchRule(name, data);
    }
    if (dw_datos->GetColumnName() == QLatin1String("pais"))
        countryRule(data);
    if (name == QLatin1String("tipo_servicio"))
        serviceRule(data);
    // The number is left to the ancestor's look-up. Other columns must be in the row before
    // calcula runs, or a check box or list choice would be priced with its former value.
    if (name != QLatin1String("guias_internacionales_guia"))
        storeChangingValue(name, data);
    calcula();
    return 0;
}

// Writes a check box or list choice into row 1 while its change event is still running. The text
// is parsed by the column's ColType; text that does not parse leaves the former item in place.
void w_abm_guias_int::storeChangingValue(const QString &column, const QString &data)
{
    // An edit's text is stored by the pricing's AcceptText; a check box or list choice is not.
    const QString type = dw_datos->Describe(column + QStringLiteral(".ColType"));
    const QString style = dw_datos->Describe(column + QStringLiteral(".Edit.Style")).toLower();
    if (style != QLatin1String("checkbox") && style != QLatin1String("ddlb") && style != QLatin1String("dddw"))
        return;
    if (const std::optional<rt::Value> value = rt::parseFormatted(data, QString(), rt::valueTypeFromColumnType(type)))
        dw_datos->SetItem(1, column, *value);
}

// Refuses the number when a row of guias holds exactly the same text. Without a connection a typed
// number is accepted, because found then keeps its starting value and equals no typed number.
w_abm_guias_int::Verdict w_abm_guias_int::numberRule(const QString &data)
{
    rt::Value found(QString{});
    if (rt::Transaction *sqlca = sqlcaTransaction())
        sqlca->selectInto(QStringLiteral("select guia from guias where guia = :guia"), {{QStringLiteral("guia"), data}},
                          {&found});
    if (!found.isNull() && found.toString() == data) {
        rt::messageBox(kAtencion, QStringLiteral("La guía ya fue ingresada"));
        return Verdict::Refuse;
    }
    return Verdict::Accept;
}

// Reads the text day first. Null or unreadable text becomes an invalid QDate, so takePercentages
// is called in every case.
void w_abm_guias_int::receptionDateRule(const QString &data)
{
    const std::optional<rt::Value> date = rt::parseFormatted(data, QStringLiteral("dd/mm/yyyy"), rt::ValueType::Date);
    takePercentages(date && !date->isNull() ? date->toDate() : QDate());
}

// Fills the sender by trying sources in order: the literal "1", the clientes table, then an
// earlier waybill. It also sets pago and tipo_cliente, which paymentRule reads later. The only
// refusal is a customer whose estado is filled and not "A"; the sender fields are cleared by then
// and stay empty.
w_abm_guias_int::Verdict w_abm_guias_int::senderRule(const QString &data)
{
    for (const char *column : {"remi_desc", "remi_telefono", "remi_direccion", "remi_contacto", "clientes"})
        setNull(QString::fromLatin1(column));
    setAttribute(QStringLiteral("remi_contacto_1"), kVisible, 0);
    setAttribute(QStringLiteral("remi_contacto"), kVisible, 1);
    // "1" skips every query: the sender gets type "V" and pago 1, and the details stay blank.
    if (data == QLatin1String("1")) {
        tipo_cliente = rt::Value(QStringLiteral("V"));
        dw_datos->SetItem(1, QStringLiteral("pago"), rt::Value::fromLong(1));
        return Verdict::Accept;
    }

    // The query selects the constant 1 into this, so anything but 1 afterwards means that no
    // customer was read.
    rt::Value foundFlag = rt::Value::fromLong(0);
    rt::Value code = rt::Value::null(rt::ValueType::Decimal);
    rt::Value name(QString{});
    rt::Value phone(QString{});
    rt::Value address(QString{});
    rt::Value matches = rt::Value::null(rt::ValueType::Decimal);
    rt::Value state(QString{});
    rt::Transaction *sqlca = sqlcaTransaction();
    if (sqlca) {
        // One read brings the customer and, through the subquery, how many customers match the
        // number regardless of letter case. The two conditions must stay alike, or the count would
        // no longer describe the row read.
        sqlca->selectInto(QStringLiteral("select 1 , clientes , descripcion , telefono , direccion , "
                                         "( select count ( * ) from clientes as c where c.ruc ilike :ruc ) , estado , tipo "
                                         "from clientes where ruc ilike :ruc"),
                          {{QStringLiteral("ruc"), data}},
                          {&foundFlag, &code, &name, &phone, &address, &matches, &state, &tipo_cliente});
    }

    if (foundFlag.isNull() || foundFlag.toLong() != 1) {
        // No customer has it: the sender of an earlier waybill with exactly this number.
        rt::Value contact(QString{});
        if (sqlca) {
            sqlca->selectInto(QStringLiteral("select remi_desc , remi_telefono , remi_direccion , remi_contacto "
                                             "from guias_internacionales where remi_ruc = :ruc"),
                              {{QStringLiteral("ruc"), data}}, {&name, &phone, &address, &contact});
        }
        dw_datos->SetItem(1, QStringLiteral("remi_desc"), name);
        dw_datos->SetItem(1, QStringLiteral("remi_telefono"), phone);
        dw_datos->SetItem(1, QStringLiteral("remi_direccion"), address);
        dw_datos->SetItem(1, QStringLiteral("remi_contacto"), contact);
        setNull(QStringLiteral("clientes"));
        tipo_cliente = rt::Value(QStringLiteral("V"));
        dw_datos->SetItem(1, QStringLiteral("pago"), rt::Value::fromLong(1));
        return Verdict::Accept;
    }

    if (!state.isNull() && state.toString() != QLatin1String("A")) {
        rt::messageBox(kAtencion, QStringLiteral("La cuenta que desea utilizar se encuentra Inactiva"),
                       rt::MessageIcon::Exclamation);
        return Verdict::Refuse;
    }
    // A null type counts as "V" and gives pago 1; any other type, such as "C", gives pago 2.
    const bool counter = tipo_cliente.isNull() || tipo_cliente.toString() == QLatin1String("V");
    dw_datos->SetItem(1, QStringLiteral("pago"), rt::Value::fromLong(counter ? 1 : 2));
    // With 3 matches the row read is just one of them, so its details are not copied and the
    // chooser gets the typed number instead. With 1 match they are copied below. In both cases
    // pago is already set from the row read.
    if (!matches.isNull() && matches.toDecimal() > 1) {
        rt::WindowRegistry::openResponse(QStringLiteral("w_ww_clientes_guias_ruc"), this, rt::WindowParm::fromText(data));
        return Verdict::Accept;
    }
    // A name needs at least two characters: with null, "" or "X" the number is accepted, but the
    // details and clientes stay blank.
    if (!name.isNull() && name.toString().size() > 1) {
        dw_datos->SetItem(1, QStringLiteral("remi_desc"), name);
        dw_datos->SetItem(1, QStringLiteral("remi_telefono"), phone);
        dw_datos->SetItem(1, QStringLiteral("remi_direccion"), address);
        dw_datos->SetItem(1, QStringLiteral("clientes"), code);
        setAttribute(QStringLiteral("remi_contacto_1"), kVisible, 1);
        setAttribute(QStringLiteral("remi_contacto"), kVisible, 0);
    }
    return Verdict::Accept;
}

// Compares the chosen pago with the type senderRule left in tipo_cliente; a null type ends the
// check. Type "V" with "2" brings only a message, while type "C" with "1" brings a warning and
// also raises modificar_tipo_pago.
void w_abm_guias_int::paymentRule(const QString &data)
{
    if (tipo_cliente.isNull())
        return;
    const QString type = tipo_cliente.toString();
    if (type == QLatin1String("V") && data == QLatin1String("2")) {
        rt::messageBox(kAtencion, QStringLiteral("Clientes ocasionales no pueden efectuar pagos a credito"),
                       rt::MessageIcon::StopSign);
    }
    if (type == QLatin1String("C") && data != QLatin1String("2")) {
        rt::messageBox(QStringLiteral("Advertencia"),
                       QStringLiteral("Está generando un pago al contado para un cliente que posee crédito"),
                       rt::MessageIcon::Exclamation);
        modificar_tipo_pago = true;
    }
}

// Fills the consignee from the sender's contacts. The sender has to be in place first, because a
// contact is found by its number together with the row's clientes. Any exit before the SetItem
// calls leaves the four consignee fields blank.
void w_abm_guias_int::consigneeRule(const QString &data)
{
    rt::Decimal contactNumber = 0;
    const bool numeric = rt::decimalFromText(data, contactNumber);
    // Null for a sender without a customer record; in SQL an equality with null matches no row, so
    // such a sender finds no contact.
    const rt::Value customer = dw_datos->GetItemNumber(1, QStringLiteral("clientes"));
    for (const char *column : {"cons_desc", "cons_telefono", "cons_direccion", "cons_contacto"})
        setNull(QString::fromLatin1(column));
    if (data.isEmpty() || data == QLatin1String("1") || !numeric)
        return;
    rt::Value name(QString{});
    rt::Value phone(QString{});
    rt::Value address(QString{});
    rt::Value company(QString{});
    if (rt::Transaction *sqlca = sqlcaTransaction()) {
        // Decimals are cut off, not rounded: 12.7 searches contact 12.
        sqlca->selectInto(QStringLiteral("select contactos.descripcion , telefono , direccion , empresa from contactos "
                                         "where contacto = :contacto and clientes = :clientes"),
                          {{QStringLiteral("contacto"), rt::Value(rt::truncateToPlaces(contactNumber, 0))},
                           {QStringLiteral("clientes"), customer}},
                          {&name, &phone, &address, &company});
    }
    if (name.isNull() || name.toString().size() < 2)
        return;
    dw_datos->SetItem(1, QStringLiteral("cons_desc"), name);
    dw_datos->SetItem(1, QStringLiteral("cons_telefono"), phone);
    dw_datos->SetItem(1, QStringLiteral("cons_direccion"), address);
    dw_datos->SetItem(1, QStringLiteral("cons_contacto"), company);
    calcula();
}

// Shows ciudad_desc and t_21 only while the city is kOtherCity. For any other city the text is
// also set to null, so a hidden description cannot stay in the row.
void w_abm_guias_int::otherCityRule(const QString &data)
{
    const int visible = data == kOtherCity ? 1 : 0;
    setAttribute(QStringLiteral("ciudad_desc"), kVisible, visible);
    setAttribute(QStringLiteral("t_21"), kVisible, visible);
    if (!visible)
        setNull(QStringLiteral("ciudad_desc"));
}

// "S" opens the amounts of the switch, and any other value closes them. For seguro_op, "S"
// unprotects seguroporc and vdeclarado and puts the cursor in seguroporc; "N" sets both to 0 and
// protects them.
void w_abm_guias_int::switchRule(const QString &column, const QString &data)
{
    for (const ChargeSwitch &s : kSwitches) {
        if (column != QLatin1String(s.column))
            continue;
        if (data == QLatin1String("S")) {
            for (const QString &amount : s.amounts)
                setAttribute(amount, kProtect, 0);
            dw_datos->SetColumn(QString::fromLatin1(s.cursor));
            return;
        }
        for (const QString &amount : s.cleared)
            dw_datos->SetItem(1, amount, rt::Value(rt::Decimal(0)));
        for (const QString &amount : s.amounts)
            setAttribute(amount, kProtect, 1);
        return;
    }
}

// Drops the chosen city, since it belonged to the former country, and reloads the city list for
// the new one. Without a dwciudad only the city is cleared.
void w_abm_guias_int::countryRule(const QString &data)
{
    setNull(QStringLiteral("ciudad"));
    if (dwciudad) {
        dwciudad->Reset();
        dwciudad->Retrieve(rt::Value(data));
    }
}

// Puts the charges in the state the service allows: first a reset common to all services, then the
// switches' values and protection from kServices, then their visibility. A switch the service
// closes is also hidden.
void w_abm_guias_int::serviceRule(const QString &data)
{
    for (const char *amount : {"flete", "gastos_administrativos", "vdeclarado", "otros", "gastos_exterior"})
        dw_datos->SetItem(1, QString::fromLatin1(amount), rt::Value(rt::Decimal(0)));
    // Closed and hidden for every service first, so changing from "D" to another one leaves no
    // charge abroad on screen; "D" opens it again further down.
    dw_datos->SetItem(1, QStringLiteral("gastos_exterior_op"), rt::Value(QStringLiteral("N")));
    setAttribute(QStringLiteral("gastos_exterior_op"), kProtect, 1);
    setAttribute(QStringLiteral("gastos_exterior_op"), kVisible, 0);
    setAttribute(QStringLiteral("gastos_exterior"), kVisible, 0);

    const ServiceCase *service = nullptr;
    for (const ServiceCase &c : kServices) {
        if (data == QLatin1String(c.code))
            service = &c;
    }
    // An unknown code ends here with the five amounts already at 0 and the charges abroad hidden,
    // while the other switches keep their state.
    if (!service) {
        rt::messageBox(QStringLiteral("Error"), QStringLiteral("Especifique un servicio válido."));
        dw_datos->SetFocus();
        dw_datos->SetColumn(QStringLiteral("tipo_servicio"));
        return;
    }
    setAttribute(QStringLiteral("fuel_total"), kProtect, service->fuelOpen ? 0 : 1);
    for (int i = 0; i < 4; ++i) {
        const QString column = QString::fromLatin1(kServiceSwitches[i]);
        if (service->switches[i].value == SwitchValue::Off)
            dw_datos->SetItem(1, column, rt::Value(QStringLiteral("N")));
        setAttribute(column, kProtect, service->switches[i].open ? 0 : 1);
    }
    if (service->abroad) {
        dw_datos->SetItem(1, QStringLiteral("gastos_exterior_op"), rt::Value(QStringLiteral("N")));
        setAttribute(QStringLiteral("gastos_exterior_op"), kProtect, 0);
        setAttribute(QStringLiteral("gastos_exterior"), kVisible, 1);
    }
    setAttribute(QStringLiteral("fuel_total"), kVisible, service->fuelOpen ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        setAttribute(QString::fromLatin1(kServiceSwitches[i]), kVisible, service->switches[i].open ? 1 : 0);
    if (service->abroad)
        setAttribute(QStringLiteral("gastos_exterior_op"), kVisible, 1);
}
