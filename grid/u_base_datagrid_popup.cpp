// The base grid's pop-up menu and its commands.
#include "grid/u_base_datagrid.h"

#include "grid/m_gridpopup.h"
#include "grid/popup_filter.h"
#include "runtime/window/window_registry.h"

namespace {

// A sort read back as "?" is no sort at all.
QString sortOrNone(const QString &sort)
{
    return sort == QLatin1String("?") ? QString() : sort;
}

} // namespace

void u_base_datagrid::of_create_popup(rt::Window *, long al_row, const QString &as_column)
{
    if (al_row == 0)
        return;
    SetRow(al_row);
    il_rbdrow = al_row;
    is_rbdcolumn = as_column;
    m_gridpopup lm_gridpopup;
    lm_gridpopup.mf_register(this);
    lm_gridpopup.PopMenu(pointerPosition());
}

void u_base_datagrid::of_process_popup(const QString &as_process)
{
    const bool byValue = as_process == QLatin1String("m_filterbyselection");
    const bool excludingValue = as_process == QLatin1String("m_filterexcludingselection");
    if (byValue || excludingValue) {
        const int li_colnbr = Describe(is_rbdcolumn + QStringLiteral(".ID")).toInt();
        if (li_colnbr == 0)
            return;
        // The column's own name: the clicked object may be a second control on the column.
        const QString column = store().declaration().columns.value(li_colnbr - 1).name;
        const rt::Value value = GetItem(il_rbdrow, li_colnbr);
        const QString type = Describe(is_rbdcolumn + QStringLiteral(".ColType"));
        SetFilter(popupFilter(column, type, value, excludingValue));
        Filter();
        rowfocuschanged(GetRow());
    } else if (as_process == QLatin1String("m_removefilter")) {
        SetFilter(QString());
        Filter();
        // the rows the filter gave back come after the others: sorted again, the order follows
        // the sort in force and the header arrow tells the truth
        if (Describe(QStringLiteral("datagrid.table.sort")) != QLatin1String("?"))
            Sort();
        rowfocuschanged(GetRow());
    } else if (as_process == QLatin1String("m_sortascending") || as_process == QLatin1String("m_sortdescending")) {
        is_sort = is_rbdcolumn + (as_process == QLatin1String("m_sortascending") ? QStringLiteral(" A")
                                                                                   : QStringLiteral(" D"));
        SetSort(is_sort);
        Sort();
    } else if (as_process == QLatin1String("m_m_specifysort")) {
        const rt::OpenResult result = rt::WindowRegistry::openResponse(
            QStringLiteral("w_dwsort"), rt::enclosingWindow(this), rt::WindowParm::fromObject(this));
        // closed any other way than by its buttons, the dialog counts as cancelled
        const int code = result.returned.kind() == rt::WindowParm::Kind::Number ? int(result.returned.number()) : 0;
        if (code == 1) {
            SetSort(sortOrNone(is_dwsort));
            Sort();
        } else if (code == 2) {
            SetSort(sortOrNone(is_original_sort));
            Sort();
        }
    }
}
