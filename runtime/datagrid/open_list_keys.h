#pragma once

#include "runtime/datagrid/typed_search.h"

#include <QObject>

class QComboBox;

namespace rt {

// The keys of a drop-down's open list, of one column or several, where the views would choose a
// row the clerk never saw highlighted: a list opened on no entry keeps no row current until a key
// highlights one (the first key the first row, End the last), and Return chooses only the row
// shown highlighted, with none closing the list, the cell as it was. Typed letters find a row of
// a plain list by the same rule as in a list of several columns.
class OpenListKeys : public QObject
{
    Q_OBJECT

public:
    // Watches the open list `combo` shows now, for as long as the combo lives.
    explicit OpenListKeys(QComboBox &combo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showsHighlightedRow() const;
    void findTyped(const QString &typed);

    QComboBox &m_combo;
    TypedSearch m_search;
};

} // namespace rt
