#pragma once

#include <optional>

#include <QString>
#include <QVector>

namespace rt {

// One statement of a Modify text.
struct ModifyStatement
{
    enum class Kind { Assign, Create, Destroy };
    Kind kind = Kind::Assign;
    QString path;                                   // Assign: "col.background.color"
    QString value;                                  // Assign: the value, quotes and ~ escapes resolved
    QString objectType;                             // Create: "compute", "text", "line", ...
    QVector<std::pair<QString, QString>> attributes; // Create: in the order written, names lower-cased
    QString name;                                   // Destroy: the object's name
};

struct ModifyParse
{
    QVector<ModifyStatement> statements;
    std::optional<QString> error;                   // the error text Modify answers
};

// Parses a Modify text: assignments "path = value" (a value quoted with ' or " and the legacy
// escapes ~t ~n ~r ~" ~' ~~, or a bare word), "create type(name=value ...)" and
// "destroy [column] name", several of them separated by blanks.
ModifyParse parseModify(const QString &text);

// Splits a property value in the legacy "default~texpression" form (the ~t already turned into
// a tab). A value without a tab is a plain value.
struct PropertyValue
{
    QString defaultValue;
    QString expression;   // empty: plain value
};
PropertyValue splitPropertyValue(const QString &value);

} // namespace rt
