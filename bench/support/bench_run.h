#pragma once

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "support/database.h"

namespace rt {
class Transaction;
}

namespace bench {

// The start of a benchmark program (its application made): Google Benchmark reads its flags,
// then a scratch copy of a template database is made, after checking that a test server is at
// hand; the large data set's template is built first when it is the one asked for. Null, after
// saying why on stderr, when there is no server or no copy.
std::unique_ptr<intl::test::ScratchDatabase> start(int &argc, char **argv, const QString &templateName);

// Connects `tx` to `database` as the server's admin, natively, as the login would. False (the
// reason in tx's sqlerrtext) when it could not.
bool connectAdmin(rt::Transaction &tx, const QString &database);
inline bool connectAdmin(rt::Transaction &tx, const intl::test::ScratchDatabase &database)
{
    return connectAdmin(tx, database.name());
}
// Likewise as the office staff's login (the test command's), whose rights the program searches
// with.
bool connectStaff(rt::Transaction &tx, const intl::test::ScratchDatabase &database);

// Statements prepared once on a connection and sent bare through QSqlQuery: the baseline a
// program compares the runtime's path with.
class BareStatements
{
public:
    BareStatements(const QSqlDatabase &db, const std::vector<const char *> &texts);

    // Executes one statement and reads its first row; false when it failed. `found`, when
    // given: whether there was a row.
    bool run(int index, const QVariantList &binds, bool *found = nullptr);
    QSqlQuery &query(int index) { return m_queries[std::size_t(index)]; }

private:
    std::vector<QSqlQuery> m_queries;
};

// Whether a benchmark can run: false, with the run marked skipped for `error`, when the
// program's data could not be arranged.
bool ready(benchmark::State &state, const QString &error);

// Says on stderr what went wrong while arranging a program's data; the exit status that means so.
int setupFailed(const QString &what);

// Prints the runs as the console does and keeps each successful run's time per iteration (in
// the run's unit) and counters, by the benchmark's name (as registered) and by its full run name.
// A run that failed reads -1 (a goal missed); a run that never reported reads unmeasured(): left
// out by a --benchmark_filter, or a name that matches no run.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override;

    // The run's time per iteration.
    double time(const std::string &run) const;
    // The run's CPU time per iteration (the process's, for runs that measure it).
    double cpuTime(const std::string &run) const;
    // A counter of the run; -1 when the run succeeded without it.
    double counter(const std::string &run, const std::string &name) const;

private:
    double lookUp(const std::map<std::string, double> &figures, const std::string &run, const std::string &key) const;

    std::set<std::string> m_reported;
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpuTimes;
    std::map<std::string, double> m_counters;
};

// The process's resident memory in MB: now, and at its peak since the last resetPeakMemory()
// (or since it started, where the system cannot reset it).
double residentMb();
double peakResidentMb();
void resetPeakMemory();

} // namespace bench
