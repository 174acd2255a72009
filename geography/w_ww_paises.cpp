#include "geography/w_ww_paises.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "geography/w_ww_paises_dw_1.h"
#include "runtime/datagrid/mask_validator.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/sql/transaction.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

constexpr qint64 kLabelBack = 19081182;
const QString kCountryForm = QStringLiteral("w_abm_paises");
constexpr int kSearchLength = 26;

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Tahoma"), 10));
    return button;
}

QLabel *boxLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    label->setFont(font);
    const QColor back = rt::legacyColor(kLabelBack);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

w_ww_paises::w_ww_paises() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Paises"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setUnitGeometry(0, 0, 2487, 1532);
    setCentered(true);
    createControls();
}

rt::SearchBox *w_ww_paises::searchBox(const QString &name)
{
    auto *box = new rt::SearchBox(this);
    box->setObjectName(name);
    box->setFont(QFont(QStringLiteral("Arial"), 10));
    box->setMask(rt::Mask(QString(kSearchLength, QLatin1Char('x')), rt::ValueType::String));
    box->setSelectionGrid(dw_1);
    rt::connectEvent(box, &rt::SearchBox::modified, this, QStringLiteral("modified"), [this] { modified(); });
    return box;
}

void w_ww_paises::createControls()
{
    dw_1 = new w_ww_paises_dw_1(this);
    ole_skin = globals::addSkinControl(this, QRect(0, 0, 146, 128));
    em_like = searchBox(QStringLiteral("em_like"));
    st_1 = boxLabel(this, QStringLiteral("st_1"), QStringLiteral("Pais:"));
    st_2 = boxLabel(this, QStringLiteral("st_2"), QStringLiteral("Ciudad:"));
    em_ciudad = searchBox(QStringLiteral("em_ciudad"));
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"));
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {em_ciudad, 20}, {cb_2, 40}, {cb_modificar, 50}, {cb_eliminar, 60},
                   {cb_5, 70}, {st_1, 0}, {st_2, 0}, {ole_skin, 0}});

    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableRowButtons(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
}

void w_ww_paises::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    using namespace maintenance_layout;
    const int half = newWidth / 2;
    rt::setUnitGeometry(st_1, QRect(kMargin, 32, 250, 72));
    rt::setUnitGeometry(em_like, QRect(kMargin + 260, 20, half - kMargin - 300, 92));
    rt::setUnitGeometry(st_2, QRect(half, 32, 250, 72));
    rt::setUnitGeometry(em_ciudad, QRect(half + 260, 20, half - kMargin - 260, 92));
    constexpr int gridTop = 140;
    rt::setUnitGeometry(dw_1, QRect(kMargin, gridTop, newWidth - 2 * kMargin, gridsHeight(newHeight) - gridTop));
    // at the bottom right, beside the buttons, as on the other browses
    rt::setUnitGeometry(ole_skin, QRect(newWidth - kMargin - 146, buttonTop(newHeight), 146, kButtonHeight));
    QPushButton *const row[] = {cb_2, cb_modificar, cb_eliminar, cb_5};
    for (int n = 0; n < 4; ++n)
        rt::setUnitGeometry(row[n], buttonFromLeft(n, newHeight));
}

void w_ww_paises::open()
{
    globals::skinBlock(this);
    enableRowButtons();
}

void w_ww_paises::activate()
{
    em_like->setFocus();
}

void w_ww_paises::modified()
{
    dw_1->Retrieve(rt::Value(em_like->text()), rt::Value(em_ciudad->text()));
}

void w_ww_paises::enableRowButtons()
{
    const bool hasRows = dw_1->RowCount() > 0;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
}

void w_ww_paises::cb_2_clicked()
{
    openWindow(kCountryForm, this);
}

void w_ww_paises::cb_modificar_clicked()
{
    // the pop-up filter can hide the highlighted row: then there is nothing to open
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return;
    const QString pais = dw_1->GetItemString(row, 1).toString().trimmed();
    openWindow(kCountryForm, this, rt::WindowParm::fromText(pais));
}

void w_ww_paises::cb_eliminar_clicked()
{
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return;
    const QString pais = dw_1->GetItemString(row, 1).toString();
    const rt::Value ciudad = dw_1->GetItemDecimal(row, QStringLiteral("ciudades_int_ciudad"));
    if (!confirmDelete())
        return;
    if (!deleteCityAndEmptyCountry(pais, ciudad))
        return;
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La ciudad ha sido borrada"));
    dw_1->Reset();
    em_like->clearText();
    em_ciudad->clearText();
    em_like->setFocus();
}

bool w_ww_paises::deleteCityAndEmptyCountry(const QString &pais, const rt::Value &ciudad)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    const rt::Binds binds{{QStringLiteral("pais"), rt::Value(pais)}, {QStringLiteral("ciudad"), ciudad}};
    // One statement: the city goes, and the country with it when no other city is left. A failed
    // statement is undone alone by the transaction's savepoint, so a country is never removed
    // while one of its cities is recorded and the other windows' pending work stays.
    sqlca->execute(QStringLiteral("with ciudad_borrada as ( delete from ciudades_int where pais = :pais "
                                  "and ciudad = :ciudad ) "
                                  "delete from paises where pais = :pais and not exists ( select 1 from ciudades_int "
                                  "where ciudades_int.pais = :pais and ciudades_int.ciudad is distinct from :ciudad )"),
                   binds);
    if (sqlca->sqlcode() == rt::Transaction::failure) {
        if (sqlca->sqlstate() == QLatin1String("23503")) {
            // a city another user added after the list was read still points at the country
            rt::messageBox(QStringLiteral("Atención"),
                           QStringLiteral("Otro usuario agregó una ciudad a este país mientras se borraba; "
                                          "no se borró nada."),
                           rt::MessageIcon::Exclamation);
        } else {
            f_captura_error(sqlca->sqlerrtext());
        }
        return false;
    }
    if (sqlca->commit() != rt::Transaction::success) {
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    return true;
}
