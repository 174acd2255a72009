#pragma once

#include <QString>

// The boxes of the migration window's presses.

// A failure: the box titled "SQL error" with the driver's message.
void showSqlError(const QString &text);
// An outcome: a box with an empty title.
void showOutcome(const QString &text);

// What went and what did not, for the box that replaces the success text after failures:
// "Se enviaron 8 de 10 clientes; fallaron 2." and the first failure's message.
QString failureSummary(const QString &what, int sent, int total, const QString &firstFailure);

// Counts the failures of a press and keeps the first one's message.
class FailureCount
{
public:
    void add(const QString &text)
    {
        if (m_count++ == 0)
            m_first = text;
    }
    int count() const { return m_count; }
    const QString &first() const { return m_first; }

private:
    int m_count = 0;
    QString m_first;
};
