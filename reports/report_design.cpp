#include "reports/report_design.h"

ControlPlace ReportDesign::place(const QString &name) const
{
    for (const ControlPlace &p : places) {
        if (p.name == name)
            return p;
    }
    return {name, QRect(), 0};
}

QVector<ControlPlace> bottomRowPlaces(int buttonY, int textY, int firstTab)
{
    return {
        {QStringLiteral("cb_primero"), QRect(581, buttonY, 137, 100), firstTab + 20},
        {QStringLiteral("cb_anterior"), QRect(731, buttonY, 137, 100), firstTab + 30},
        {QStringLiteral("cb_siguiente"), QRect(882, buttonY, 128, 100), firstTab + 40},
        {QStringLiteral("cb_ultimo"), QRect(1033, buttonY, 137, 100), firstTab + 50},
        {QStringLiteral("st_navegar"), QRect(1193, textY, 229, 64), 0},
        {QStringLiteral("st_2"), QRect(334, textY, 169, 64), 0},
        {QStringLiteral("cb_mas"), QRect(23, buttonY, 128, 100), firstTab},
        {QStringLiteral("cb_menos"), QRect(174, buttonY, 128, 100), firstTab + 10},
    };
}
