#pragma once

#include <QDate>
#include <QLineEdit>

#include <optional>

#include "runtime/format/format.h"

class QCalendarWidget;
class QToolButton;

namespace rt {

// A date edit with a drop-down calendar. It holds a date value: the text is always written and
// read through the "dd/mm/yyyy" edit mask, so neither the machine's locale nor its short-date
// setting changes what the user sees or what the program reads. Only digits go in, between the
// mask's slashes. F4, Alt+Down or the button at its right end opens the calendar; Enter or a
// click there picks the date; Esc closes it leaving the date as it was.
class DateBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);

    // Shows the date through the mask; an invalid date empties the box.
    void setDate(const QDate &date);
    // The date the text stands for, or nullopt when it is empty, incomplete or impossible.
    std::optional<QDate> date() const;
    // The date as a typed value: a null date when the text is not a date.
    Value value() const;
    // Whether the box holds digits that make no date: an impossible or an unfinished one.
    bool holdsNoDate() const;

    // Opens the calendar at the date shown (today when the box holds none).
    void showCalendar();
    // The calendar while it is open, else null.
    QCalendarWidget *calendar() const;

    static const QString &maskPattern();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pick(const QDate &date);
    void closeCalendar();

    static constexpr int kDropWidth = 16;

    Mask m_mask;
    QToolButton *m_drop = nullptr;
    QWidget *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace rt
