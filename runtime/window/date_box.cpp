/*
 * Edits a date as masked text and keeps no separate date value: setDate() writes through the mask,
 * date() parses the text afresh at each call, and value() and holdsNoDate() build on that answer.
 * The calendar popup is built the first time it is opened and reused afterwards. The drop button
 * and the keys both lead to showCalendar(), and neither opens it while the box is read-only. A
 * choice in the calendar goes through pick(), which puts it back into the text.
 */
#include "runtime/window/date_box.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rt {

const QString &DateBox::maskPattern()
{
    static const QString pattern = QStringLiteral("dd/mm/yyyy");
    return pattern;
}

DateBox::DateBox(QWidget *parent) : QLineEdit(parent), m_mask(maskPattern(), ValueType::Date)
{
    // every digit position of the mask, with its slashes shown in place as the user types
    setInputMask(QStringLiteral("99/99/9999"));
    // a narrow drop button of its own, as wide as the desktop's: the edit's own action buttons
    // take half as much again, and a date box sized for the desktop then scrolls its date
    m_drop = new QToolButton(this);
    m_drop->setObjectName(QStringLiteral("calendario"));
    m_drop->setToolTip(QStringLiteral("Calendario"));
    m_drop->setArrowType(Qt::DownArrow);
    m_drop->setFocusPolicy(Qt::NoFocus);
    m_drop->setCursor(Qt::ArrowCursor);
    // Keeps the text clear of the button, which is a plain child widget lying over the edit.
    setTextMargins(0, 0, kDropWidth, 0);
    connect(m_drop, &QToolButton::clicked, this, [this] {
        if (!isReadOnly())
            showCalendar();
    });
}

void DateBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // The button sits inside the frame: with a width of 100 and a frame of 2 it starts at 82 and
    // ends at 98.
    m_drop->setGeometry(width() - frame - kDropWidth, frame, kDropWidth, height() - 2 * frame);
}

void DateBox::setDate(const QDate &date)
{
    setText(date.isValid() ? m_mask.format(Value(date)) : QString());
}

std::optional<QDate> DateBox::date() const
{
    // Each 9 in the input mask demands a digit, so a half-typed date stops here before it is
    // parsed.
    if (!hasAcceptableInput())
        return std::nullopt;
    const std::optional<Value> parsed = m_mask.parse(text());
    if (!parsed || parsed->isNull())
        return std::nullopt;
    const QDate date = parsed->toDate();
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

Value DateBox::value() const
{
    const std::optional<QDate> d = date();
    return d ? Value(*d) : Value::null(ValueType::Date);
}

bool DateBox::holdsNoDate() const
{
    // An empty box still gives its slashes as text, so the test looks for digits instead of an
    // empty string.
    const QString shown = text();
    const bool typed = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    return typed && !date();
}

QCalendarWidget *DateBox::calendar() const
{
    return m_popup && m_popup->isVisible() ? m_calendar : nullptr;
}

void DateBox::showCalendar()
{
    if (!m_popup) {
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendario"));
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setLocale(QLocale(QLocale::Spanish));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::pick);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::pick);
    }
    // The selection is set again at each opening, because the reused calendar still holds the
    // previous one.
    m_calendar->setSelectedDate(date().value_or(QDate::currentDate()));
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    m_popup->show();
    m_calendar->setFocus();
}

void DateBox::pick(const QDate &date)
{
    closeCalendar();
    setDate(date);
    setFocus();
    // setText() does not emit this signal, so it is emitted by hand once the new date is in place,
    // and listeners read the picked date.
    emit editingFinished();
}

void DateBox::closeCalendar()
{
    if (m_popup)
        m_popup->hide();
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_F4
                       || (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    if (opens && !isReadOnly()) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace rt
