/*
 * Passes a blank field at once, parses a text of digits alone to a decimal and checks its range;
 * every refusal ends in the same message box and false.
 */
#include "geography/zone_number.h"

#include "runtime/format/format.h"
#include "runtime/window/dialogs.h"

#include <QRegularExpression>

namespace {

const rt::Decimal kHighestZone("9999999999");

} // namespace

bool zoneNumberAccepted(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return true;
    // digits alone: "1.000" or "1,000" would read as zone 1 (or a thousand), a fraction rounded
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d+\\s*$"));
    const std::optional<rt::Value> number = digits.match(typed).hasMatch()
                                                ? rt::parseFormatted(typed, QString(), rt::ValueType::Decimal)
                                                : std::nullopt;
    if (number && !number->isNull()) {
        const rt::Decimal zone = number->toDecimal();
        // 10000000000 matches the digit pattern but exceeds kHighestZone, and 0 fails the lower
        // bound, so both fall through to the message.
        if (zone >= 1 && zone <= kHighestZone && zone == rt::truncateToPlaces(zone, 0))
            return true;
    }
    rt::messageBox(QStringLiteral("Error"),
                   QStringLiteral("El número de zona debe ser un número entero entre 1 y 9999999999."));
    return false;
}
