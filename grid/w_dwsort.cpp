/*
 * Builds the dialog that edits a grid's sort and hands the result back as text and a return
 * number. Opening fills the right-hand list from the grid's current sort, then the left-hand list
 * with the remaining captioned columns; the second step searches the first list, so the order
 * matters. Both lists are SortList objects that pass whole entries to each other, sharing the
 * start row of a drag through the window's il_dragrow. OK turns the rows of the right-hand list,
 * top to bottom, into the sort text and stores it in the grid before closing.
 */
#include "grid/w_dwsort.h"

#include <cstdint>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "globals/colours.h"
#include "grid/sort_text.h"
#include "grid/u_base_datagrid.h"
#include "runtime/value/builtins.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/expr/expression.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

namespace {

// In layout units. The window's size and sortDialogOrigin both use these two values, so a change
// here also shifts where the dialog opens.
constexpr int kDialogWidth = 1911;
constexpr int kDialogHeight = 816;
// Column names in the lists' data objects. kName is also spliced into the Find expression of
// wf_build_source.
const QString kDesc = QStringLiteral("column_desc");
const QString kName = QStringLiteral("column_name");
const QString kType = QStringLiteral("sort_type");

// One entry of a list: its three values travel together between the lists.
struct Entry
{
    rt::Value desc;
    rt::Value name;
    rt::Value type;
};

// Call this while the row still exists: the movers read the entry first and delete the row
// afterwards.
Entry entryAt(const u_base_datagrid &list, long row)
{
    return {list.GetItemString(row, kDesc), list.GetItemString(row, kName), list.GetItemString(row, kType)};
}

// Inserts before `row`, or appends when `row` is 0 or past the last row.
void insertEntry(u_base_datagrid &list, long row, const Entry &entry)
{
    // With 3 rows, row 2 inserts before the second entry, while 0 and 4 both append. The values
    // must go to the row number InsertRow returns, since an append does not tell the caller where
    // the entry landed.
    const long newRow = list.InsertRow(row >= 1 && row <= list.RowCount() ? row : 0);
    list.SetItem(newRow, kDesc, entry.desc);
    list.SetItem(newRow, kName, entry.name);
    list.SetItem(newRow, kType, entry.type);
}

// One of the dialog's two lists; the other list is its mirror.
class SortList : public u_base_datagrid
{
public:
    SortList(w_dwsort *window, const QString &dataObject) : u_base_datagrid(window, dataObject), m_window(window) {}

    // Both lists need this before the user can reach them, because doubleclicked relies on m_other
    // being set.
    void setOther(SortList *other) { m_other = other; }

    // Every click on a description starts a drag. A plain click is therefore a drag released on
    // its own row, which dragdrop ignores.
    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override
    {
        u_base_datagrid::clicked(xpos, ypos, row, dwo);
        if (dwo.name != kDesc)
            return;
        Drag(DragMode::Begin);
        // Kept in the window, not in the list, because the drop may be handled by the other list.
        m_window->il_dragrow = row;
        SelectRow(row, true);
    }

    // Moves the entry to the end of the other list, so a column added to the sort this way gets
    // the lowest priority.
    void doubleclicked(int, int, long row, const rt::GridObject &) override
    {
        if (row < 1 || row > RowCount())
            return;
        const Entry entry = entryAt(*this, row);
        DeleteRow(row);
        insertEntry(*m_other, 0, entry);
    }

    void dragdrop(u_base_datagrid *source, long row, const rt::GridObject &) override
    {
        // Only this dialog's two lists count as a source; a drag from another base grid leaves
        // from null and is ignored.
        SortList *from = source == this ? this : source == m_other ? m_other : nullptr;
        // This row number refers to the list where the drag began, so it is checked against that
        // list's row count and not this one's.
        const long dragRow = m_window->il_dragrow;
        if (!from || dragRow < 1 || dragRow > from->RowCount())
            return;
        // an entry dropped on itself stays where it is
        if (from == this && row == dragRow)
            return;
        const Entry entry = entryAt(*from, dragRow);
        // Deleting first shifts the later rows up while `row` keeps its value. In A, B, C, D,
        // dropping A on row 3 leaves B, C, D and inserts before the third, giving B, C, A, D;
        // dropping C on row 1 gives C, A, B, D. A drop on row 4 finds only 3 rows left and
        // appends.
        from->DeleteRow(dragRow);
        from->Drag(DragMode::End);
        insertEntry(*this, row, entry);
    }

private:
    w_dwsort *m_window;
    SortList *m_other = nullptr;
};

QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 8));
    rt::setTextColor(label, colours::kWhite);
    rt::setUnitGeometry(label, units);
    return label;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 8));
    rt::setUnitGeometry(b, units);
    return b;
}

SortList *list(w_dwsort *window, const QString &name, const QString &dataObject, const QString &dragIcon,
               const QRect &units)
{
    auto *grid = new SortList(window, dataObject);
    grid->setObjectName(name);
    grid->setDragIcon(dragIcon);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rt::setUnitGeometry(grid, units);
    return grid;
}

} // namespace

// For a screen of 4000 x 3000 units, 2000 - 955.5 truncates to 1044 and 1500 - 408 gives 1092.
QPoint sortDialogOrigin(int screenWidth, int screenHeight)
{
    // Sizes up to 32767 units pass unchanged; larger ones wrap, so 40000 becomes -25536.
    const auto w = static_cast<std::int16_t>(screenWidth);
    const auto h = static_cast<std::int16_t>(screenHeight);
    // static_cast<int> of a double truncates toward zero: 1000 wide gives -455, not -456
    return {static_cast<int>(w * 0.5 - kDialogWidth * 0.5), static_cast<int>(h * 0.5 - kDialogHeight * 0.5)};
}

w_dwsort::w_dwsort() : rt::Window(Kind::Response)
{
    setWindowTitle(QStringLiteral("Especificar Orden"));
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setUnitGeometry(0, 0, kDialogWidth, kDialogHeight);
    setCentered(true);
    createControls();
}

void w_dwsort::createControls()
{
    ole_skin = new QFrame(this);
    ole_skin->setObjectName(QStringLiteral("ole_skin"));
    rt::setUnitGeometry(ole_skin, QRect(41, 900, 146, 128));   // below the visible area
    st_3 = caption(this, QStringLiteral("st_3"), QStringLiteral("Ascendente"), QRect(1540, 20, 360, 60));
    st_2 = caption(this, QStringLiteral("st_2"), QStringLiteral("Columnas Ordenadas"), QRect(955, 20, 580, 60));
    st_1 = caption(this, QStringLiteral("st_1"), QStringLiteral("Columnas Disponibles a Ordenar"),
                   QRect(41, 20, 850, 60));
    cb_cancel = button(this, QStringLiteral("cb_cancel"), QStringLiteral("Cancelar"), QRect(1477, 572, 384, 92));
    cb_ok = button(this, QStringLiteral("cb_ok"), QStringLiteral("OK"), QRect(695, 572, 384, 92));
    cb_original = button(this, QStringLiteral("cb_original"), QStringLiteral("Original"), QRect(1086, 572, 384, 92));
    auto *select = list(this, QStringLiteral("dw_select"), QStringLiteral("d_sortselect"),
                        QStringLiteral("Hand-lf.ico"), QRect(955, 88, 906, 456));
    auto *source = list(this, QStringLiteral("dw_source"), QStringLiteral("d_sortsource"),
                        QStringLiteral("Hand-rt.ico"), QRect(41, 88, 850, 456));
    // Done through the local SortList pointers, because the members hold the base type, which has
    // no setOther.
    select->setOther(source);
    source->setOther(select);
    dw_select = select;
    dw_source = source;

    setDefaultButton(cb_ok);
    setCancelButton(cb_cancel);
    applyTabOrder({{ole_skin, 0}, {st_3, 0}, {st_2, 0}, {st_1, 0}, {cb_cancel, 50}, {cb_ok, 30},
                   {cb_original, 40}, {dw_select, 20}, {dw_source, 10}});

    rt::connectEvent(cb_cancel, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_cancel_clicked(); });
    rt::connectEvent(cb_ok, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_ok_clicked(); });
    rt::connectEvent(cb_original, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_original_clicked(); });
}

void w_dwsort::open()
{
    globals::skinBlock(this);
    // The cast gives null when the parameter is not a base grid; both lists then stay empty.
    idw_sort = qobject_cast<u_base_datagrid *>(parm().object());
    placeOnScreen();
    wf_build_select();
    wf_build_source();
}

void w_dwsort::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the centring requested in the constructor stays in force.
    if (!screen)
        return;
    const QSize pixels = screen->size();
    const QPoint origin = sortDialogOrigin(rt::pixelsToUnitsX(pixels.width()), rt::pixelsToUnitsY(pixels.height()));
    // the open event places the dialog itself: the runtime's own centring must not move it again
    setCentered(false);
    setUnitGeometry(origin.x(), origin.y(), kDialogWidth, kDialogHeight);
}

// The grid's is_dwsort is left as it was, and of_process_popup changes no sort on 0.
void w_dwsort::cb_cancel_clicked()
{
    rt::closeWithReturn(this, rt::WindowParm::fromNumber(0));
}

// The order is needed: ue_apply fills is_sortparm, the grid receives it, and only then does the
// dialog close, since of_process_popup reads is_dwsort once the dialog has returned 1.
void w_dwsort::cb_ok_clicked()
{
    triggerEvent(QStringLiteral("ue_apply"));
    if (idw_sort)
        idw_sort->is_dwsort = is_sortparm;
    rt::closeWithReturn(this, rt::WindowParm::fromNumber(1));
}

// The lists' contents are dropped; on 2 the caller puts back the grid's is_original_sort.
void w_dwsort::cb_original_clicked()
{
    rt::closeWithReturn(this, rt::WindowParm::fromNumber(2));
}

void w_dwsort::ue_apply()
{
    // Starts from empty so that a second run does not append to the first. With no rows the text
    // stays empty, which the caller applies as no sort.
    is_sortparm.clear();
    for (long li_parm = 1; li_parm <= dw_select->RowCount(); ++li_parm) {
        if (!is_sortparm.isEmpty())
            is_sortparm += QStringLiteral(", ");
        const QString ls_column = dw_select->GetItemString(li_parm, kName).toString();
        const QString ls_sort = dw_select->GetItemString(li_parm, kType).toString();
        // A column city shown through a drop-down with direction A, followed by a plain column
        // name with D, gives "LookUpDisplay(city) A, name D".
        is_sortparm += (idw_sort ? idw_sort->sortKeyFor(ls_column) : ls_column) + QLatin1Char(' ') + ls_sort;
    }
}

void w_dwsort::wf_build_select()
{
    dw_select->SetRedraw(false);
    dw_select->Reset();
    if (idw_sort) {
        // Each item is appended, so the row order is the sort's priority order, which ue_apply
        // relies on when it writes the text back.
        for (const SortItem &item : sortItems(idw_sort->Describe(QStringLiteral("DataGrid.Table.Sort")))) {
            const long li_newrow = dw_select->InsertRow(0);
            dw_select->SetItem(li_newrow, kName, rt::Value(item.column));
            dw_select->SetItem(li_newrow, kDesc, rt::Value(idw_sort->of_get_coldesc(item.column)));
            dw_select->SetItem(li_newrow, kType, rt::Value(item.direction));
        }
    }
    dw_select->SetRedraw(true);
}

// Run after wf_build_select: a column already in dw_select is skipped here, so no column is
// offered in both lists.
void w_dwsort::wf_build_source()
{
    dw_source->SetRedraw(false);
    dw_source->Reset();
    const long li_fnd = dw_select->RowCount();
    const int li_max = idw_sort ? rt::Integer(rt::Value(idw_sort->Describe(QStringLiteral("DataGrid.Column.Count")))).toInteger() : 0;
    for (int li_col = 1; li_col <= li_max; ++li_col) {
        const QString ls_colname = idw_sort->Describe(QLatin1Char('#') + QString::number(li_col) + QStringLiteral(".Name"));
        // The name is quoted to be compared as text, not read as a column of the list. Find is
        // tried only when dw_select has rows, as its range runs from 1 to li_fnd.
        const bool selected = li_fnd > 0 && dw_select->Find(kName + QStringLiteral(" = ") + rt::expr::quoted(ls_colname), 1, li_fnd) > 0;
        if (selected)
            continue;
        // a column without a caption object is not offered
        const QString ls_desc = idw_sort->of_get_coldesc(ls_colname);
        if (ls_desc == QLatin1String("!"))
            continue;
        const long li_newrow = dw_source->InsertRow(0);
        dw_source->SetItem(li_newrow, kName, rt::Value(ls_colname));
        dw_source->SetItem(li_newrow, kDesc, rt::Value(ls_desc));
    }
    dw_source->SetRedraw(true);
}
