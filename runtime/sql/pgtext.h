#pragma once

#include "runtime/value/value.h"

#include <QByteArray>

#include <optional>

#include <QString>

// PostgreSQL's text format for values, as libpq sends parameters and returns columns.
namespace rt::pgtext {

struct Parameter
{
    unsigned int type = 0;            // type oid; 0 lets the server infer it from the statement
    std::optional<QByteArray> text;   // none for NULL
};

// A host variable's value as a parameter. Whole numbers and doubles are typed so that
// expressions over them resolve; texts, decimals, dates and booleans go untyped and take the
// type the statement gives them (a decimal reaches a numeric column exactly, as text).
Parameter parameter(const Value &value);
// The value type a column of the given type oid is read as.
ValueType valueType(unsigned int oid);
// A text as the server sent it (UTF-8), written into `out`, which has room for `length`
// characters; gives the end of what was written. Each text is read on its own, and a U+FEFF that
// opens it is one of its characters: QString::fromUtf8, like a decoder kept from text to text,
// takes it for a byte-order mark and drops it. A well-formed text is read without a decoder, at
// little cost a cell; bytes that are no character as a stateless decoder reads them.
QChar *readText(const char *text, int length, QChar *out);
QString readText(const char *text, int length);
// A column value in text format; null is read with valueType(oid). Dates and timestamps keep
// years past 9999 and years before Christ ("0044-03-15 BC").
Value decode(unsigned int oid, const char *text, int length);
// What keeps a column value in text format from being read exactly: an infinite date or
// timestamp, a NaN or infinite number, the time 24:00:00, a whole number beyond 32 bits.
// None when decode reads it as it is. A statement that returns such a value is refused.
std::optional<QString> unreadable(unsigned int oid, const char *text, int length);
// Whether a column of this type can hold a value that unreadable() refuses.
bool mayBeUnreadable(unsigned int oid);
// The type oid whose text format holds a date, a time or a timestamp (without zone); 0 for
// other value types.
unsigned int temporalOid(ValueType type);

} // namespace rt::pgtext
