#include "geography/w_ww_paises.h"

#include <QLabel>
#include <QPushButton>

#include "globals/colours.h"
#include "basewindows/maintenance_layout.h"
#include "geography/dw_ww_paises.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"

w_ww_paises::w_ww_paises() : RecordBrowse(QStringLiteral("Paises"), {2487, 1532}, QStringLiteral("w_abm_paises"))
{
    createControls();
}

rt::SearchBox *w_ww_paises::searchBox(const QString &name)
{
    rt::SearchBox *box = createSearchBox(name);
    rt::connectEvent(box, &rt::SearchBox::modified, this, QStringLiteral("modified"), [this] { modified(); });
    return box;
}

void w_ww_paises::createControls()
{
    createList(kDwWwPaises);
    ole_skin = globals::addSkinControl(this, QRect(0, 0, 146, 128));
    em_like = searchBox(QStringLiteral("em_like"));
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Pais:"), colours::kCompanyRed);
    st_2 = searchLabel(this, QStringLiteral("st_2"), QStringLiteral("Ciudad:"), colours::kCompanyRed);
    em_ciudad = searchBox(QStringLiteral("em_ciudad"));
    createButtons();
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {em_ciudad, 20}, {cb_2, 40}, {cb_modificar, 50}, {cb_eliminar, 60},
                   {cb_5, 70}, {st_1, 0}, {st_2, 0}, {ole_skin, 0}});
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
    enableButtons();
}

void w_ww_paises::activate()
{
    em_like->setFocus();
}

void w_ww_paises::modified()
{
    dw_1->Retrieve(rt::Value(em_like->text()), rt::Value(em_ciudad->text()));
}

std::optional<rt::WindowParm> w_ww_paises::selectedRecordParm() const
{
    // the pop-up filter can hide the highlighted row: then there is nothing to open
    const long row = selectedRow();
    if (row < 1)
        return std::nullopt;
    return rt::WindowParm::fromText(dw_1->GetItemString(row, 1).toString().trimmed());
}

std::optional<RecordDeletion> w_ww_paises::selectedDeletion() const
{
    const long row = selectedRow();
    if (row < 1)
        return std::nullopt;
    const QString pais = dw_1->GetItemString(row, 1).toString();
    const rt::Value ciudad = dw_1->GetItemDecimal(row, QStringLiteral("ciudades_int_ciudad"));
    // One statement: the city goes (its localities with it, by the table's key), and the country
    // with it when no other city is left, so a country is never removed while one of its cities
    // is recorded. A country listed without cities has no city row to delete and still goes. The
    // country's row is locked first: the country form holds it while it numbers new cities, the
    // locality form while it saves a city's localities, so what they add is seen here, and a city
    // added meanwhile keeps its country.
    return RecordDeletion{
        QStringLiteral("with ciudad_borrada as ( delete from ciudades_int where pais = :pais and ciudad = :ciudad ) "
                       "delete from paises where pais = :pais and not exists ( select 1 from ciudades_int "
                       "where ciudades_int.pais = :pais and ciudades_int.ciudad is distinct from :ciudad )"),
        {{QStringLiteral("pais"), rt::Value(pais)}, {QStringLiteral("ciudad"), ciudad}},
        RecordDeletion::NoRow::StillDone,
        QStringLiteral("select pais from paises where pais = :pais for update")};
}

void w_ww_paises::deleteFailed(const DeleteResult &result)
{
    if (result.sqlstate != QLatin1String("23503")) {
        RecordBrowse::deleteFailed(result);
        return;
    }
    // a city another user added after the list was read still points at the country
    rt::messageBox(QStringLiteral("Atención"),
                   QStringLiteral("Otro usuario agregó una ciudad a este país mientras se borraba; no se borró nada."),
                   rt::MessageIcon::Exclamation);
}

void w_ww_paises::recordDeleted(long row, DeleteOutcome)
{
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La ciudad ha sido borrada"));
    dw_1->Reset();
    em_like->clearText();
    em_ciudad->clearText();
    em_like->setFocus();
}
