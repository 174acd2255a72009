#pragma once

#include <QString>
#include <QStringList>

#include <future>
#include <thread>

namespace intl::test {

// Another user's session that takes rows (or any lock) with `statements` in a transaction of its
// own, as a save at another desk does, and holds them until a session of the program has waited
// for them and its wait has ended: longer than the program's lock wait, whatever the machine's
// speed, so a test does not race the wait it checks. Then it commits and its changes stand.
// Works on a thread of its own, so the test's thread can run the program that waits.
class RowHolder
{
public:
    // Returns once the statements ran; ok() tells whether they did.
    RowHolder(const QString &database, const QStringList &statements);
    ~RowHolder();
    RowHolder(const RowHolder &) = delete;
    RowHolder &operator=(const RowHolder &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Waits for the COMMIT: true when a session waited for the rows, its wait ended while they
    // were still held, and the COMMIT went through.
    bool committed();

private:
    void run(std::promise<QString> taken);

    QString m_database;
    QStringList m_statements;
    QString m_error;
    bool m_committed = false;
    std::thread m_thread;
};

} // namespace intl::test
