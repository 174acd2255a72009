/*
 * Holds the small decisions behind the customer windows: rights by user type, the billing letter,
 * and two reads of a single value. Both reads start from a null, so a null afterwards means that
 * nothing was found. They part on failure: the numbering reports it separately, the existence
 * check does not.
 */
#include "customers/customer_rules.h"

#include "runtime/sql/transaction.h"

CustomerRights customerRights(const QString &usuario_tipo)
{
    static const QStringList adders = {QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("1"),
                                       QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("O"), QStringLiteral("3")};
    const bool remover = usuario_tipo == QLatin1String("A") || usuario_tipo == QLatin1String("1");
    return {adders.contains(usuario_tipo), remover};
}

QString billingTypeFor(const rt::Value &tipo)
{
    // A null type, or a lower-case "c", gives 'C'.
    return !tipo.isNull() && tipo.toString() == QLatin1String("C") ? QStringLiteral("K") : QStringLiteral("C");
}

std::optional<long long> nextNumber(rt::Transaction &transaction, const QString &sql, const rt::Binds &binds)
{
    rt::Value highest = rt::Value::null(rt::ValueType::Decimal);
    transaction.selectInto(sql, binds, {&highest});
    if (transaction.sqlcode() == rt::Transaction::failure)
        return std::nullopt;
    if (highest.isNull())
        return 1;
    // A highest of 41 gives 42; one of 0 or below gives 1.
    const long long stored = highest.toDecimal().convert_to<long long>();
    return stored < 1 ? 1 : stored + 1;
}

bool anyFound(rt::Transaction &transaction, const QString &sql, const rt::Binds &binds)
{
    rt::Value found = rt::Value::null(rt::ValueType::Long);
    transaction.selectInto(sql, binds, {&found});
    return transaction.sqlcode() == rt::Transaction::success && !found.isNull();
}
