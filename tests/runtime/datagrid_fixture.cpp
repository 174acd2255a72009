/*
 * Builds the grid definitions the tests run on and a probe grid that records each overridden event
 * as one line of text in `log`. A GridWindow registers the definitions, binds its grid to one of
 * them, then shows and activates the window before handing out a driver for it. Tests act through
 * the driver or the grid and read the log back with `events`. Optional handlers let a test choose
 * an event's answer.
 */
#include "datagrid_fixture.h"

#include "runtime/datastore/dataobject.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace intl::test {

void registerGridTestObjects()
{
    {
        // The block scope ends this builder, so the name `b` is free for the grid below.
        rt::DataObjectBuilder b(u"t_paises_lista"_s);
        b.column(u"pais"_s, u"char(3)"_s);
        b.column(u"descripcion"_s, u"char(30)"_s);
        rt::registerDataObject(b.build());
    }
    rt::DataObjectBuilder b(u"t_edicion"_s, rt::Presentation::Grid);
    b.band(u"header"_s, 72).band(u"detail"_s, 76);
    // Heading and cell share x and width, which keeps them aligned. Callers leave 5 units between
    // columns: 5 + 260 ends at 265 and the next starts at 270.
    const auto place = [](rt::ColumnBuilder column, const QString &caption, int x, int width) {
        column.label(caption, x, 4, width, 64).at(x, 4, width, 68);
    };
    place(b.column(u"codigo"_s, u"long"_s).edit().tab(10), u"Codigo"_s, 5, 260);
    place(b.column(u"nombre"_s, u"char(26)"_s).editMask(QString(26, u'x')).tab(20), u"Nombre"_s, 270, 500);
    place(b.column(u"cantidad"_s, u"long"_s).editMask(u"000"_s).tab(30), u"Cantidad"_s, 775, 260);
    place(b.column(u"fecha"_s, u"date"_s).editMask(u"dd/mm/yyyy"_s).tab(40), u"Fecha"_s, 1040, 380);
    place(b.column(u"activo"_s, u"char(1)"_s).checkBox(u"S"_s, u"N"_s).tab(50), u"Activo"_s, 1425, 200);
    // The list's `pais` is stored, while its `descripcion` is what the cell shows.
    place(b.column(u"pais"_s, u"char(3)"_s).dddw(u"t_paises_lista"_s, u"pais"_s, u"descripcion"_s).tab(60),
          u"Pais"_s, 1630, 420);
    place(b.column(u"bloqueado"_s, u"char(10)"_s).protect().tab(70), u"Bloqueado"_s, 2055, 300);
    place(b.column(u"nota"_s, u"char(10)"_s).edit(5).upperCase().tab(0), u"Nota"_s, 2360, 300);
    place(b.column(u"importe"_s, u"decimal(2)"_s).format(u"#,##0.00"_s).alignment(rt::Alignment::Right).tab(80),
          u"Importe"_s, 2665, 400);
    rt::registerDataObject(b.build());
}

long ProbeGrid::itemchanged(long row, const rt::GridObject &dwo, const QString &data)
{
    // Logged before the handler runs, so events the handler itself sets off come later in the log.
    // Passing name and data in one `arg` call keeps a "%3" inside the name from being replaced.
    log << u"itemchanged %1 %2 %3"_s.arg(row).arg(dwo.name, data);
    return onItemChanged ? onItemChanged(row, dwo, data) : 0;
}

long ProbeGrid::itemerror(long row, const rt::GridObject &dwo, const QString &data)
{
    log << u"itemerror %1 %2 %3"_s.arg(row).arg(dwo.name, data);
    return onItemError ? onItemError(row, dwo, data) : 0;
}

void ProbeGrid::itemfocuschanged(long row, const rt::GridObject &dwo)
{
    log << u"itemfocuschanged %1 %2"_s.arg(row).arg(dwo.name);
    if (onItemFocusChanged)
        onItemFocusChanged(row, dwo);
}

void ProbeGrid::rowfocuschanged(long currentrow)
{
    log << u"rowfocuschanged %1"_s.arg(currentrow);
}

void ProbeGrid::clicked(int, int, long row, const rt::GridObject &dwo)
{
    log << u"clicked %1 %2"_s.arg(row).arg(dwo.name);
}

void ProbeGrid::doubleclicked(int, int, long row, const rt::GridObject &dwo)
{
    log << u"doubleclicked %1 %2"_s.arg(row).arg(dwo.name);
}

void ProbeGrid::rbuttondown(int, int, long row, const rt::GridObject &dwo)
{
    log << u"rbuttondown %1 %2"_s.arg(row).arg(dwo.name);
}

void ProbeGrid::buttonclicked(long row, long, const rt::GridObject &dwo)
{
    log << u"buttonclicked %1 %2"_s.arg(row).arg(dwo.name);
}

void ProbeGrid::getfocus()
{
    log << u"getfocus"_s;
    if (onGetFocus)
        onGetFocus();
}

void ProbeGrid::losefocus()
{
    log << u"losefocus"_s;
}

long ProbeGrid::dberror(long sqldbcode, const QString &, const QString &, rt::Buffer, long row)
{
    log << u"dberror %1 %2"_s.arg(sqldbcode).arg(row);
    return dberrorAnswer;
}

long ProbeGrid::ue_nuevo_item(int key, unsigned keyflags)
{
    log << u"ue_nuevo_item %1"_s.arg(key);
    return onKeyDown ? onKeyDown(key, keyflags) : 0;
}

// The space after the name stops partial matches: "itemchanged 1" finds "itemchanged 1 pais 032"
// but not row 10. Equality catches entries without arguments, such as "getfocus".
QStringList ProbeGrid::events(const QString &event) const
{
    QStringList out;
    for (const QString &entry : log) {
        if (entry.startsWith(event + u' ') || entry == event)
            out << entry;
    }
    return out;
}

GridWindow::GridWindow(const QString &dataObject, QSize size)
    : m_window(std::make_unique<rt::Window>())
{
    // Must precede setDataObject, which looks for the name given. Names other than the two
    // registered here are the caller's to register first.
    registerGridTestObjects();
    m_window->resize(size);
    m_grid = new ProbeGrid(m_window.get());
    m_grid->setObjectName(u"dw_1"_s);
    m_grid->setGeometry(QRect(QPoint(0, 0), size));
    // EXPECT, because gtest's ASSERT macros return and cannot be used in a constructor; a failure
    // is recorded and setup continues.
    EXPECT_EQ(m_grid->setDataObject(dataObject), 1);
    m_window->show();
    m_window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_driver = std::make_unique<WindowDriver>(m_window.get());
}

GridWindow::~GridWindow() = default;

// Values follow the row number, not `i`: after two existing rows, the next gets codigo 3 and "Fila
// 3".
void addRows(rt::DataGrid &grid, int count)
{
    for (int i = 0; i < count; ++i) {
        const long row = grid.InsertRow(0);
        grid.SetItem(row, u"codigo"_s, rt::Value::fromLong(row));
        grid.SetItem(row, u"nombre"_s, rt::Value(u"Fila %1"_s.arg(row)));
        grid.SetItem(row, u"cantidad"_s, rt::Value::fromLong(row));
    }
}

} // namespace intl::test
