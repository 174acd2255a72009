#pragma once

#include <QString>
#include <QStringList>

// The boxes of the migration window's presses.

// A failure: the box titled "SQL error" with the driver's message.
void showSqlError(const QString &text);
// An outcome: a box with an empty title.
void showOutcome(const QString &text);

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

// What went and what did not, for the box that replaces the success text: "Se enviaron 8 de 10
// clientes; fallaron 2." and the first failure's message; "Se enviaron 8 de 10 clientes." when
// none failed and the rest were left out (leftOutText() names them).
QString sentSummary(const QString &what, int sent, int total, const FailureCount &failures);

// What a press did not send because the back office cannot hold its customer number
// (backOfficeHoldsCustomer()): "No se enviaron los clientes 3000000000, 9999999999: su número de
// cliente no cabe en la base administrativa, que admite de -2147483648 a 2147483647." `one` and
// `many` name one and several of them ("el cliente", "los clientes").
QString leftOutText(const QString &one, const QString &many, const QStringList &numbers);
