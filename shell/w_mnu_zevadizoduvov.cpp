/*
 * Builds a panel of buttons from a constant table; a click opens the window class that the
 * button's entry names. The constructor creates the controls and sets the tab order. The open
 * event then applies the skin, centres the panel, puts the focus on cb_1 and fills in what depends
 * on the login: the user's name in st_1 and the user's type from the database. It reads
 * globals::loginid and globals::sqlca, so both must be set before the window opens.
 */
#include "shell/w_mnu_zevadizoduvov.h"
#include "startup/application_icon.h"

#include <QLabel>
#include <QPushButton>

#include "globals/colours.h"
#include "runtime/value/builtins.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "globals/globals.h"
#include "startup/fn_centrar_ventana.h"
#include "startup/open_window.h"
#include "startup/standalone_read.h"
#include "startup/uo_transaction.h"
#include "runtime/window/desktop_font.h"

namespace {

// Each button opens one window, by class name, with the menu window as its parent.
struct MenuButton
{
    const char *name;
    const char *caption;
    // x, y, width and height in window units; addButton applies them through rt::setUnitGeometry.
    QRect units;
    // Not unique: cb_4 and cb_1 both carry 10, so the order among equals is left to applyTabOrder,
    // which receives the pairs in creation order.
    int tabOrder;
    // True gives the pointing-hand cursor; false leaves the button's cursor alone.
    bool hand;
    // Plain text that the compiler cannot check: a misspelt class name shows up only when the
    // button is clicked.
    const char *opens;
};

// In creation order; cb_1 "Paises" comes after the user's name, as the window creates it.
constexpr MenuButton kButtonsBeforeName[] = {
    {"cb_rpt_clientes", "Reporte Clientes", {1051, 692, 475, 116}, 40, false, "w_rpt_guias_clientes"},
    {"cb_13", "Reporte 2", {1051, 536, 466, 116}, 30, false, "w_rpt_totales_x_fecha"},
    {"cb_5", "Reporte 1", {1047, 408, 466, 92}, 30, false, "w_rpt_demo"},
    {"cb_3", "Tarifas Export", {544, 292, 466, 92}, 20, false, "w_abm_tarifas_exportacion"},
    {"cb_2", "Tarifas Imp", {544, 176, 466, 92}, 20, false, "w_abm_tarifas_importacion"},
    {"cb_12", "Ravo", {1038, 176, 466, 92}, 40, true, "w_exp_clientes"},
    {"cb_11", "Clientes", {1038, 292, 466, 92}, 30, true, "w_ww_clientes"},
    {"cb_10", "Tipo", {1038, 176, 466, 92}, 30, true, "w_ww_tipo_envio_int"},
    {"cb_8", "Guias", {59, 536, 960, 272}, 20, true, "w_ww_guias_int"},
    {"cb_7", "Fuel", {59, 408, 466, 92}, 30, true, "w_ww_fuel_int"},
    {"cb_6", "Seguros", {544, 408, 466, 92}, 20, true, "w_ww_seguros_int"},
    {"cb_4", "Agentes", {59, 292, 466, 92}, 10, true, "w_ww_agentes_int"},
};
// Kept apart from the table also because the constructor stores this button in cb_1, which open()
// needs for the initial focus.
constexpr MenuButton kPaises = {"cb_1", "Paises", {59, 176, 466, 92}, 10, true, "w_ww_paises"};

} // namespace

w_mnu_zevadizoduvov::w_mnu_zevadizoduvov() : rt::Window(Kind::Child)
{
    setFrameStyle(rt::FrameStyle{false, false, false, false, false});
    setUnitGeometry(0, 0, 1545, 1096);
    setCentered(true);
    setBackColor(colours::kCompanyRed);
    setWindowIcon(applicationIcon());

    // Gathered while the buttons are created and applied once, after cb_1 has joined the list.
    std::vector<std::pair<QWidget *, int>> tabOrder;
    for (const MenuButton &b : kButtonsBeforeName) {
        QPushButton *button = addButton(QString::fromUtf8(b.name), QString::fromUtf8(b.caption), b.units, b.hand,
                                        QString::fromUtf8(b.opens));
        tabOrder.emplace_back(button, b.tabOrder);
    }
    // "Ravo" is created hidden and nothing shows it: "Tipo" is the button at its place
    findChild<QPushButton *>(QStringLiteral("cb_12"))->hide();

    st_1 = new QLabel(this);
    st_1->setObjectName(QStringLiteral("st_1"));
    rt::setUnitGeometry(st_1, QRect(78, 0, 1394, 156));
    st_1->setFont(rt::desktopFont(QStringLiteral("Trebuchet MS"), 16, QFont::Bold));
    st_1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    rt::setTextColor(st_1, colours::kWhite);
    rt::setBackColor(st_1, colours::kCompanyRed);

    cb_1 = addButton(QString::fromUtf8(kPaises.name), QString::fromUtf8(kPaises.caption), kPaises.units,
                     kPaises.hand, QString::fromUtf8(kPaises.opens));
    tabOrder.emplace_back(cb_1, kPaises.tabOrder);
    applyTabOrder(tabOrder);
    // it lies outside the window's area, as the window was drawn
    globals::addSkinControl(this, QRect(3323, 2460, 146, 128));
}

// Creates one button as a child of this window, which therefore owns it, and connects its click.
// The returned pointer serves the tab order and cb_1.
QPushButton *w_mnu_zevadizoduvov::addButton(const QString &name, const QString &caption, const QRect &units,
                                            bool hand, const QString &opens)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    rt::setUnitGeometry(button, units);
    button->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 8));
    if (hand)
        button->setCursor(Qt::PointingHandCursor);
    // `opens` is captured by copy because the reference parameter is gone by the time the user
    // clicks.
    rt::connectEvent(button, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this, opens] { openWindow(opens, this); });
    return button;
}

void w_mnu_zevadizoduvov::open()
{
    globals::skinBlock(this);
    fn_centrar_ventana(this);
    cb_1->setFocus(Qt::OtherFocusReason);
    // The login name is shown in capitals: "user1" appears as "USER1".
    st_1->setText(rt::Upper(rt::Value(globals::loginid)).toString());
    loadUserType();
}

// Selects the type of the logged-in user, with the login passed as the bound parameter :loginid,
// and stores it in globals::usuario_tipo when the select answers 0. Without a transaction object
// it returns before touching anything.
void w_mnu_zevadizoduvov::loadUserType()
{
    if (!globals::sqlca)
        return;
    // The select fills this local, not the global, so usuario_tipo changes only after the answer
    // has been checked.
    rt::Value tipo = rt::Value::null(rt::ValueType::String);
    // A named local, so that it lives until the function returns and spans the select; an unnamed
    // temporary would be destroyed at once.
    const StandaloneRead read(globals::sqlca);
    // no row (or a failure) leaves usuario_tipo as it was: no message, the window opens as usual
    if (globals::sqlca->selectInto(QStringLiteral("select tipo from usuarios where usuario = :loginid"),
                                   {{QStringLiteral("loginid"), globals::loginid}}, {&tipo})
        == 0)
        globals::usuario_tipo = tipo.toString();
}
