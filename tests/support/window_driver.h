#pragma once

#include "runtime/window/window.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QWindow;

namespace rt {
class DataGrid;
}

namespace intl::test {

// Drives an open window as a user would: types into its controls, presses keys, clicks buttons,
// all by the controls' names. Keys and clicks go to the top-level window through the window
// system's input path, as the platform delivers them: a window blocked by a modal one takes
// nothing, keys reach the control that has the focus, a click gives the focus to what it lands
// on. Before acting on its window the driver brings it to the front as a window manager would,
// which a modal window elsewhere refuses. A control that is missing or hidden fails the test.
class WindowDriver
{
public:
    explicit WindowDriver(rt::Window *window);

    // Opens the window class `name` as its opener would and waits until it is the active window;
    // its driver, or null after failing the test with the reason.
    static std::unique_ptr<WindowDriver> open(const QString &name, const rt::WindowParm &parm = {},
                                              rt::Window *opener = nullptr);

    rt::Window *window() const { return m_window; }

    // The control with this object name, or null (and a test failure) when there is none.
    QWidget *control(const QString &objectName) const;
    template <typename T>
    T *control(const QString &objectName) const
    {
        return qobject_cast<T *>(control(objectName));
    }

    // Puts the focus in the control (a text box by clicking it), selects what it holds and types
    // `text` over it, key by key.
    void type(const QString &objectName, const QString &text);
    // Types `text` key by key where the focus is, selecting nothing.
    void typeKeys(const QString &text);
    // Presses and releases a key given by its virtual-key code, where the focus is.
    void press(int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The same, after putting the focus in the control.
    void pressIn(const QString &objectName, int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Presses and releases a Qt key where the focus is (keys without a virtual-key code: Home, End,
    // Delete, Backspace...).
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks the control with the left button in its middle.
    void click(const QString &objectName);
    // Clicks a text box so that its cursor lands before the character at `position`.
    void clickAtTextPosition(const QString &objectName, int position);
    // Puts `text` on the clipboard and pastes it with Ctrl+V where the focus is.
    void paste(const QString &text);
    // A control the mouse cannot reach (placed outside the window's visible area, as some forms
    // are) is reached the only way a user can: through the tab order. focusByTab puts the focus
    // in it as Tab does (it fails for a control that is no tab stop); pressByKeyboard then
    // presses it with the space bar.
    void focusByTab(const QString &objectName);
    void pressByKeyboard(const QString &objectName);

    // The text a control shows (edits, labels, buttons).
    QString text(const QString &objectName) const;

    // ---- grids, by the grid's name ----
    // Clicks an object of a grid: a column in a row, or a header text or arrow with row 0.
    void clickCell(const QString &grid, const QString &object, long row, Qt::MouseButton button = Qt::LeftButton);
    void doubleClickCell(const QString &grid, const QString &object, long row);
    // Types into the grid's current item, over what it holds.
    void typeInGrid(const QString &grid, const QString &text);
    // Presses a key where the grid has its focus (the current item's editor when one is open).
    void pressInGrid(const QString &grid, int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the current item's drop-down list and picks the entry showing `shown`.
    void chooseInGrid(const QString &grid, const QString &shown);
    // Clicks a cell whose click opens its drop-down list at once, and closes the list with Escape,
    // as a user does who means to type or to pick by name.
    void clickListCell(const QString &grid, const QString &object, long row);
    // Clicks a drop-down cell and opens its list as the clerk does (a click on the current cell
    // opens it at once, F4 on another): the cell's combo box with its list open, or null after
    // failing the test.
    QComboBox *openListInGrid(const QString &grid, const QString &object, long row);
    // Clicks a drop-down cell and picks the entry showing `shown` from its list.
    void pickInGrid(const QString &grid, const QString &object, long row, const QString &shown);
    // Clicks the current item's editor so that its cursor lands before the character at `position`.
    void clickInGridEditor(const QString &grid, int position);
    rt::DataGrid *grid(const QString &objectName) const;
    // The widget of the grid's open in-place editor, or null.
    QWidget *gridEditor(const QString &grid) const;

    // Lets posted events, timers due now and deferred deletions run.
    static void settle();
    // Lets events run until `condition` holds or `timeoutMs` passes; answers the condition.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

    // ---- the platform's input path, for any widget ----
    // Brings the widget's top-level window to the front as a window manager would; refused (and
    // false) while a modal window blocks it.
    static bool bringToFront(QWidget *widget);
    // Whether a modal window keeps the widget's window from taking input.
    static bool isBlocked(QWidget *widget);
    // Clicks (or double-clicks) at a point of the widget, through its top-level window.
    static void clickAt(QWidget *widget, const QPoint &point, Qt::MouseButton button = Qt::LeftButton,
                        bool doubleClick = false);
    // Sends a key press and release to the window that the platform gives keys to.
    static void sendKey(QWidget *inWindow, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text);
    // Types `text` key by key into the window of `inWindow`.
    static void sendText(QWidget *inWindow, const QString &text);

private:
    QWidget *usableControl(const QString &objectName) const;
    QWidget *focusTarget() const;
    QWidget *gridFocusTarget(rt::DataGrid *grid) const;
    bool focusControl(QWidget *widget) const;

    QPointer<rt::Window> m_window;
};

} // namespace intl::test
