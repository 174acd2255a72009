#include "customers/labelled_lines.h"

#include "customers/domestic_lists.h"

namespace {

constexpr int kLabelX = 40;
constexpr int kLabelGap = 10;
constexpr int kTop = 24;
constexpr int kFieldHeight = 76;
// Two pixels between lines keep the longest form, the customer's nineteen lines, whole inside its
// window with room to spare for a scroll bar.
constexpr int kStep = 84;

} // namespace

LabelledLines::LabelledLines(int labelWidth)
    : m_fieldX(kLabelX + labelWidth + kLabelGap), m_labelWidth(labelWidth), m_y(kTop)
{}

void LabelledLines::add(rt::ColumnBuilder column, const QString &caption, int width, bool typed)
{
    if (typed) {
        column.tab(m_tab);
        m_tab += 10;
    }
    column.label(caption, kLabelX, m_y + 4, m_labelWidth, kFieldHeight - 8).at(m_fieldX, m_y, width, kFieldHeight);
    m_y += kStep;
}

void LabelledLines::addDepartmentAndCity(rt::DataObjectBuilder &b)
{
    add(b.column(QStringLiteral("departamento"), QStringLiteral("decimal(0)"))
            .dddw(kDddwDepartamentosLista, QStringLiteral("departamento"), QStringLiteral("descripcion")),
        QStringLiteral("Departamento:"), 1000);
    add(b.column(QStringLiteral("ciudad"), QStringLiteral("decimal(0)"))
            .dddw(kDddwCiudadesDepartamento, QStringLiteral("ciudad"), QStringLiteral("descripcion")),
        QStringLiteral("Ciudad:"), 1000);
}
