#include "bench/support/server_plan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace bench {

namespace {

bool planUsesIndex(const QJsonObject &node)
{
    if (node.value(QStringLiteral("Node Type")).toString().contains(QStringLiteral("Index")))
        return true;
    for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray()) {
        if (planUsesIndex(child.toObject()))
            return true;
    }
    return false;
}

} // namespace

QString quotedLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

ServerRun explainExecute(QSqlDatabase &db, const QString &statement, const QString &text)
{
    return explainExecute(db, statement, QStringList{text});
}

ServerRun explainExecute(QSqlDatabase &db, const QString &statement, const QStringList &texts)
{
    QStringList literals;
    for (const QString &text : texts)
        literals << quotedLiteral(text);
    QSqlQuery query(db);
    ServerRun run;
    if (!query.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) EXECUTE %1(%2)")
                        .arg(statement, literals.join(QStringLiteral(", "))))
        || !query.next()) {
        run.error = query.lastError().text();
        return run;
    }
    const QJsonObject plan = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array().at(0).toObject();
    run.ms = plan.value(QStringLiteral("Planning Time")).toDouble() + plan.value(QStringLiteral("Execution Time")).toDouble();
    run.usesIndex = planUsesIndex(plan.value(QStringLiteral("Plan")).toObject());
    return run;
}

void printPlan(QSqlDatabase &db, const QString &statement, const QString &text)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF) EXECUTE %1(%2)").arg(statement, quotedLiteral(text)))) {
        std::printf("\nno plan for \"%s\": %s\n", qPrintable(text), qPrintable(q.lastError().text()));
        return;
    }
    std::printf("\nplan for \"%s\":\n", qPrintable(text));
    while (q.next())
        std::printf("  %s\n", qPrintable(q.value(0).toString()));
}

} // namespace bench
