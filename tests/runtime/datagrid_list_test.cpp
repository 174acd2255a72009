// Drop-down lists as the user opens them: which columns the open list shows and what the cell shows.
#include "datagrid_fixture.h"

#include "runtime/datastore/dataobject.h"
#include "support/open_list.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using intl::test::GridWindow;

namespace {

// "t_destinos": one country column on a list placing code and name ("t_paises_codigo_nombre",
// display column `pais`, like the export rate grids) and one on a list placing only the name
// ("t_paises_nombre", display column `descripcion`).
void registerListObjects()
{
    const auto list = [](const QString &name, bool placesCode) {
        rt::DataObjectBuilder b(name);
        b.band(u"header"_s, 64).band(u"detail"_s, 64);
        auto pais = b.column(u"pais"_s, u"char(5)"_s);
        auto descripcion = b.column(u"descripcion"_s, u"char(150)"_s);
        if (placesCode) {
            pais.label(u"Pais"_s, 0, 0, 250, 60).at(0, 0, 250, 60);
            descripcion.label(u"Descripcion"_s, 260, 0, 1000, 60).at(260, 0, 1000, 60);
        } else {
            descripcion.label(u"Descripcion"_s, 0, 0, 1000, 60).at(0, 0, 1000, 60);
        }
        rt::registerDataObject(b.build());
    };
    list(u"t_paises_codigo_nombre"_s, true);
    list(u"t_paises_nombre"_s, false);

    rt::DataObjectBuilder b(u"t_destinos"_s);
    b.band(u"header"_s, 72).band(u"detail"_s, 76);
    b.column(u"pais"_s, u"char(5)"_s).dddw(u"t_paises_codigo_nombre"_s, u"pais"_s, u"pais"_s).tab(10)
        .label(u"PAIS"_s, 5, 4, 400, 64).at(5, 4, 400, 68);
    b.column(u"origen"_s, u"char(5)"_s).dddw(u"t_paises_nombre"_s, u"pais"_s, u"descripcion"_s).tab(20)
        .label(u"Origen"_s, 410, 4, 600, 64).at(410, 4, 600, 68);
    rt::registerDataObject(b.build());
}

void fillList(rt::DataGrid &grid, const QString &column)
{
    rt::DataStore *list = grid.GetChild(column);
    ASSERT_NE(list, nullptr);
    for (const auto &[code, name] : {std::pair{u"032"_s, u"Argentina"_s}, {u"152"_s, u"Chile"_s}}) {
        const long row = list->InsertRow(0);
        list->SetItem(row, u"pais"_s, rt::Value(code));
        list->SetItem(row, u"descripcion"_s, rt::Value(name));
    }
}

// What the open list shows: its headings, then the rows its viewport shows, their cells tab-separated.
QStringList openListShows(const QComboBox &combo)
{
    const intl::test::OpenList list = intl::test::openListOf(combo);
    return QStringList{list.headings.join(u'\t')} + list.rows;
}

} // namespace

TEST(DataGridLists, AListPlacingSeveralColumnsShowsThemAllWithHeadersAndTheCellShowsTheDisplayColumn)
{
    const struct
    {
        const char *column;
        QStringList openList;
        const char *pick;     // what the cell shows for the row picked
        const char *stored;
    } cases[] = {
        {"pais", {u"Pais\tDescripcion"_s, u"032\tArgentina"_s, u"152\tChile"_s}, "152", "152"},
        {"origen", {QString(), u"Argentina"_s, u"Chile"_s}, "Chile", "152"},   // one column: a plain list
    };
    registerListObjects();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        GridWindow w(u"t_destinos"_s);
        const QString column = QString::fromLatin1(c.column);
        fillList(*w.grid(), column);
        w.grid()->InsertRow(0);

        QComboBox *combo = w.driver().openListInGrid(u"dw_1"_s, column, 1);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(openListShows(*combo), c.openList);
        combo->hidePopup();

        w.driver().chooseInGrid(u"dw_1"_s, QString::fromLatin1(c.pick));
        EXPECT_EQ(w.grid()->GetItemString(1, column).toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(w.grid()->store().cellText(1, column), QString::fromLatin1(c.pick));
    }
}
