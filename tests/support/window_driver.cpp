#include "support/window_driver.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace intl::test {

namespace {

// What the user selects before typing over a control's content. Done through the control's own
// slot rather than Ctrl+A, whose Ctrl key would reach the window's key event.
void selectAll(QWidget *widget)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
        return;
    }
    if (widget->metaObject()->indexOfMethod("selectAll()") >= 0)
        QMetaObject::invokeMethod(widget, "selectAll");
}

} // namespace

WindowDriver::WindowDriver(rt::Window *window) : m_window(window)
{
    if (!window)
        ADD_FAILURE() << "WindowDriver given no window";
}

QWidget *WindowDriver::control(const QString &objectName) const
{
    if (!m_window) {
        ADD_FAILURE() << "The window is gone; no control " << objectName.toStdString();
        return nullptr;
    }
    auto *found = m_window->findChild<QWidget *>(objectName);
    if (!found)
        ADD_FAILURE() << "Window " << m_window->className().toStdString() << " has no control "
                      << objectName.toStdString();
    return found;
}

QWidget *WindowDriver::usableControl(const QString &objectName) const
{
    QWidget *widget = control(objectName);
    if (widget && !widget->isVisible()) {
        ADD_FAILURE() << "Control " << objectName.toStdString() << " is not visible";
        return nullptr;
    }
    return widget;
}

QWidget *WindowDriver::focusTarget() const
{
    if (!m_window)
        return nullptr;
    // the window's own focus child: offscreen, the application may have no active window
    QWidget *focus = m_window->focusWidget();
    return focus ? focus : m_window.data();
}

void WindowDriver::type(const QString &objectName, const QString &text)
{
    QWidget *widget = usableControl(objectName);
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    selectAll(widget);
    QTest::keyClicks(widget, text);
}

void WindowDriver::press(int virtualKey, Qt::KeyboardModifiers modifiers)
{
    const std::optional<rt::KeyStroke> stroke = rt::keyStrokeForVirtualKey(virtualKey);
    if (!stroke) {
        ADD_FAILURE() << "No key produces the virtual-key code " << virtualKey;
        return;
    }
    if (QWidget *target = focusTarget())
        QTest::keyClick(target, stroke->key, stroke->modifiers | modifiers);
}

void WindowDriver::pressIn(const QString &objectName, int virtualKey, Qt::KeyboardModifiers modifiers)
{
    QWidget *widget = usableControl(objectName);
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    press(virtualKey, modifiers);
}

void WindowDriver::click(const QString &objectName)
{
    if (QWidget *widget = usableControl(objectName))
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

QString WindowDriver::text(const QString &objectName) const
{
    QWidget *widget = control(objectName);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return rich->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return spin->text();
    if (widget)
        ADD_FAILURE() << "Control " << objectName.toStdString() << " shows no text";
    return QString();
}

rt::DataGrid *WindowDriver::grid(const QString &objectName) const
{
    auto *found = qobject_cast<rt::DataGrid *>(usableControl(objectName));
    if (!found && m_window)
        ADD_FAILURE() << objectName.toStdString() << " is not a grid";
    return found;
}

QWidget *WindowDriver::gridFocusTarget(rt::DataGrid *grid) const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && grid->isAncestorOf(focus) ? focus : grid;
}

void WindowDriver::clickCell(const QString &gridName, const QString &object, long row, Qt::MouseButton button)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    if (row > 0)   // as the user drags the scroll bar: the current row stays
        g->verticalScrollBar()->setValue(g->geometry().scrollToShow(row));
    const QRect rect = g->objectRect(object, row);
    if (rect.isEmpty()) {
        ADD_FAILURE() << "Grid " << gridName.toStdString() << " shows no " << object.toStdString() << " in row " << row;
        return;
    }
    QTest::mouseClick(g->viewport(), button, Qt::NoModifier, rect.center());
}

void WindowDriver::doubleClickCell(const QString &gridName, const QString &object, long row)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    clickCell(gridName, object, row);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->objectRect(object, row).center());
}

void WindowDriver::typeInGrid(const QString &gridName, const QString &text)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    QWidget *target = gridFocusTarget(g);
    selectAll(target);
    QTest::keyClicks(target, text);
}

void WindowDriver::pressInGrid(const QString &gridName, int virtualKey, Qt::KeyboardModifiers modifiers)
{
    rt::DataGrid *g = grid(gridName);
    const std::optional<rt::KeyStroke> stroke = rt::keyStrokeForVirtualKey(virtualKey);
    if (!g || !stroke) {
        ADD_FAILURE() << "Cannot press virtual key " << virtualKey << " in " << gridName.toStdString();
        return;
    }
    QTest::keyClick(gridFocusTarget(g), stroke->key, stroke->modifiers | modifiers);
}

void WindowDriver::chooseInGrid(const QString &gridName, const QString &shown)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    auto *combo = qobject_cast<QComboBox *>(gridFocusTarget(g));
    if (!combo) {
        ADD_FAILURE() << "The current item of " << gridName.toStdString() << " is not a drop-down list";
        return;
    }
    const int index = combo->findText(shown);
    if (index < 0) {
        ADD_FAILURE() << "The list of " << gridName.toStdString() << " has no " << shown.toStdString();
        return;
    }
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *view = combo->view();
    if (!waitFor([view] { return view->isVisible(); }, 2000)) {
        ADD_FAILURE() << "The list of " << gridName.toStdString() << " did not open";
        return;
    }
    const QModelIndex item = view->model()->index(index, combo->modelColumn(), view->rootIndex());
    view->setCurrentIndex(item);
    QTest::keyClick(view, Qt::Key_Return);
}

void WindowDriver::settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WindowDriver::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace intl::test
