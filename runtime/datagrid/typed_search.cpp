#include "runtime/datagrid/typed_search.h"

#include <QApplication>

namespace rt {

namespace {

int firstRowFrom(int from, int rows, const QString &text, const TypedSearch::StartsWith &rowStartsWith)
{
    for (int step = 0; step < rows; ++step) {
        const int row = (from + step) % rows;
        if (rowStartsWith(row, text))
            return row;
    }
    return -1;
}

} // namespace

int TypedSearch::find(const QString &typed, int current, int rows, const StartsWith &rowStartsWith)
{
    if (rows <= 0 || typed.isEmpty())
        return -1;
    const bool goesOn = m_typedAt.isValid() && m_typedAt.elapsed() <= QApplication::keyboardInputInterval();
    m_typedAt.start();
    m_typed = goesOn ? m_typed + typed : typed;
    // a text typed on is sought from the highlighted row, which may still begin with it; a new
    // one from the row after it
    const int next = current < 0 ? 0 : (current + 1) % rows;
    if (const int row = firstRowFrom(goesOn && current >= 0 ? current : next, rows, m_typed, rowStartsWith); row >= 0)
        return row;
    const bool oneLetterAgain = m_typed.size() > 1 && m_typed.count(m_typed.front()) == m_typed.size();
    return oneLetterAgain ? firstRowFrom(next, rows, m_typed.left(1), rowStartsWith) : -1;
}

} // namespace rt
