/*
 * Lists the contacts of a single customer and narrows them while the user types. The customer
 * number arrives at opening, is kept in cliente, and goes into each read, each parameter for the
 * contact form and the delete statement. Typing filters the rows already loaded and does not query
 * the server. Adding a contact sets max1, and the next activation sees it, reads the list again
 * and clears it. The list and the label colour are constructor arguments, so a derived browse can
 * reuse everything else.
 */
#include "customers/w_ww_contactos.h"

#include <QLabel>
#include <QPushButton>

#include "customers/contact_dataobjects.h"
#include "customers/contact_filter.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"

namespace {

constexpr std::int64_t kLabelBack = 26567196;
const QString kContacto = QStringLiteral("contacto");

} // namespace

w_ww_contactos::w_ww_contactos() : w_ww_contactos(kWwContactos, kLabelBack) {}

// Whatever list a derived browse passes in, records are opened in the same form, w_abm_contactos.
// The list needs the columns contacto, nombres and apellidos, which the selection and the sort
// name directly.
w_ww_contactos::w_ww_contactos(const QString &dataObject, std::int64_t labelBack)
    : RecordBrowse(QStringLiteral("Contactos"), {2821, 1536}, QStringLiteral("w_abm_contactos"))
{
    createControls(dataObject, labelBack);
}

void w_ww_contactos::createControls(const QString &dataObject, std::int64_t labelBack)
{
    rt::setUnitGeometry(createList(dataObject), QRect(91, 236, 2601, 1000));
    cb_1 = browseButton(this, QStringLiteral("cb_1"), QStringLiteral("Seleccionar"));
    em_like = createSearchBox(QStringLiteral("em_like"));
    rt::setUnitGeometry(em_like, QRect(640, 64, 773, 96));
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Empresa/Nombre:"), labelBack);
    rt::setUnitGeometry(st_1, QRect(91, 80, 530, 64));
    st_2 = searchLabel(this, QStringLiteral("st_2"), QStringLiteral("Apellido:"), labelBack);
    rt::setUnitGeometry(st_2, QRect(1435, 80, 297, 64));
    em_apellido = createSearchBox(QStringLiteral("em_apellido"));
    rt::setUnitGeometry(em_apellido, QRect(1742, 64, 946, 96));
    ole_skin = globals::addSkinControl(this, QRect(96, 1272, 146, 128));
    createButtons();
    placeButtons({{cb_1, 402}, {cb_2, 869}, {cb_modificar, 1335}, {cb_eliminar, 1801}, {cb_5, 2267}}, 1296);

    setDefaultButton(cb_1);
    setCancelButton(cb_5);
    applyTabOrder({{em_like, 10}, {em_apellido, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50},
                   {cb_5, 60}, {cb_1, 70}, {st_1, 0}, {st_2, 0}, {ole_skin, 0}});

    // Both boxes share one handler that reads both texts, so a key in either one narrows by name
    // and surname together.
    for (rt::SearchBox *box : {em_like, em_apellido})
        rt::connectEvent(box, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                         [this](int key, unsigned) { digitando(key); });
    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
}

void w_ww_contactos::open()
{
    globals::skinBlock(this);
    // Set before the first read, which takes it as its argument; activate and the delete rely on
    // it later.
    cliente = parm().number();
    if (errordb != 1) {
        dw_1->Retrieve(rt::Value(rt::Decimal(static_cast<long long>(cliente))));
        dw_1->SelectRow(1, true);
    }
    enableButtons();
}

void w_ww_contactos::activate()
{
    em_like->setFocus();
    // Ordinary returns to the window stop here and keep the list, the highlight and the typed
    // filter. The flag is set when the form opens for a new contact, not when it saves, so an
    // abandoned one also causes a new read.
    if (max1 != 1)
        return;
    dw_1->Retrieve(rt::Value(rt::Decimal(static_cast<long long>(cliente))));
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_apellido->clearText();
    em_like->setFocus();
    // Without this, each later activation would read the list again and wipe out what the user had
    // typed.
    max1 = 0;
}

void w_ww_contactos::enableButtons()
{
    RecordBrowse::enableButtons();
    // Comes after the base has set its own buttons. Outside a call mode Seleccionar stays disabled
    // however many rows there are.
    cb_1->setEnabled(hasRows() && !callop.isEmpty());
}

void w_ww_contactos::digitando(int key)
{
    // Keys that cannot change the filter end here, which spares a needless filter and sort.
    if (keyLeavesFilter(key))
        return;
    // a filter the grid refuses leaves the previous one in force
    filterAndSort(contactFilter(em_like->text(), em_apellido->text()), QStringLiteral("nombres asc,apellidos asc"));
}

std::optional<long> w_ww_contactos::selectedContact() const
{
    const std::optional<std::int64_t> contacto = selectedNumber(kContacto);
    if (!contacto)
        return std::nullopt;
    return long(*contacto);
}

QString w_ww_contactos::customerText() const
{
    // The number is held as a double, and printing it directly would turn 1234567 into
    // "1.23457e+06", which the contact form would read as customer 0. Going through a whole number
    // gives "1234567".
    return QString::number(static_cast<long long>(cliente));
}

void w_ww_contactos::cb_1_clicked()
{
    if (!selectedContact())
        return;
    // Closing the window is all that happens here; the method is virtual, so a derived browse can
    // replace it.
    if (callop == QLatin1String("GUIAS") || callop == QLatin1String("GUIAS_NEW"))
        closeWindow();
}

rt::WindowParm w_ww_contactos::newRecordParm()
{
    // For customer 125 this is "125 ": the contact form finds nothing after the blank, takes
    // contact 0 and numbers the record at its save.
    return rt::WindowParm::fromText(customerText() + QLatin1Char(' '));
}

std::optional<rt::WindowParm> w_ww_contactos::selectedRecordParm() const
{
    const std::optional<long> contacto = selectedContact();
    if (!contacto)
        return std::nullopt;
    // Customer 125 and contact 4 give "125 4". The single blank matters, since the form splits the
    // text at the first one.
    return rt::WindowParm::fromText(customerText() + QLatin1Char(' ') + QString::number(*contacto));
}

void w_ww_contactos::formOpened(Step step)
{
    if (step == Step::Add)
        max1 = 1;
}

bool w_ww_contactos::stepStopped(Step) const
{
    return errordb == 1;
}

std::optional<RecordDeletion> w_ww_contactos::selectedDeletion() const
{
    const std::optional<long> contacto = selectedContact();
    if (!contacto)
        return std::nullopt;
    // Both numbers are needed because contacts are numbered separately for each customer: contact
    // 4 of customer 125 and contact 4 of customer 130 are different people.
    return RecordDeletion{QStringLiteral("delete from contactos where contacto = :contacto and clientes = :clientes"),
                          {{kContacto, rt::Value(rt::Decimal(*contacto))},
                           {QStringLiteral("clientes"), rt::Value(rt::Decimal(static_cast<long long>(cliente)))}}};
}

void w_ww_contactos::recordDeleted(long row, DeleteOutcome outcome)
{
    // The statement matched no row, for instance because another user deleted the contact first.
    // The list and the typed filter are left as they are.
    if (outcome == DeleteOutcome::NotFound) {
        rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("El contacto ya no existe."));
        return;
    }
    // Takes the deleted contact off the list without another read. The highlight then moves to the
    // first row, so the buttons again have a record to act on.
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El contacto ha sido borrado"));
    selectFirstRow();
    em_like->clearText();
    em_apellido->clearText();
    em_like->setFocus();
}
