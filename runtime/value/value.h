#pragma once

#include "runtime/value/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <variant>

namespace rt {

// The value types the system's scripts and columns use. A value keeps the type it was read
// with, null included (a null long is not a null string): the key-column rule depends on it.
enum class ValueType {
    Any,        // untyped null (a literal NULL with no declared type)
    String,
    Integer,    // 16-bit signed
    Long,       // 32-bit signed
    ULong,      // 32-bit unsigned
    Decimal,    // exact
    Double,
    Date,
    DateTime,
    Time,
    Boolean,
    Object,     // reference to a window or other QObject
};

class Value
{
public:
    Value() = default;                       // null of type Any
    static Value null(ValueType type);       // typed null

    Value(const QString &s);                 // NOLINT: implicit like the legacy assignments
    Value(const char *s);
    Value(std::int16_t i);
    Value(std::int32_t l);
    Value(std::uint32_t u);
    Value(const Decimal &d);
    Value(double d);
    Value(const QDate &d);
    Value(const QDateTime &dt);
    Value(const QTime &t);
    Value(bool b);
    Value(QObject *o);

    static Value fromLong(std::int64_t l);   // clamps into 32 bits like the legacy conversion
    // A whole number kept whole: a Long where it fits 32 bits, else an exact Decimal (the keys
    // the columns hold take ten digits).
    static Value fromWholeNumber(std::int64_t n);
    static Value fromInteger(int i);         // wraps into 16 bits like the legacy conversion

    ValueType type() const { return m_type; }
    bool isNull() const { return m_null; }
    bool isNumeric() const;                  // Integer, Long, ULong, Decimal, Double
    bool isTemporal() const;                 // Date, DateTime, Time

    // Conversions never throw; a null gives the type's zero/empty value. Text that is not a
    // number converts to 0 (the legacy rule). Text conversions use the fixed regional settings.
    QString toString() const;
    // The text of a String value without copying it (valid while the value lives); empty for
    // null and for the other types.
    QStringView textView() const;
    std::int16_t toInteger() const;
    std::int32_t toLong() const;
    std::uint32_t toULong() const;
    Decimal toDecimal() const;
    double toDouble() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    QTime toTime() const;
    bool toBool() const;
    QObject *toObject() const;

    // The same value converted to another type (null stays null, with the new type).
    Value convertedTo(ValueType type) const;

    // For binding to SQL and reading results: a null keeps its type (QVariant of that metatype).
    QVariant toVariant() const;
    static Value fromVariant(const QVariant &v, ValueType type);
    static Value fromVariant(const QVariant &v); // type taken from the variant's metatype

    // Exact comparison: same null-ness and equal value after numeric promotion; texts are
    // compared case-sensitively. Two nulls are equal here (the script-level "=" with a null
    // operand is null, see ops.h).
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

private:
    using Storage = std::variant<std::monostate, QString, std::int16_t, std::int32_t, std::uint32_t,
                                 Decimal, double, QDate, QDateTime, QTime, bool, QPointer<QObject>>;
    ValueType m_type = ValueType::Any;
    bool m_null = true;
    Storage m_data;
};

// The type named by a column's type text: "char(30)" String, "decimal(2)" Decimal, "long" Long,
// "ulong" ULong, "int" Integer, "number"/"real" Double, "date", "datetime", "time".
ValueType valueTypeFromColumnType(const QString &typeText);

} // namespace rt
