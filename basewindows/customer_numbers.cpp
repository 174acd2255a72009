#include "basewindows/customer_numbers.h"

#include <QStringList>

QString highestCustomerNumberInUse(std::optional<long long> ceiling)
{
    // one max per table, each read from the index that starts with the customer number
    const QString range = ceiling ? QStringLiteral(" where clientes between 1 and %1").arg(*ceiling) : QString();
    QStringList highest;
    for (const char *table : {"clientes", "contactos", "guias_internacionales"})
        highest << QStringLiteral("( select max ( clientes ) from %1%2 )").arg(QLatin1String(table), range);
    return QStringLiteral("select greatest ( ") + highest.join(QStringLiteral(" , ")) + QStringLiteral(" )");
}
