#pragma once

#include <QChar>
#include <QString>

namespace rt {

// The program's regional settings. Fixed, never taken from the machine, so a waybill prices and
// prints the same on every desk.
struct Regional
{
    QChar decimalPoint = QLatin1Char(',');
    QChar thousandsSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");   // Qt spelling of "dd/mm/yyyy"
    QString timeFormat = QStringLiteral("hh:mm:ss");
};

const Regional &regional();

} // namespace rt
