#pragma once

#include "runtime/value/value.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace rt {

class DataStore;

// The one in-place editor of a grid's current item, following the column control's edit style:
// a line edit (limit, case, password, edit mask, code table), a drop-down list of the child
// list's display texts that stores their data values, or a read-only edit for display-only
// columns. Check boxes have no editor widget: the grid toggles them itself.
class CellEditor : public QObject
{
    Q_OBJECT

public:
    explicit CellEditor(QWidget *host);
    ~CellEditor() override;

    // Opens the editor over `rect` for layout object `object` (a column control) of `row`.
    void open(DataStore &store, int object, long row, const QRect &rect);
    void close();
    bool isOpen() const { return m_widget != nullptr; }
    QWidget *widget() const { return m_widget; }
    int object() const { return m_object; }
    long row() const { return m_row; }
    // The edited row got another number (rows inserted or deleted before it).
    void setRow(long row) { m_row = row; }
    void setGeometry(const QRect &rect);

    // The user (or SetText) changed what the editor holds since it was loaded.
    bool isModified() const { return m_modified; }
    // The text it holds was refused with a message already: until it changes, it is refused
    // without another one.
    bool refusalTold() const { return m_refusalTold; }
    void markRefusalTold() { m_refusalTold = true; }
    // A digit typed into the number was refused and the text not corrected since: what the
    // editor shows is not the number the user typed, so it is not to be stored.
    bool digitRefused() const;
    // The value the cell held before the user began typing into it, and whether the cell still
    // holds it (a key-down handler may store the text while it is typed).
    Value heldBeforeTyping() const;
    bool stillHoldsHeldBeforeTyping() const;
    // What the editor shows, as GetText answers it.
    QString text() const;
    // Replaces what the editor holds, as if typed (SetText).
    void setText(const QString &text);
    // The `data` of itemchanged: the text as typed, the data value for lists and code tables.
    QString data() const;
    // The value for the column's type, rounded to the column's decimal places, or nullopt when
    // the text is not one (itemerror).
    std::optional<Value> value() const;
    // Shows the stored value again, unmodified (after a rejected or stored edit).
    void reload();
    // After the pending text was stored: the editor keeps what the user typed (and where the
    // cursor is) when it stands for the stored value, else shows the stored value.
    void showAccepted();
    // Opens the list of a drop-down editor (F4).
    void showPopup();

signals:
    // A choice made in a list: the grid accepts it at once.
    void chosen();

protected:
    // Tab in an open list chooses the highlighted entry as Return does, and goes on to the next
    // cell unless the choice made the form move the focus itself.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Choice
    {
        QString display;
        Value data;
    };

    void openLineEdit(const QString &shown);
    void openList();
    void loadChoices();
    QString shownText() const;
    // How the editor writes a value of its column.
    QString editText(const Value &v) const;
    // The value the text stands for, with every place typed.
    std::optional<Value> typedValue() const;
    Value storedValue() const;
    std::optional<Value> codeTableValue(const QString &typed) const;

    QWidget *m_host = nullptr;
    QPointer<QWidget> m_widget;
    QPointer<DataStore> m_store;
    int m_object = -1;
    long m_row = 0;
    bool m_modified = false;
    bool m_refusalTold = false;
    bool m_loading = false;
    std::optional<Value> m_heldBeforeTyping;   // taken at the first key that changes the text
    QVector<Choice> m_choices;     // lists and code tables
    int m_listWidthPercent = 100;  // of the cell, for the open list
    int m_storedIndex = -1;        // the list entry of the stored value
};

} // namespace rt
