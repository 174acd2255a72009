#pragma once

#include "runtime/value/value.h"

#include <QString>

#include <memory>

namespace rt {

// The rows of one statement, read forward once. Values come typed as the column was read: text,
// exact decimals for numeric columns, whole numbers, dates, times, booleans; a null keeps the
// column's type. The rows stay readable while other statements run on the same transaction.
class QueryResult
{
public:
    // What a driver gives the result: one implementation per database interface.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual bool next() = 0;
        virtual int columnCount() const = 0;
        virtual QString columnName(int column) const = 0;
        virtual Value value(int column) const = 0;
        virtual bool returnsRows() const = 0;
        virtual int rowsAffected() const = 0;
        // How many rows the result holds, when known before they are read; -1 otherwise.
        virtual int knownRowCount() const { return -1; }
        // See QueryResult::cellText; false where the interface gives values only.
        virtual bool cellText(int, ValueType *, const char **, int *) const { return false; }
    };

    explicit QueryResult(std::unique_ptr<Source> source);

    // Moves to the next row (the first one on the first call); false after the last.
    bool next();
    int columnCount() const;
    QString columnName(int column) const;
    // The value of a column (from 0) of the current row.
    Value value(int column) const;
    // True for a query, false for a statement that only changes data or definitions.
    bool returnsRows() const;
    // Rows inserted, updated or deleted by a data change.
    int rowsAffected() const;
    // How many rows a query gives, when known before they are read (to make room); -1 otherwise.
    int knownRowCount() const;
    // The cell of a column (from 0) of the current row as the UTF-8 text the server sent, for a
    // reader that parses the plain forms itself: what value() decodes into `type`. A null cell
    // gives a null text. False where the interface gives values only.
    bool cellText(int column, ValueType *type, const char **text, int *length) const
    {
        return m_source->cellText(column, type, text, length);
    }

private:
    std::unique_ptr<Source> m_source;
};

} // namespace rt
