#include "runtime/datagrid/open_list_keys.h"

#include "runtime/datagrid/list_table.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace rt {

namespace {

bool typesText(const QKeyEvent &key)
{
    return !key.text().isEmpty() && key.text().front().isPrint()
           && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

OpenListKeys::OpenListKeys(QComboBox &combo) : QObject(&combo), m_combo(combo)
{
    combo.view()->installEventFilter(this);
}

bool OpenListKeys::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = m_combo.view();
    if (watched != view)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !view->currentIndex().isValid()) {
        // The view would make its first row current without showing it, for Return to choose
        // and for Down to step past: a row set as current, even none, keeps it from doing so.
        view->setCurrentIndex(QModelIndex());
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !showsHighlightedRow()) {
            m_combo.hidePopup();
            return true;
        }
        // on no entry the views start at the first row whatever the key; End goes to the last
        if (key->key() == Qt::Key_End && !view->currentIndex().isValid()) {
            const int rows = view->model()->rowCount(view->rootIndex());
            if (rows > 0)
                view->setCurrentIndex(view->model()->index(rows - 1, m_combo.modelColumn(), view->rootIndex()));
            return true;
        }
        // a list of several columns finds typed letters itself, by the same rule
        if (!qobject_cast<ListTable *>(view) && typesText(*key)) {
            findTyped(key->text());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool OpenListKeys::showsHighlightedRow() const
{
    const QAbstractItemView *view = m_combo.view();
    const QModelIndex current = view->currentIndex();
    return current.isValid() && view->selectionModel() && view->selectionModel()->isSelected(current);
}

void OpenListKeys::findTyped(const QString &typed)
{
    QAbstractItemView *view = m_combo.view();
    const QAbstractItemModel *items = view->model();
    const QModelIndex root = view->rootIndex();
    const int column = m_combo.modelColumn();
    const QModelIndex current = view->currentIndex();
    const int row = m_search.find(typed, current.isValid() ? current.row() : -1, items->rowCount(root),
                                  [&](int row, const QString &text) {
                                      return items->index(row, column, root).data().toString().startsWith(text, Qt::CaseInsensitive);
                                  });
    if (row >= 0)
        view->setCurrentIndex(items->index(row, column, root));
}

} // namespace rt
