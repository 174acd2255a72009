#include "bench/support/bench_run.h"

#include <QFile>

#include <cstdio>
#include <cstring>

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
    const bool row = q.next();
    if (found)
        *found = row;
    return true;
}

bool ready(benchmark::State &state, const QString &error)
{
    if (error.isEmpty())
        return true;
    state.SkipWithError(error.toStdString().c_str());
    return false;
}

int setupFailed(const QString &what)
{
    std::fprintf(stderr, "setup: %s\n", qPrintable(what));
    return 2;
}

void RecordingReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        for (const std::string &name : {run.run_name.function_name, run.run_name.str()}) {
            m_times[name] = run.GetAdjustedRealTime();
            m_cpuTimes[name] = run.GetAdjustedCPUTime();
            for (const auto &[counter, value] : run.counters)
                m_counters[name + "/" + counter] = value.value;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double RecordingReporter::time(const std::string &run) const
{
    const auto it = m_times.find(run);
    return it == m_times.end() ? -1.0 : it->second;
}

double RecordingReporter::cpuTime(const std::string &run) const
{
    const auto it = m_cpuTimes.find(run);
    return it == m_cpuTimes.end() ? -1.0 : it->second;
}

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in MB.
double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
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
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double RecordingReporter::counter(const std::string &run, const std::string &name) const
{
    const auto it = m_counters.find(run + "/" + name);
    return it == m_counters.end() ? -1.0 : it->second;
}

void Goals::check(const std::string &what, double value, double limit, const char *unit, double reference)
{
    const bool met = value >= 0 && value <= limit;
    m_failed += met ? 0 : 1;
    if (reference >= 0)
        std::printf("%-58s %10.2f %-3s (referencia %.2f; meta <= %.2f %s) %s\n", what.c_str(), value, unit, reference,
                    limit, unit, met ? "cumple" : "NO CUMPLE");
    else
        std::printf("%-58s %10.2f %-3s (meta <= %.2f %s) %s\n", what.c_str(), value, unit, limit, unit,
                    met ? "cumple" : "NO CUMPLE");
}

} // namespace bench
