// The base grid: construction, header sort and arrows, row highlight, captions, database errors.
#include "grid/u_base_datagrid.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>

#include "globals/colours.h"
#include "grid/sort_text.h"
#include "runtime/value/builtins.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/uo_transaction.h"

namespace {

// The legacy system colour indexes the desktop palette answers.
std::optional<QPalette::ColorRole> paletteRole(int index)
{
    // Several indexes share a role. One that is not listed, such as 3 or 19, gives none, and
    // of_syscolor then answers 0, the same value as black.
    switch (index) {
    case 0: return QPalette::Button;            // scroll bar
    case 1: return QPalette::Window;            // desktop
    case 2: return QPalette::Highlight;         // active caption
    case 4: return QPalette::Window;            // menu
    case 5: return QPalette::Base;              // window
    case 6: return QPalette::Shadow;            // window frame
    case 7: return QPalette::WindowText;        // menu text
    case 8: return QPalette::Text;              // window text
    case 9: return QPalette::HighlightedText;   // caption text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // button highlight
    case 21: return QPalette::Shadow;           // 3-D dark shadow
    case 22: return QPalette::Midlight;         // 3-D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return std::nullopt;
    }
}

} // namespace

// The data object is set before constructor() runs, because that reads the object's sort and
// builds the arrows from its columns.
u_base_datagrid::u_base_datagrid(QWidget *parent, const QString &dataObject) : rt::DataGrid(parent)
{
    if (!dataObject.isEmpty())
        setDataObject(dataObject);
    constructor();
}

// Takes sqlca as it stands at this moment, so it must be assigned before the grid is created. A
// data object set only after construction gets neither its original sort recorded nor its arrows
// from here.
void u_base_datagrid::constructor()
{
    SetTransObject(globals::sqlca);
    Modify(QStringLiteral("DataGrid.ReadOnly = yes"));
    setHSplitScroll(true);
    if (!dataObject().isEmpty()) {
        is_original_sort = Describe(QStringLiteral("Datagrid.Table.Sort"));
        // Starting is_sort from the object's own sort lets the first header click reverse it: with
        // "city A" in force, a click on city gives "city D".
        if (Describe(QStringLiteral("datagrid.processing")) == QLatin1String("1"))
            is_sort = Describe(QStringLiteral("datagrid.table.sort"));
    }
    of_gridsort_arrows(colours::kWhite);
}

bool u_base_datagrid::sortsByHeader() const
{
    return !dataObject().isEmpty() && Describe(QStringLiteral("datagrid.processing")) == QLatin1String("1");
}

QString u_base_datagrid::sortKeyFor(const QString &column) const
{
    const bool byDisplayText = Describe(column + QStringLiteral(".Edit.Style")) == QLatin1String("dddw")
        || Describe(column + QStringLiteral(".Edit.CodeTable")) == QLatin1String("yes");
    return sortKey(column, byDisplayText);
}

// Adds a computed field to the header for each visible column, at the column's own x and width.
// Its expression asks the grid for the sort, so no code here has to switch arrows after SetSort.
// The name ends in _a, the suffix of_clicksort strips to find the column.
void u_base_datagrid::of_gridsort_arrows(quint32 aul_color)
{
    if (!sortsByHeader())
        return;
    const int li_max = rt::Integer(rt::Value(Describe(QStringLiteral("datagrid.column.count")))).toInteger();
    for (int li_col = 1; li_col <= li_max; ++li_col) {
        const QString column = QLatin1Char('#') + QString::number(li_col);
        if (Describe(column + QStringLiteral(".Visible")) != QLatin1String("1"))
            continue;
        // The number only walks the columns; the caption and the arrow are named after the column,
        // so its name is needed.
        const QString ls_name = Describe(column + QStringLiteral(".Name"));
        const QString ls_xpos = Describe(ls_name + QStringLiteral(".X"));
        const QString ls_width = Describe(ls_name + QStringLiteral(".Width"));
        const QString ls_color = QString::number(aul_color);
        // the arrow stands opposite a right-aligned caption
        const QString ls_align = Describe(ls_name + QStringLiteral("_t.Alignment")) == QLatin1String("1")
                                     ? QStringLiteral("0")
                                     : QStringLiteral("1");
        // One arg() call fills all six places, so a percent sign inside an inserted text is not
        // replaced in turn. The expression can stand in double quotes because sortArrowExpression
        // writes only single ones.
        const QString ls_syntax =
            QStringLiteral("create compute( band=header alignment=\"%1\" expression=\"%2\" border=\"0\" "
                           "color=\"%3\" x=\"%4\" y=\"8\" height=\"48\" width=\"%5\" format=\"[general]\" "
                           "name=%6_a font.face=\"Marlett\" font.height=\"-10\" font.weight=\"400\" "
                           "font.family=\"0\" font.pitch=\"2\" font.charset=\"2\" background.mode=\"1\" "
                           "background.color=\"553648127\" )")
                .arg(ls_align, sortArrowExpression(ls_name), ls_color, ls_xpos, ls_width, ls_name);
        // Created in the header band after every other object, so it already lies in front of
        // the caption. A statement the grid refuses adds no arrow; the next column goes on.
        Modify(ls_syntax);
    }
}

// Sorts by the column whose caption (_t) or arrow (_a) was clicked; names with other endings
// change nothing. Repeated clicks on city_t give "city A", "city D", "city A", and a click on
// another column starts again at A.
void u_base_datagrid::of_clicksort(const QString &as_objname)
{
    if (!sortsByHeader())
        return;
    const QString suffix = as_objname.right(2);
    if (suffix != QLatin1String("_a") && suffix != QLatin1String("_t"))
        return;
    const QString ls_colname = sortKeyFor(as_objname.left(as_objname.size() - 2));
    const QString ls_sort = ls_colname + QStringLiteral(" A");
    // compared with the last header or menu sort only, not with the sort in force
    is_sort = is_sort == ls_sort ? ls_colname + QStringLiteral(" D") : ls_sort;
    SetSort(is_sort);
    Sort();
    // Called by hand so that the highlight is set again on the row that is current after the sort.
    rowfocuschanged(GetRow());
}

quint32 u_base_datagrid::of_syscolor(int ai_index)
{
    const std::optional<QPalette::ColorRole> role = paletteRole(ai_index);
    if (!role)
        return 0;
    const QColor color = QApplication::palette().color(*role);
    // Red goes in the lowest byte: RGB(212, 208, 200) gives 212 + 208 * 256 + 200 * 65536 =
    // 13160660.
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

// Tries the header's text, then its tag, then the column's own name, so there is a caption source
// even for a column without a header.
QString u_base_datagrid::of_get_coldesc(const QString &as_colname)
{
    // A text or tag without a value answers "?": as empty as an empty text.
    const auto blank = [](const QString &text) { return text.isEmpty() || text == QLatin1String("?"); };
    QString ls_header = Describe(as_colname + QStringLiteral("_t.Text"));
    if (blank(ls_header)) {
        ls_header = Describe(as_colname + QStringLiteral("_t.Tag"));
        if (blank(ls_header))
            ls_header = as_colname;
    }
    return captionFromHeader(ls_header);
}

QString u_base_datagrid::of_replaceall(const QString &as_oldstring, const QString &as_findstr,
                                       const QString &as_replace)
{
    return replaceAll(as_oldstring, as_findstr, as_replace);
}

// ---- events ----

void u_base_datagrid::clicked(int, int, long row, const rt::GridObject &dwo)
{
    // Comes before the row test because a header click belongs to no row; returning first would
    // end sorting by header.
    of_clicksort(dwo.name);
    if (row == 0)
        return;
    // Row 0 stands for all rows: the old highlight is cleared so that only the clicked row keeps
    // one.
    SelectRow(0, false);
    SelectRow(row, true);
}

void u_base_datagrid::rowfocuschanged(long)
{
    SelectRow(0, false);
    SelectRow(GetRow(), true);
}

void u_base_datagrid::rbuttondown(int, int, long row, const rt::GridObject &dwo)
{
    of_create_popup(rt::enclosingWindow(this), row, dwo.name);
}

// errordb becomes 1 only together with a reported error, and this handler does not clear it. The
// answer is 1 whether or not anything was reported.
long u_base_datagrid::dberror(long, const QString &, const QString &, rt::Buffer, long)
{
    // the shared transaction's own code and text, not the event's arguments
    if (globals::sqlca && globals::sqlca->sqlcode() == -1) {
        f_captura_error(globals::sqlca->sqlerrtext());
        errordb = 1;
    }
    return 1;
}

void u_base_datagrid::mousePressEvent(QMouseEvent *event)
{
    // Stored before the base class handles the press, so an event raised during that handling
    // already finds this position.
    m_lastPress = event->globalPosition().toPoint();
    rt::DataGrid::mousePressEvent(event);
}

// Answers where the last press in this grid happened, even if the mouse has moved since; the live
// cursor position serves only before the first press.
QPoint u_base_datagrid::pointerPosition() const
{
    return m_lastPress.value_or(QCursor::pos());
}
