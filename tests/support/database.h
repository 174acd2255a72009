#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace intl::test {

// The throwaway server the test command starts (INTL_TEST_PG* variables).
struct PgServer
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    // Logins with the demo set-up's rights only: the office staff's (main database) and the
    // back-office account's (back-office database).
    QString staffUser;
    QString officeUser;
    QString loginPassword;

    static const PgServer &fromEnvironment();
    bool available() const { return port != 0 && !user.isEmpty(); }
};

// A copy of a database (CREATE DATABASE ... TEMPLATE) does not take the template's per-database
// settings (the back office's search_path, the main database's plan_cache_mode): this carries them
// over, so a copy behaves like the database it stands for. `db` is a connection to another
// database of the server; false with the server's message in `error`.
bool copyDatabaseSettings(QSqlDatabase &db, const QString &from, const QString &to, QString &error);

// A fresh copy of one of the template databases the test command builds:
// "intl_template", "intl_demo_template", "ravo_template", "ravo_demo_template".
// Dropped when destroyed.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const QString &templateName);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    bool isValid() const { return m_valid; }
    QString name() const { return m_name; }
    QString error() const { return m_error; }

    // A native connection as the server's admin, auto-commit on: for arranging rows and checking
    // what a test left behind. One per scratch database, opened on first use.
    QSqlDatabase admin();
    // Runs one statement as the admin; fails the current test on error.
    void exec(const QString &sql, const QVariantList &binds = {});
    // First column of the first row of a query, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &binds = {});

private:
    QString m_name;
    QString m_connectionName;
    QString m_error;
    bool m_valid = false;
};

// Base of a test suite that needs a database: one scratch copy per suite.
// A suite that needs another template overrides templateName() via SetUpTestSuite:
//   static void SetUpTestSuite() { openDatabase("intl_demo_template"); }
class DatabaseSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_template")); }
    static void TearDownTestSuite() { closeDatabase(); }
    void SetUp() override;

    static void openDatabase(const QString &templateName);
    static void closeDatabase();
    static ScratchDatabase &database();
};

} // namespace intl::test
