#include "parties/recipient_rules.h"

#include <QRegularExpression>

#include "basewindows/blank_value.h"
#include "runtime/value/builtins.h"
#include "runtime/value/characters.h"

std::optional<QString> recipientDescription(const rt::Value &nombres, const rt::Value &apellidos, int width)
{
    // an erased field holds an empty text: it counts as never typed
    if (isBlank(nombres))
        return std::nullopt;
    const QString first = rt::Trim(nombres).toString();
    const QString surnames = isBlank(apellidos) ? QString() : rt::Trim(apellidos).toString();
    const QString composed = surnames.isEmpty() ? first : surnames + QStringLiteral(", ") + first;
    return width > 0 ? rt::firstCharacters(composed, width) : composed;
}

long long nextRecipientNumber(const rt::Value &highest)
{
    if (highest.isNull())
        return 1;
    const long long stored = highest.toDecimal().convert_to<long long>();
    return stored < 1 ? 1 : stored + 1;
}

int textColumnWidth(const QString &coltype)
{
    static const QRegularExpression width(QStringLiteral("^\\s*(?:var)?char\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = width.match(coltype);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
