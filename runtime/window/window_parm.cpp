/*
 * Builds window parameters through one factory per kind and reads them back through getters that
 * check the kind first. A factory fills only the field of its kind, so reading as another kind
 * gives 0, an empty string, null or an invalid QVariant.
 */
#include "runtime/window/window_parm.h"

namespace rt {

WindowParm WindowParm::fromNumber(double number)
{
    WindowParm p;
    p.m_kind = Kind::Number;
    p.m_number = number;
    return p;
}

WindowParm WindowParm::fromText(const QString &text)
{
    WindowParm p;
    p.m_kind = Kind::Text;
    p.m_text = text;
    return p;
}

WindowParm WindowParm::fromObject(QObject *object)
{
    WindowParm p;
    p.m_kind = Kind::Object;
    // Held by a guarded pointer and not owned: the kind stays Object after the object is
    // destroyed, but object() then gives null.
    p.m_object = object;
    return p;
}

WindowParm WindowParm::fromValue(const QVariant &value)
{
    WindowParm p;
    p.m_kind = Kind::Value;
    p.m_value = value;
    return p;
}

double WindowParm::number() const
{
    return m_kind == Kind::Number ? m_number : 0.0;
}

QString WindowParm::text() const
{
    return m_kind == Kind::Text ? m_text : QString();
}

QObject *WindowParm::object() const
{
    return m_kind == Kind::Object ? m_object.data() : nullptr;
}

QVariant WindowParm::value() const
{
    return m_kind == Kind::Value ? m_value : QVariant();
}

bool WindowParm::operator==(const WindowParm &other) const
{
    // Number 0 thus differs from no parameter.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::None:
        return true;
    case Kind::Number:
        return m_number == other.m_number;
    case Kind::Text:
        return m_text == other.m_text;
    case Kind::Object:
        // Two parameters whose objects are both gone compare equal, as null.
        return m_object == other.m_object;
    case Kind::Value:
        return m_value == other.m_value;
    }
    return false;
}

} // namespace rt
