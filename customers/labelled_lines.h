#pragma once

#include <QString>

#include "runtime/datastore/dataobject.h"

// The customer and contact forms: one labelled field a line, the labels in a column of their
// own, every field starting where that column ends. The caller gives the column the width of its
// widest label, so no label is cut and the fields stay aligned.
class LabelledLines
{
public:
    explicit LabelledLines(int labelWidth);

    // The next line: `caption` beside `column`, the field `width` units wide. A typed field takes
    // the next tab stop; one the user never types into keeps none.
    void add(rt::ColumnBuilder column, const QString &caption, int width, bool typed = true);
    // The two lines of a domestic place: "Departamento:", then "Ciudad:" choosing among that
    // department's cities.
    void addDepartmentAndCity(rt::DataObjectBuilder &b);

private:
    int m_fieldX;
    int m_labelWidth;
    int m_y;
    int m_tab = 10;
};
