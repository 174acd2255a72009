#pragma once

#include <QChar>
#include <QLocale>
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
    // the language of every text the user sees, of the toolkit's own dialogs and of text order
    QLocale::Language language = QLocale::Spanish;
};

const Regional &regional();

} // namespace rt
