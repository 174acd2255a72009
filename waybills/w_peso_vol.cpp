/*
 * Shows a dialog that turns three measurements in metres into a volumetric weight. The constructor
 * builds the labels and three masked edits; the button's handler passes their texts to
 * volumetricWeight, offers the result to the dw_datos grid of the waybill form, and closes the
 * dialog. The calculation is static and takes plain text, so it needs no dialog on screen.
 */
#include "waybills/w_peso_vol.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/mask_validator.h"
#include "runtime/value/decimal.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "waybills/w_abm_guias_int.h"

namespace {

// Text that does not parse counts as 0, and a single 0 makes the whole weight 0.
float metres(const QString &text)
{
    rt::Decimal d = 0;
    if (!rt::decimalFromText(text, d))
        return 0.0f;
    return d.convert_to<float>();
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    rt::setUnitGeometry(l, units);
    return l;
}

} // namespace

w_peso_vol::w_peso_vol() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Peso Volumetrico"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setUnitGeometry(0, 0, 1400, 700);
    setCentered(true);
    label(this, QStringLiteral("st_6"), QStringLiteral("m"), QRect(1000, 330, 80, 64));
    label(this, QStringLiteral("st_5"), QStringLiteral("m"), QRect(620, 330, 80, 64));
    label(this, QStringLiteral("st_4"), QStringLiteral("m"), QRect(240, 330, 80, 64));
    globals::addSkinControl(this, QRect(40, 480, 146, 128));
    cb_1 = new QPushButton(QStringLiteral("Aceptar"), this);
    cb_1->setObjectName(QStringLiteral("cb_1"));
    rt::setUnitGeometry(cb_1, QRect(900, 480, 400, 110));
    label(this, QStringLiteral("st_3"), QStringLiteral("Alto"), QRect(860, 100, 300, 64));
    label(this, QStringLiteral("st_2"), QStringLiteral("Ancho"), QRect(480, 100, 300, 64));
    label(this, QStringLiteral("st_1"), QStringLiteral("Largo"), QRect(100, 100, 300, 64));
    // Builds one edit for a measurement. The mask has two decimals, and the validator is a child
    // of its edit, so Qt deletes both with the window.
    const auto field = [this](const QString &name, int x) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setValidator(new rt::MaskValidator(rt::Mask(QStringLiteral("##0.00"), rt::ValueType::Decimal), 0,
                                                 rt::MaskValidator::LetterCase::Any, edit));
        rt::setUnitGeometry(edit, QRect(x, 180, 300, 90));
        return edit;
    };
    em_alto = field(QStringLiteral("em_alto"), 860);
    em_ancho = field(QStringLiteral("em_ancho"), 480);
    em_largo = field(QStringLiteral("em_largo"), 100);
    applyTabOrder({{em_largo, 10}, {em_ancho, 20}, {em_alto, 30}, {cb_1, 40}});
    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
}

void w_peso_vol::open()
{
    globals::skinBlock(this);
}

// Multiplies alto, ancho and largo, then converts cubic metres to cubic centimetres and divides by
// 6000: 0.50 × 0.40 × 0.30 is 0.06 m³, or 60000 cm³, which gives about 10. Each step is stored as
// a float, so reordering the factors can change the last digits.
float w_peso_vol::volumetricWeight(const QString &alto, const QString &ancho, const QString &largo)
{
    float weight = metres(alto) * metres(ancho);
    weight = weight * metres(largo);
    weight = weight * 1000000.0f;
    return weight / 6000.0f;
}

void w_peso_vol::cb_1_clicked()
{
    // the single-precision result, carried with seven decimals
    rt::Decimal weight = 0;
    // Fixed notation with seven decimals keeps an exponent out of the text being parsed.
    rt::decimalFromPlainString(
        QString::number(volumetricWeight(em_alto->text(), em_ancho->text(), em_largo->text()), 'f', 7), weight);
    // The column belongs to an earlier layout: on today's waybill the write reaches nothing.
    if (rt::Window *form = rt::WindowRegistry::find(kWaybillForm)) {
        if (auto *grid = form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos")))
            grid->SetItem(1, QStringLiteral("guias_internacionales_peso_vol"), rt::Value(weight));
    }
    // Closes even when no waybill form is open.
    closeWindow();
}
