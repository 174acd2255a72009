/*
 * Builds the sort dialog's two row layouts from one base. sortList lays down the bands and the
 * caption and name columns, and each public function adds its own sort_type before build(), so
 * both lists hold the same three columns in the same order.
 */
#include "grid/d_sortlists.h"

namespace {

constexpr int kFontPoints = 8;

rt::DataObjectBuilder sortList(const QString &name)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Tabular);
    b.band(QStringLiteral("header"), 0).band(QStringLiteral("detail"), 68);
    b.band(QStringLiteral("summary"), 0).band(QStringLiteral("footer"), 0);
    // declared, never applied: the lists keep the order in which rows are placed
    b.sort(QStringLiteral("column_desc A"));
    b.column(QStringLiteral("column_desc"), QStringLiteral("char(40)"))
        .edit(40)
        .at(14, 8, 704, 52)
        .font(QStringLiteral("Tahoma"), kFontPoints);
    // No position or font, unlike column_desc: it carries the column's name as data beside the
    // caption.
    b.column(QStringLiteral("column_name"), QStringLiteral("char(40)"));
    return b;
}

} // namespace

rt::DataObject d_sortselect()
{
    rt::DataObjectBuilder b = sortList(QStringLiteral("d_sortselect"));
    b.column(QStringLiteral("sort_type"), QStringLiteral("char(3)"))
        .initial(QStringLiteral("A"))
        .checkBox(QStringLiteral("A"), QStringLiteral("D"))
        .at(741, 8, 64, 52)
        .font(QStringLiteral("Tahoma"), kFontPoints);
    return b.build();
}

rt::DataObject d_sortsource()
{
    rt::DataObjectBuilder b = sortList(QStringLiteral("d_sortsource"));
    // Same type and initial "A" as in d_sortselect, but without a check box or a position.
    b.column(QStringLiteral("sort_type"), QStringLiteral("char(3)")).initial(QStringLiteral("A"));
    return b.build();
}
