/*
 * Holds the rules for a recipient's description and number, free of any window or database access.
 */
#include "parties/recipient_rules.h"

#include <QRegularExpression>

#include "basewindows/name_parts.h"
#include "runtime/value/characters.h"

std::optional<QString> recipientDescription(const rt::Value &nombres, const rt::Value &apellidos, int width)
{
    const std::optional<QString> composed = composedName(nombres, apellidos);
    // A width of 0, which textColumnWidth gives for a type it cannot read, means no cut.
    if (!composed || width <= 0)
        return composed;
    return rt::firstCharacters(*composed, width);
}

long long nextRecipientNumber(const rt::Value &highest)
{
    if (highest.isNull())
        return 1;
    // With 41 stored the next is 42; a highest of 0 or less gives 1.
    const long long stored = highest.toDecimal().convert_to<long long>();
    return stored < 1 ? 1 : stored + 1;
}

int textColumnWidth(const QString &coltype)
{
    static const QRegularExpression width(QStringLiteral("^\\s*(?:var)?char\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // varchar ( 75 ) gives 75; decimal(0) does not match and gives 0.
    const QRegularExpressionMatch match = width.match(coltype);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
