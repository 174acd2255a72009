#pragma once

#include <QString>

namespace rt {

// The object a grid event names, the legacy `dwo`: a column, a text (a caption `{col}_t`), a
// computed field (a header arrow `{col}_a`), a button (`b_1`)... An empty name stands for the
// grid's own empty space.
struct GridObject
{
    QString name;
    QString type;   // "column", "text", "compute", "button", "line", "bitmap", "groupbox", "datagrid"
    QString band;   // "header", "detail", "summary", "footer", or empty

    bool isColumn() const { return type == QLatin1String("column"); }
};

} // namespace rt
