#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace rt {

// The one parameter a window is opened with, and the value a response window hands back.
// It replaces the legacy global message object: each open carries its own, so a window can
// tell "no parameter" from 0 and never sees what an earlier open left behind.
class WindowParm
{
public:
    enum class Kind { None, Number, Text, Object, Value };

    WindowParm() = default;   // none
    static WindowParm fromNumber(double number);
    static WindowParm fromText(const QString &text);
    static WindowParm fromObject(QObject *object);
    // A structure passed by value (any type registered with QMetaType).
    static WindowParm fromValue(const QVariant &value);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }

    // Each answers its type's empty value when the parameter is of another kind.
    double number() const;
    QString text() const;
    QObject *object() const;   // null as well once the object is gone
    QVariant value() const;

    bool operator==(const WindowParm &other) const;
    bool operator!=(const WindowParm &other) const { return !(*this == other); }

private:
    Kind m_kind = Kind::None;
    double m_number = 0;
    QString m_text;
    QPointer<QObject> m_object;
    QVariant m_value;
};

} // namespace rt
