#pragma once

#include "runtime/window/window.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace rt {
class DataGrid;
}

namespace intl::test {

// Drives an open window as a user would: types into its controls, presses keys, clicks buttons,
// all by the controls' names and through real key and mouse events, so the window's own event
// handling runs. A control that is missing or hidden fails the test.
class WindowDriver
{
public:
    explicit WindowDriver(rt::Window *window);

    rt::Window *window() const { return m_window; }

    // The control with this object name, or null (and a test failure) when there is none.
    QWidget *control(const QString &objectName) const;
    template <typename T>
    T *control(const QString &objectName) const
    {
        return qobject_cast<T *>(control(objectName));
    }

    // Puts the focus in the control, selects what it holds and types `text` over it.
    void type(const QString &objectName, const QString &text);
    // Presses and releases a key given by its virtual-key code, where the focus is.
    void press(int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The same, after putting the focus in the control.
    void pressIn(const QString &objectName, int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks the control with the left button in its middle.
    void click(const QString &objectName);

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
    rt::DataGrid *grid(const QString &objectName) const;

    // Lets posted events, timers due now and deferred deletions run.
    static void settle();
    // Lets events run until `condition` holds or `timeoutMs` passes; answers the condition.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

private:
    QWidget *usableControl(const QString &objectName) const;
    QWidget *focusTarget() const;
    QWidget *gridFocusTarget(rt::DataGrid *grid) const;

    QPointer<rt::Window> m_window;
};

} // namespace intl::test
