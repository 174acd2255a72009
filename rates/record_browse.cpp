/*
 * Provides a window that lists records in a grid with buttons to add, change, delete and close.
 * createList has to run before createButtons, which connects to the grid's signal, and before the
 * functions that read the grid. Whenever the grid reports changed rows, the change and delete
 * buttons are switched to match whether it has any. A double click on a row takes the same path as
 * the change button.
 */
#include "rates/record_browse.h"

#include <QPushButton>
#include <QStyle>

#include "basewindows/colours.h"
#include "grid/u_base_datagrid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"

namespace {

class RecordList : public u_base_datagrid
{
public:
    RecordList(RecordBrowse *browse, const QString &dataObject) : u_base_datagrid(browse, dataObject), m_browse(browse)
    {
        setObjectName(QStringLiteral("dw_1"));
    }

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override
    {
        u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
        // Rows count from 1; a double click outside the rows, on the header for instance, gives a
        // lower number and opens nothing.
        if (row >= 1)
            m_browse->cb_modificar_clicked();
    }

private:
    RecordBrowse *m_browse;
};

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text, int x, int y)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(button, QRect(x, y, 439, 104));
    return button;
}

} // namespace

RecordBrowse::RecordBrowse(const QString &title, const QSize &size) : rt::Window(Kind::Main)
{
    setWindowTitle(title);
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(colours::kFormGrey);
    setUnitGeometry(0, 0, size.width(), size.height());
    setCentered(true);
}

void RecordBrowse::createList(const QString &dataObject, const QRect &at)
{
    dw_1 = new RecordList(this, dataObject);
    rt::setUnitGeometry(dw_1, at);
}

void RecordBrowse::createButtons(int y)
{
    // The buttons stand 466 units apart: the width of 439 set in browseButton plus a gap of 27. A
    // change of that width has to move these positions too.
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"), 1947, y);
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"), 1481, y);
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"), 1015, y);
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"), 549, y);
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);

    // Connected after the buttons exist, since updateButtons uses two of them without a null
    // check.
    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { updateButtons(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
}

long RecordBrowse::errordb() const
{
    // The code is the grid's own, so it tells of that grid's database work and not of statements
    // run elsewhere.
    return dw_1->errordb;
}

void RecordBrowse::updateButtons()
{
    // Both actions need a record, so an empty list leaves only adding and closing.
    const bool hasRows = dw_1->RowCount() >= 1;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
}

std::optional<rt::Value> RecordBrowse::recordNumber(long row, const QString &column) const
{
    // Covers a list without a current row, so callers can pass the row number unchecked but must
    // test the result.
    if (row < 1)
        return std::nullopt;
    // Read as a decimal so that a large key keeps its digits; a double would lose some beyond
    // about 15.
    const rt::Value key = dw_1->GetItemDecimal(row, column);
    if (key.isNull())
        return std::nullopt;
    // Drops decimals the column may carry, so 17.00 becomes 17 and can be used as a whole key.
    return rt::Value(rt::truncateToPlaces(key.toDecimal(), 0));
}
