#pragma once

#include <QApplication>
#include <QList>
#include <QStringList>

class QComboBox;

namespace intl::test {

// What a clerk sees of a drop-down's open list, read from the widgets as they are drawn: the
// headings over the rows (none for a plain list), the rows that show in its viewport, top to
// bottom, with their shown cells tab-separated, and the shown columns' widths. Null for a list
// that is not open.
struct OpenList
{
    bool open = false;
    QStringList headings;
    QStringList rows;
    QList<int> columnWidths;
    bool columnsFit = false;    // every shown column lies wholly inside the viewport
    QStringList cutCells;       // texts of shown rows or headings wider than their column
    bool scrolls = false;       // rows beyond those shown are reached by scrolling
    QString highlighted;        // the row shown as chosen, as it appears in `rows`
    int highlightedRow = -1;    // its row in the list, counted from 0
    int rowHeight = 0;          // of the first row
    int height = 0;             // of the whole open list, frame and headings included
};

OpenList openListOf(const QComboBox &combo);

// What a clerk must meet in an open list longer than the screen: as many rows as the screen
// holds, the others reached by scrolling, `chosen` among the rows shown and shown as chosen,
// and every column whole under `headings` (none for a plain list or one drawn without them).
// Answers what the list shows.
OpenList expectOpenListFillsTheScreen(const QComboBox &combo, const QStringList &headings, const QString &chosen);

// Letters typed into an open list close together make one search, however slow the machine:
// the typing interval is long while this lives.
class TypingAtLeisure
{
public:
    TypingAtLeisure() : m_interval(QApplication::keyboardInputInterval()) { QApplication::setKeyboardInputInterval(60000); }
    ~TypingAtLeisure() { QApplication::setKeyboardInputInterval(m_interval); }
    TypingAtLeisure(const TypingAtLeisure &) = delete;
    TypingAtLeisure &operator=(const TypingAtLeisure &) = delete;

private:
    int m_interval;
};

} // namespace intl::test
