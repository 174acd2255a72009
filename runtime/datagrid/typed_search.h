#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace rt {

// Letters typed into an open list, of one column or several: those typed close together are one
// text, and the row that begins with the whole text is found first, so that a code typed as one
// repeated digit ("11") finds the row of that code. Only when no row begins with it does a letter
// typed again step to the next row starting with that letter.
class TypedSearch
{
public:
    using StartsWith = std::function<bool(int row, const QString &text)>;

    // The row of `rows` that `typed` finds, the highlighted one being `current` (-1 for none, when
    // the search starts at the first row), or -1 when no row does.
    int find(const QString &typed, int current, int rows, const StartsWith &rowStartsWith);

private:
    QString m_typed;
    QElapsedTimer m_typedAt;
};

} // namespace rt
