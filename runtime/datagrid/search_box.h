#pragma once

#include "runtime/window/masked_edit.h"

#include <QPointer>

namespace rt {

class DataGrid;

// The search box of the browse windows: a masked text box (see MaskedEdit) with the events the
// legacy browses' search boxes had.
//
//   em_like = new rt::SearchBox(this);
//   em_like->setObjectName(QStringLiteral("em_like"));
//   em_like->setMask(rt::Mask(QString(26, QLatin1Char('x')), rt::ValueType::String));
//   em_like->setSelectionGrid(dw_1);   // Up and Down move dw_1's selection
//   rt::connectEvent(em_like, &rt::SearchBox::modified, this, QStringLiteral("modified"),
//                    [this] { dw_1->Retrieve(rt::Value(em_like->text())); });
//   rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
//                    [this](int key, unsigned flags) { digitando(key, flags); });
//
// Signals (connect them with rt::connectEvent, so that a handler's error becomes systemerror):
// - modified(): the text changed since it was last committed and the user pressed Enter or the
//   box lost the focus. The Enter then goes on to the window as from any text box: its default
//   button fires after the search.
// - keyDown(int key, unsigned keyflags): a key pressed in the box, before the box takes it; the
//   virtual-key code and the legacy flags (1 Shift, 2 Ctrl). Up and Down included, and every
//   repeat of a held key.
// - keyUp(int key, unsigned keyflags): a key released, after the box took it: text() holds what
//   the key typed. A held key is released once, however often it repeated.
// - focusLost(): the box lost the focus (after modified, when that is raised).
// Up and Down never move within the box. With a selection grid they select the row before or
// after the selected one, make it current and show it; at the first or last row nothing moves;
// with no row selected Down selects the first row. The window's own key-down event still sees them.
// clearText() empties the box as the program does: modified is not raised for it.
class SearchBox : public MaskedEdit
{
    Q_OBJECT

public:
    explicit SearchBox(QWidget *parent = nullptr);
    // The browses' usual box: `length` characters of any kind, in the browses' font.
    static SearchBox *anyText(QWidget *parent, const QString &name, int length);

    void setSelectionGrid(DataGrid *grid);
    DataGrid *selectionGrid() const;
    void clearText();

    // Selects the row `step` rows after (before, when negative) the selected one of a grid.
    static void moveSelection(DataGrid *grid, int step);

signals:
    void modified();
    void keyDown(int key, unsigned keyflags);
    void keyUp(int key, unsigned keyflags);
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commit();

    QPointer<DataGrid> m_grid;
    bool m_changed = false;
};

} // namespace rt
