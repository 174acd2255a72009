#pragma once

#include "runtime/expr/node.h"
#include "runtime/expr/operators.h"
#include "runtime/value/value.h"

#include <QString>

#include <memory>

// The expression language of filters, sort keys, Find, computed fields and property
// expressions.
//
// Literals: numbers with '.' as the decimal point (5, 12.75); outside function arguments a number
// may also carry the regional decimal comma (importe = 12,5). Texts in single or double quotes.
// Inside a text its own quote is written doubled ('O''Brien') or after a tilde ('O~'Brien'); a
// tilde is written "~~", and ~n, ~t, ~r stand for a line break, a tab and a carriage return.
// Code that puts a value into an expression as text uses quoted(), which follows the tilde rule.
//
// Names: columns, computed fields and retrieval arguments, without regard to case; #n is column n.
// Operators, loosest first: or; and; not; = <> != < > <= >= like, not like, in (...), not in (...);
// + -; * /; unary minus. Texts compare exactly and case-sensitively. A null operand makes
// arithmetic and comparisons null, and a null condition counts as false. like takes '%' for any
// run of characters and '_' for one.
//
// Functions, without regard to case: if(c, a, b), describe(path), lookupdisplay(column),
// getrow(), currentrow(), rowcount(), today(), now(), the built-ins of runtime/value/builtins.h (pos,
// lower, upper, string with and without a format, len, left, right, mid, trim, long, integer,
// dec, number, date, abs, round, truncate, max, min, isnull, ...), the application's functions
// registered with registerFunction(), and the aggregates sum, count, avg, max, min and
// cumulativesum over "for all", "for page" or "for group n" (all rows when "for" is left out).
namespace rt::expr {

class RowContext;

class Expression
{
public:
    Expression(QString text, NodePtr root) : m_text(std::move(text)), m_root(std::move(root)) {}

    // The value for one row (1-based).
    Value evaluate(const RowContext &context, int row) const { return m_root->evaluate(context, row); }
    // Whether a filter lets the row through: null and false do not.
    bool isTrueFor(const RowContext &context, int row) const { return isTrue(evaluate(context, row)); }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    NodePtr m_root;
};

// Parses `text` once. With `names`, every name is resolved against it now (an unknown column is
// an error, and evaluation then reads columns by number); without, names are looked up in the
// context each time the expression is evaluated. Returns null when the text is malformed, and
// then puts a Spanish message into `error` when given. A blank text is malformed too: callers for
// which a blank filter or sort means "none" test for it first.
std::shared_ptr<const Expression> parse(const QString &text, QString *error = nullptr,
                                        const RowContext *names = nullptr);

// A text literal standing for `value` in an expression: quoted, with its quotes and tildes
// escaped by the tilde rule.
QString quoted(const QString &value);

} // namespace rt::expr
