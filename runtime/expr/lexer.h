#pragma once

#include <QList>
#include <QString>

namespace rt::expr {

enum class TokenKind {
    Number,      // digits with an optional '.' fraction
    Text,        // a quoted string, escapes already resolved
    Identifier,  // names, keywords and function names alike
    ColumnNumber,// #n
    LeftParen,
    RightParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual,    // <> or !=
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    End,
};

struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;      // the number's digits, the string's content or the identifier
    int start = 0;     // offsets into the expression text, end exclusive
    int end = 0;

    // Keywords and function names are compared without regard to case.
    bool isWord(QLatin1StringView word) const
    {
        return kind == TokenKind::Identifier && text.compare(word, Qt::CaseInsensitive) == 0;
    }
};

// Splits an expression into tokens. On a character that starts no token, or a string without
// its closing quote, returns false with a Spanish message in `error`.
bool tokenize(const QString &text, QList<Token> &tokens, QString &error);

} // namespace rt::expr
