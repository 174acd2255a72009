/*
 * Gives a combo box a drop-down table with a column for each visible column of a list's data
 * store. The columns are picked from the list's declaration, ordered by their position, and their
 * texts are appended to the combo's model behind the column it already shows. The combo's view is
 * then replaced by a table that hides the combo's own columns. The width query recognises that
 * table by its type.
 */
#include "runtime/datagrid/list_columns.h"

#include "runtime/datagrid/list_table.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/layout_units.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

namespace rt {

namespace {

QString captionOf(const DataObject &list, const LayoutObject &column)
{
    // The caption is the text of the object named after the column plus "_t"; without such an
    // object the column's name serves.
    const int caption = list.objectIndex(column.name + QStringLiteral("_t"));
    return caption >= 0 ? list.objects[caption].prop(QStringLiteral("text")) : column.name;
}

// A list whose header band has no height was drawn without headings over its columns.
bool hasHeadings(const DataObject &list)
{
    return std::any_of(list.bands.cbegin(), list.bands.cend(), [](const BandDef &band) {
        return band.name == QLatin1String("header") && band.height > 0;
    });
}

} // namespace

QVector<ListColumn> visibleListColumns(const DataObject &list)
{
    QVector<std::pair<int, ListColumn>> placed;
    for (const LayoutObject &o : list.objects) {
        // Only a literal "1" counts as visible, so a column whose visibility is an expression is
        // left out.
        if (o.kind != ObjectKind::Column || o.band != QLatin1String("detail") || o.prop(QStringLiteral("visible")) != QLatin1String("1"))
            continue;
        placed.append({o.prop(QStringLiteral("x")).toInt(),
                       ListColumn{o.name, captionOf(list, o), unitsToPixelsX(o.prop(QStringLiteral("width")).toInt())}});
    }
    // Columns at the same x keep their order in the declaration.
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<ListColumn> columns;
    for (auto &[x, column] : placed)
        columns.append(std::move(column));
    return columns;
}

void showListColumns(QComboBox &combo, const DataStore &list)
{
    const QVector<ListColumn> columns = visibleListColumns(list.declaration());
    auto *model = qobject_cast<QStandardItemModel *>(combo.model());
    // With fewer than two columns, or a model of another type, the combo is left exactly as it
    // was.
    if (columns.size() < 2 || !model)
        return;
    // the combo's own column stays first (what the cell shows) and is hidden in the open list
    const int shown = combo.modelColumn();
    // If the combo shows column 0 and the list has three columns, the model grows to four, and the
    // list's columns take indexes 1 to 3.
    model->setColumnCount(shown + 1 + int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        model->setHorizontalHeaderItem(shown + 1 + c, new QStandardItem(columns[c].caption));
        // Store rows count from 1 and model rows from 0. Texts are matched by position alone, so
        // the combo's items must be in the store's row order; the shorter of the two ends the
        // loop.
        for (long r = 1; r <= list.RowCount() && r <= model->rowCount(); ++r)
            model->setItem(int(r - 1), shown + 1 + c, new QStandardItem(list.cellText(r, columns[c].object)));
    }
    auto *table = new ListTable;   // the combo takes it; a child would take the cell's focus
    table->measureRowsBy(combo.itemDelegate());   // before the plain list goes, with its children
    combo.setView(table);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    if (!hasHeadings(list.declaration()))
        table->horizontalHeader()->hide();
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->hideChoiceColumns(shown);
    for (int c = 0; c < columns.size(); ++c)
        table->placeColumn(shown + 1 + c, columns[c].width);
    table->horizontalHeader()->setStretchLastSection(true);
    table->fitToContents();
}

int listContentWidth(const QComboBox &combo)
{
    // A combo that kept its plain view has no such table, and the result is 0.
    const auto *table = qobject_cast<const ListTable *>(combo.view());
    return table ? table->contentWidth() : 0;
}

} // namespace rt
