/*
 * Arranges a benchmark program's database, connections and prepared statements, and keeps what its
 * runs measured for later reading. start() comes first, since it parses the flags and makes the
 * scratch database to connect to. While the benchmarks run, ReportRuns() files their times and
 * counters under run names, and time(), cpuTime() and counter() fetch them through lookUp(), so
 * they have figures only once the runs are reported. The memory figures are read from Linux's
 * /proc.
 */
#include "bench/support/bench_run.h"

#include <QFile>

#include <cstdio>
#include <cstring>

#include "bench/support/goals.h"
#include "bench/support/large_data.h"
#include "runtime/sql/transaction.h"
#include "runtime/transaction_paths.h"

namespace bench {

std::unique_ptr<intl::test::ScratchDatabase> start(int &argc, char **argv, const QString &templateName)
{
    benchmark::Initialize(&argc, argv);
    if (!intl::test::PgServer::fromEnvironment().available()) {
        std::fprintf(stderr, "No database server: run ./scripts/bench (see the top of the program).\n");
        return nullptr;
    }
    if (templateName == kLargeDataTemplate) {
        const QString failure = ensureLargeDataTemplate();
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return nullptr;
        }
    }
    auto scratch = std::make_unique<intl::test::ScratchDatabase>(templateName);
    if (!scratch->isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(scratch->error()));
        return nullptr;
    }
    return scratch;
}

bool connectAdmin(rt::Transaction &tx, const QString &database)
{
    transaction_test::configureAdmin(tx, transaction_test::Path::Native, database);
    return tx.connect() == rt::Transaction::success;
}

bool connectStaff(rt::Transaction &tx, const intl::test::ScratchDatabase &database)
{
    transaction_test::configureStaff(tx, transaction_test::Path::Native, database.name());
    return tx.connect() == rt::Transaction::success;
}

BareStatements::BareStatements(const QSqlDatabase &db, const std::vector<const char *> &texts)
{
    for (const char *text : texts) {
        m_queries.emplace_back(db);
        m_queries.back().prepare(QString::fromLatin1(text));
    }
}

bool BareStatements::run(int index, const QVariantList &binds, bool *found)
{
    QSqlQuery &q = query(index);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec())
        return false;
    // No row still counts as success. The query stays on its first row, so the caller can read the
    // values through query(index).
    const bool row = q.next();
    if (found)
        *found = row;
    return true;
}

bool ready(benchmark::State &state, const QString &error)
{
    if (error.isEmpty())
        return true;
    // This only marks the run; the benchmark function has to return by itself on false.
    state.SkipWithError(error.toStdString().c_str());
    return false;
}

int setupFailed(const QString &what)
{
    std::fprintf(stderr, "setup: %s\n", qPrintable(what));
    // Kept apart from the 1 that Goals::exitStatus() gives for a missed goal.
    return 2;
}

void RecordingReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // Names go in before failed runs are skipped, so that lookUp() gives -1 for a failure and
        // unmeasured() only for a run never reported.
        for (const std::string &name : {run.run_name.function_name, run.run_name.str()})
            m_reported.insert(name);
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        // Runs that share a function name overwrite its entry: after sort/10 and then sort/1000,
        // "sort" holds the figures of sort/1000, while the full names keep both.
        for (const std::string &name : {run.run_name.function_name, run.run_name.str()}) {
            m_times[name] = run.GetAdjustedRealTime();
            m_cpuTimes[name] = run.GetAdjustedCPUTime();
            for (const auto &[counter, value] : run.counters)
                m_counters[name + "/" + counter] = value.value;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

// `run` tells whether the benchmark reported at all, `key` which figure to fetch; they differ only
// for counters, kept as "run/counter".
double RecordingReporter::lookUp(const std::map<std::string, double> &figures, const std::string &run,
                                 const std::string &key) const
{
    if (!m_reported.count(run))
        return unmeasured();
    const auto it = figures.find(key);
    return it == figures.end() ? -1.0 : it->second;
}

double RecordingReporter::time(const std::string &run) const
{
    return lookUp(m_times, run, run);
}

double RecordingReporter::cpuTime(const std::string &run) const
{
    return lookUp(m_cpuTimes, run, run);
}

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in MB.
double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For example "VmRSS:  204800 kB" gives "204800" once the field is cut and the rest
        // trimmed, then 200 MB.
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

double residentMb()
{
    return statusMb("VmRSS:");
}

double peakResidentMb()
{
    return statusMb("VmHWM:");
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // 5 has the kernel lower VmHWM to the present resident size. The buffered write reaches it
    // when `clear` closes on return.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double RecordingReporter::counter(const std::string &run, const std::string &name) const
{
    return lookUp(m_counters, run, run + "/" + name);
}

} // namespace bench
