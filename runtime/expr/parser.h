#pragma once

#include "runtime/expr/lexer.h"
#include "runtime/expr/node.h"

#include <QList>
#include <QString>

#include <vector>

namespace rt::expr {

class RowContext;

// Builds the tree of one expression from its tokens. Names are resolved against `names` when it
// is given (an unknown name is then an error); otherwise they are looked up when evaluated.
// Parts made only of constants are computed here, once.
class Parser
{
public:
    Parser(const QList<Token> &tokens, const RowContext *names) : m_tokens(tokens), m_names(names) {}

    // The tree, or null with a Spanish message in `error`.
    NodePtr parse(QString &error);

private:
    struct Failure
    {
        QString message;
    };

    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseNot();
    NodePtr parseComparison();
    NodePtr parseAdditive();
    NodePtr parseMultiplicative();
    NodePtr parseUnary();
    NodePtr parsePrimary();
    NodePtr parseNumber();
    NodePtr parseName();
    NodePtr parseCall(const Token &name);
    NodePtr parseAggregateOrPair(const Token &name);
    NodePtr parseInList(NodePtr subject, bool negated);
    std::vector<NodePtr> parseArguments();
    NodePtr columnByName(const Token &name);
    NodePtr columnByNumber(const Token &number);

    const Token &peek(int ahead = 0) const;
    Token take();
    void expect(TokenKind kind, const QString &what);
    [[noreturn]] void fail(const QString &what, const Token &at) const;

    const QList<Token> &m_tokens;
    const RowContext *m_names;
    int m_position = 0;
    int m_listDepth = 0;   // inside a function's arguments or an `in` list
};

} // namespace rt::expr
