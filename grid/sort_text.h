#pragma once

#include <QString>
#include <QVector>

// The texts the base grid and the sort dialog build and read: sort specifications ("col A, col2 D"),
// column captions and the header arrows' expression. Plain functions, so each rule has one place
// and runs without a widget.

// `text` with every occurrence of `find` replaced by `replacement`, searching on after each
// inserted text so a replacement holding `find` is not replaced again. An empty or null `find`
// leaves the text unchanged.
QString replaceAll(const QString &text, const QString &find, const QString &replacement);

// The caption the sort dialog shows for a header text: underscores and colons become blanks,
// blanks at both ends go, every word gets a capital first letter and the rest in lower case.
QString captionFromHeader(const QString &headerText);

// One key of a sort specification as the sort dialog lists it: the bare column name (without a
// LookUpDisplay wrapping) and the direction letter as written.
struct SortItem
{
    QString column;
    QString direction;
};

// The keys of a sort specification in priority order; none for "?" (no sort) or a blank text.
// Items are split at every comma, each taken to be followed by one blank, and each item ends in
// a blank and its direction letter: a text of another shape is cut where those rules say.
QVector<SortItem> sortItems(const QString &sortText);

// The sort key of a column: "LookUpDisplay(col)" when the grid shows the column through a
// drop-down list or a code table (it then sorts by the text shown), else the column name.
QString sortKey(const QString &column, bool byDisplayText);

// The expression of a column's header arrow: "5" (up, in the symbol font) while the grid's sort
// names the column ascending, "6" (down) descending, empty otherwise.
QString sortArrowExpression(const QString &column);
