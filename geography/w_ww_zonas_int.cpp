#include "geography/w_ww_zonas_int.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "basewindows/maintenance_layout.h"
#include "geography/dw_ww_zonas_ini.h"
#include "globals/globals.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/expr/expression.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"

namespace {

const QString kZoneNumber = QStringLiteral("zonas_int_zona");

// The zone's detail rows go with the zone, in the one statement: a later zone numbered highest + 1
// must not inherit rows left behind, and a failure undoes them all.
const QString kDeleteZone = QStringLiteral("with ciudades as ( delete from ciudades_x_zonas where zona = :zona ), "
                                           "tarifario as ( delete from tarifario_x_zona where zona = :zona ), "
                                           "paises as ( delete from paises_x_zonas where zona = :zona ) "
                                           "delete from zonas_int where zona = :zona");
// The zone form and the cities window hold this row while they save rows under the zone.
const QString kLockZone = QStringLiteral("select zona from zonas_int where zona = :zona for update");

} // namespace

QString zonePrefixFilter(const QString &text)
{
    if (text.isEmpty())
        return {};
    // "%" and "_" in the text keep their wildcard meaning; the quoting keeps an apostrophe plain text
    return QStringLiteral("upper(zonas_int_descripcion) like %1").arg(rt::expr::quoted(text.toUpper() + QLatin1Char('%')));
}

w_ww_zonas_int::w_ww_zonas_int()
    : RecordBrowse(QStringLiteral("Zonas"), {2900, 1700}, QStringLiteral("w_abm_zonas_int"))
{
    createControls();
}

void w_ww_zonas_int::createControls()
{
    createList(kDwWwZonasIni);
    globals::addSkinControl(this, QRect(2500, 10, 350, 110));

    em_like = new rt::SearchBox(this);
    em_like->setObjectName(QStringLiteral("em_like"));
    em_like->setMask(rt::Mask(QString(26, QLatin1Char('x')), rt::ValueType::String));
    em_like->setSelectionGrid(dw_1);
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned keyflags) { digitando(key, keyflags); });

    st_1 = new QLabel(QStringLiteral("Descripcion:"), this);
    st_1->setObjectName(QStringLiteral("st_1"));

    createButtons();
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50}, {cb_5, 60},
                   {st_1, 0}});
}

void w_ww_zonas_int::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    using namespace maintenance_layout;
    rt::setUnitGeometry(st_1, QRect(kMargin, 32, 420, 72));
    rt::setUnitGeometry(em_like, QRect(kMargin + 430, 20, 1100, 92));
    constexpr int gridTop = 140;
    rt::setUnitGeometry(dw_1, QRect(kMargin, gridTop, newWidth - 2 * kMargin, gridsHeight(newHeight) - gridTop));
    QPushButton *const row[] = {cb_2, cb_modificar, cb_eliminar, cb_5};
    for (int n = 0; n < 4; ++n)
        rt::setUnitGeometry(row[n], buttonFromLeft(n, newHeight));
}

void w_ww_zonas_int::open()
{
    globals::skinBlock(this);
    retrieveZones();
    // Modificar and Borrar keep the state they were made with (enabled, even over an empty list)
    // until something reaches the grid after this first retrieve; from then on they follow its
    // row count: a later retrieve, a filter, a delete, or the user's mouse or keys in the grid.
    m_buttonsFollowRows = true;
    dw_1->installEventFilter(this);
    dw_1->viewport()->installEventFilter(this);
}

bool w_ww_zonas_int::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::FocusIn:
        enableButtons();
        break;
    default:
        break;
    }
    return RecordBrowse::eventFilter(watched, event);
}

void w_ww_zonas_int::enableButtons()
{
    if (m_buttonsFollowRows)
        RecordBrowse::enableButtons();
}

void w_ww_zonas_int::activate()
{
    em_like->setFocus();
    if (max1 != 1)
        return;
    retrieveZones();
    em_like->clearText();
    em_like->setFocus();
    max1 = 0;
}

void w_ww_zonas_int::retrieveZones()
{
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    enableButtons();
}

long w_ww_zonas_int::digitando(int key, unsigned)
{
    if (keyLeavesFilter(key))
        return 0;
    filterAndSort(zonePrefixFilter(em_like->text()), QStringLiteral("zonas_int_descripcion A, paises_descripcion A"));
    enableButtons();
    return 0;
}

std::optional<rt::WindowParm> w_ww_zonas_int::selectedRecordParm() const
{
    // with no selected row (a pop-up filter can hide it) there is no zone to open
    return selectedNumberParm(kZoneNumber);
}

void w_ww_zonas_int::formOpened(Step)
{
    max1 = 1;
}

std::optional<RecordDeletion> w_ww_zonas_int::selectedDeletion() const
{
    const std::optional<std::int64_t> zone = selectedNumber(kZoneNumber);
    if (!zone)
        return std::nullopt;
    // a zone already gone still leaves the list as a deleted one does
    return RecordDeletion{kDeleteZone,
                          {{QStringLiteral("zona"), rt::Value(rt::Decimal(static_cast<long long>(*zone)))}},
                          RecordDeletion::NoRow::StillDone,
                          kLockZone};
}

void w_ww_zonas_int::recordDeleted(long row, DeleteOutcome)
{
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La zona ha sido borrada"));
    selectFirstRow();
    em_like->clearText();
    em_like->setFocus();
    enableButtons();
}
