#include "geography/w_ww_zonas_int.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "basewindows/colours.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "globals/globals.h"
#include "geography/w_ww_zonas_int_dw_1.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/expr/expression.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

const QString kZoneForm = QStringLiteral("w_abm_zonas_int");

// The zone's detail rows first, then the zone: a later zone numbered highest + 1 must not
// inherit rows left behind.
const char *const kDeleteZone[] = {
    "delete from ciudades_x_zonas where zona = :zona",
    "delete from tarifario_x_zona where zona = :zona",
    "delete from paises_x_zonas where zona = :zona",
    "delete from zonas_int where zona = :zona",
};

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

QString zonePrefixFilter(const QString &text)
{
    if (text.isEmpty())
        return {};
    // "%" and "_" in the text keep their wildcard meaning; the quoting keeps an apostrophe plain text
    return QStringLiteral("upper(zonas_int_descripcion) like %1").arg(rt::expr::quoted(text.toUpper() + QLatin1Char('%')));
}

w_ww_zonas_int::w_ww_zonas_int() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Zonas"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(colours::kFormGrey);
    setUnitGeometry(0, 0, 2900, 1700);
    setCentered(true);
    createControls();
}

void w_ww_zonas_int::createControls()
{
    dw_1 = new w_ww_zonas_int_dw_1(this);
    globals::addSkinControl(this, QRect(2500, 10, 350, 110));

    em_like = new rt::SearchBox(this);
    em_like->setObjectName(QStringLiteral("em_like"));
    em_like->setMask(rt::Mask(QString(26, QLatin1Char('x')), rt::ValueType::String));
    em_like->setSelectionGrid(dw_1);
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned keyflags) { digitando(key, keyflags); });

    st_1 = new QLabel(QStringLiteral("Descripcion:"), this);
    st_1->setObjectName(QStringLiteral("st_1"));

    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"));
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50}, {cb_5, 60},
                   {st_1, 0}});

    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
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
    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { updateButtons(); });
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
        updateButtons();
        break;
    default:
        break;
    }
    return rt::Window::eventFilter(watched, event);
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
}

void w_ww_zonas_int::updateButtons()
{
    const bool hasRows = dw_1->RowCount() >= 1;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
}

long w_ww_zonas_int::digitando(int key, unsigned)
{
    // the arrows move the selection on key-down, and tabbing in changes nothing
    if (key == rt::vk::Up || key == rt::vk::Down || key == rt::vk::Tab)
        return 0;
    dw_1->SelectRow(0, false);
    dw_1->SetFilter(zonePrefixFilter(em_like->text()));
    dw_1->Filter();
    dw_1->SetSort(QStringLiteral("zonas_int_descripcion A, paises_descripcion A"));
    dw_1->Sort();
    dw_1->SelectRow(1, true);
    updateButtons();
    return 0;
}

std::optional<std::int64_t> w_ww_zonas_int::selectedZone() const
{
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return std::nullopt;
    const rt::Value zone = dw_1->GetItemDecimal(row, QStringLiteral("zonas_int_zona"));
    if (zone.isNull())
        return std::nullopt;
    return zone.toDecimal().convert_to<long long>();
}

void w_ww_zonas_int::cb_2_clicked()
{
    openWindow(kZoneForm, this);
    max1 = 1;
}

void w_ww_zonas_int::cb_modificar_clicked()
{
    // with no selected row (a pop-up filter can hide it) there is no zone to open
    const std::optional<std::int64_t> zone = selectedZone();
    if (!zone)
        return;
    openWindow(kZoneForm, this, rt::WindowParm::fromNumber(double(*zone)));
    max1 = 1;
}

void w_ww_zonas_int::cb_eliminar_clicked()
{
    const long row = dw_1->GetSelectedRow(0);
    const std::optional<std::int64_t> zone = selectedZone();
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!zone || !sqlca || !confirmDelete())
        return;
    const rt::Value bind(rt::Decimal(static_cast<long long>(*zone)));
    for (const char *statement : kDeleteZone) {
        sqlca->execute(QString::fromLatin1(statement), {{QStringLiteral("zona"), bind}});
        if (sqlca->sqlcode() == -1) {
            const QString error = sqlca->sqlerrtext();
            sqlca->rollback();
            f_captura_error(error);
            return;
        }
    }
    if (sqlca->commit() != 0 || sqlca->sqlcode() == -1) {
        const QString error = sqlca->sqlerrtext();
        sqlca->rollback();
        f_captura_error(error);
        return;
    }
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La zona ha sido borrada"));
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
    updateButtons();
}
