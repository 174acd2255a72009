#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

// Where a report window puts one of its controls: layout units, and its place in the Tab chain
// (0: not a tab stop).
struct ControlPlace
{
    QString name;
    QRect units;
    int tab = 0;
};

// What makes one report window's frame differ from another's: title, size, data objects, the
// constants of the resize rule and where each control stands.
struct ReportDesign
{
    QString title;
    QSize size;                 // outer size, layout units
    QString reportObject;       // shown by the preview grid dw_1
    QString parameterObject;    // shown by the parameter grid dw_2; empty: the window has none
    int previewHeightMargin = 0;
    int buscarOffset = 0;
    int rowOffset = 0;
    int textOffset = 0;
    QVector<ControlPlace> places;

    // The place of a control by name; an empty rectangle when the design has none.
    ControlPlace place(const QString &name) const;
};

// The places every report window gives the frame's bottom row: zoom, paging and their labels.
// Only their Y and their tab numbers (zoom first, then paging, in steps of 10) differ.
QVector<ControlPlace> bottomRowPlaces(int buttonY, int textY, int firstTab);

// The design of the windows that show a date range over a preview as wide as the window: Buscar
// and Imprimir at the top right, Cerrar at the bottom right, the paging row along the bottom.
// `own` places the range, the preview and the parameter grid, where the windows differ.
ReportDesign dateRangeDesign(const QString &title, int height, const QString &reportObject,
                             const QString &parameterObject, int previewHeightMargin, QVector<ControlPlace> own);

// The range boxes one over the other at the left, over a preview from below them to Cerrar.
QVector<ControlPlace> stackedRangePlaces();
