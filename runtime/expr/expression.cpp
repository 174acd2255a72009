/*
 * Turns expression text into a shareable tree by running the lexer and then the parser, and writes
 * values as literals the lexer can read back.
 */
#include "runtime/expr/expression.h"

#include "runtime/expr/lexer.h"
#include "runtime/expr/parser.h"

namespace rt::expr {

std::shared_ptr<const Expression> parse(const QString &text, QString *error, const RowContext *names)
{
    QList<Token> tokens;
    QString message;
    NodePtr root;
    if (tokenize(text, tokens, message))
        root = Parser(tokens, names).parse(message);
    // Lexer and parser failures both arrive here, since a failed tokenize leaves root null.
    if (!root) {
        if (error)
            *error = message;
        return nullptr;
    }
    return std::make_shared<const Expression>(text, std::move(root));
}

QString quoted(const QString &value)
{
    QString escaped = value;
    // Tildes go first, or the tilde added before a quote would itself be doubled.
    escaped.replace(QLatin1Char('~'), QStringLiteral("~~"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("~'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace rt::expr
