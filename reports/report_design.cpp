/*
 * Supplies the layout data that ReportWindow reads: a list of named places, with the title, size
 * and resize offsets around it. A window's own places are joined with the shared buttons and
 * bottom row, and place() then finds a control by its object name.
 */
#include "reports/report_design.h"

// The first match wins. A name that is not found comes back with an empty rectangle and tab 0,
// which ReportWindow takes as "leave the geometry alone".
ControlPlace ReportDesign::place(const QString &name) const
{
    for (const ControlPlace &p : places) {
        if (p.name == name)
            return p;
    }
    return {name, QRect(), 0};
}

// With firstTab 70, cb_mas gets 70, cb_menos 80, and the paging buttons 90 to 120.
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

ReportDesign dateRangeDesign(const QString &title, int height, const QString &reportObject,
                             const QString &parameterObject, int previewHeightMargin, QVector<ControlPlace> own)
{
    ReportDesign d;
    d.title = title;
    d.size = QSize(3214, height);
    d.reportObject = reportObject;
    d.parameterObject = parameterObject;
    d.previewHeightMargin = previewHeightMargin;
    d.buscarOffset = 1020;
    d.rowOffset = 420;
    d.textOffset = 400;
    // The window's own places go in first, so on a repeated name they win over the shared ones
    // added below.
    d.places = std::move(own);
    d.places += {
        {QStringLiteral("cb_3"), QRect(2670, 24, 402, 112), 50},
        {QStringLiteral("cb_2"), QRect(2240, 28, 402, 112), 40},
        {QStringLiteral("cb_1"), QRect(2656, 1816, 402, 112), 60},
        {QStringLiteral("ole_skin"), QRect(2711, 20, 146, 128), 0},
    };
    d.places += bottomRowPlaces(1820, 1836, 70);
    return d;
}

// The second box ends at 144 + 96 = 240, and the preview starts below it at 264.
QVector<ControlPlace> stackedRangePlaces()
{
    return {
        {QStringLiteral("em_desde"), QRect(242, 28, 416, 96), 10},
        {QStringLiteral("st_1"), QRect(32, 44, 197, 64), 0},
        {QStringLiteral("st_3"), QRect(32, 160, 197, 64), 0},
        {QStringLiteral("em_hasta"), QRect(242, 144, 416, 96), 20},
        {QStringLiteral("dw_1"), QRect(23, 264, 3045, 1520), 0},
    };
}
