/*
 * Judges the figures a benchmark program took, prints the outcomes and records them in a goal
 * file. atMost(), under() and ratioAtMost() compare a figure with its limit and leave the verdict
 * to check(), while holds() and shown() go straight to report(), which prints the line and appends
 * the record. Two special figures run through it: NaN is a measure left out and not judged, a
 * negative number one that could not be taken. Misses add up in m_missed, from which the exit
 * status comes.
 */
#include "bench/support/goals.h"

#include "bench/support/paired_ratio.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <errno.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace bench {

namespace {

const QString kMet = QStringLiteral("cumple");
const QString kMissed = QStringLiteral("NO CUMPLE");
const QString kNotJudged = QStringLiteral("sin medir");
const QString kShown = QStringLiteral("medido");

// Two places for small figures, fewer as they grow: a ratio of 1.15 and 6,530 ms both read well.
QString figureText(double value)
{
    // By size: 6530.4 gives "6530", 123.46 "123.5", 1.15 "1.15" and 0.0421 "0.042".
    const double size = std::abs(value);
    return QString::number(value, 'f', size >= 1000 ? 0 : size >= 100 ? 1 : size >= 1 ? 2 : 3);
}

// A baseline that did not run is left out: the figure's own line says what is missing.
QString baselineText(const std::optional<Baseline> &baseline)
{
    return baseline && baseline->value >= 0
        ? QStringLiteral("%1 %2").arg(figureText(baseline->value), baseline->unit).trimmed()
        : QString();
}

QString programName()
{
    // The name without its directory or prefix: bench_sort is recorded as "sort".
    QString name = QString::fromLocal8Bit(program_invocation_short_name);
    return name.startsWith(QLatin1String("bench_")) ? name.mid(6) : name;
}

// One line of the run's goal file; nothing when no file is named (a program run by hand).
void appendRecord(QStringList fields)
{
    const QString path = qEnvironmentVariable(kGoalsFileVariable);
    if (path.isEmpty())
        return;
    // Appending lets several programs share one file. A file that cannot be opened is reported on
    // stderr and misses no goal.
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    // A tab or line break inside a field would split the record, so they become spaces.
    for (QString &field : fields)
        field.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    file.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
}

} // namespace

double unmeasured()
{
    // The filter is read at the call, so the answer holds only after start() has parsed the flags.
    return benchmark::GetBenchmarkFilter().empty() ? -1.0 : std::numeric_limits<double>::quiet_NaN();
}

double ratio(double measured, double baseline)
{
    // `NaN > 0` is false, so without this test a left-out run would come out as -1, a missed goal.
    // With both figures present, 46 ms over 40 ms gives 1.15.
    if (std::isnan(measured) || std::isnan(baseline))
        return std::numeric_limits<double>::quiet_NaN();
    return measured > 0 && baseline > 0 ? measured / baseline : -1.0;
}

void Goals::atMost(const QString &measure, double figure, double limit, const QString &unit,
                   std::optional<Baseline> baseline)
{
    check(measure, figure, unit, baseline, QStringLiteral("<= %1 %2").arg(limit).arg(unit).trimmed(), figure <= limit);
}

void Goals::under(const QString &measure, double figure, double limit, const QString &unit,
                  std::optional<Baseline> baseline)
{
    check(measure, figure, unit, baseline, QStringLiteral("< %1 %2").arg(limit).arg(unit).trimmed(), figure < limit);
}

void Goals::ratioAtMost(const QString &measure, const PairedRatio &pairs, double limit,
                        std::optional<Baseline> baseline)
{
    const double median = pairs.median();
    // the spread beside the unit, so that the table shows it in the figure's column
    const QString unit = median >= 0 ? QStringLiteral("x (%1–%2 en %3 pares)")
                                           .arg(figureText(pairs.lowest()), figureText(pairs.highest()))
                                           .arg(pairs.pairs())
                                     : QStringLiteral("x");
    check(measure, median, unit, baseline ? baseline : Baseline{pairs.referenceMs(), QStringLiteral("ms")},
          QStringLiteral("<= %1 x").arg(limit), median <= limit);
}

void Goals::holds(const QString &measure, bool held)
{
    // A condition has no unjudged state: false counts as a miss even when a filter left its runs
    // out.
    m_missed += held ? 0 : 1;
    report(measure, held ? QStringLiteral("sí") : QStringLiteral("no"), QString(), QString(), QStringLiteral("sí"),
           held ? kMet : kMissed);
}

void Goals::shown(const QString &measure, double figure, const QString &unit, std::optional<Baseline> baseline)
{
    const bool taken = figure >= 0;   // false for NaN too
    report(measure, taken ? figureText(figure) : std::isnan(figure) ? kNotJudged : QStringLiteral("sin cifra"),
           taken ? unit : QString(), baselineText(baseline), QString(), kShown);
}

void Goals::check(const QString &measure, double figure, const QString &unit, std::optional<Baseline> baseline,
                  const QString &goal, bool met)
{
    const QString baselineText = bench::baselineText(baseline);
    // Returns before the count, so that a filtered program does not fail for measures it never
    // ran.
    if (std::isnan(figure)) {
        report(measure, kNotJudged, QString(), baselineText, goal, kNotJudged);
        return;
    }
    const bool taken = figure >= 0;
    // A figure of -1 satisfies "<= limit", so `met` alone would pass a run that failed.
    m_missed += taken && met ? 0 : 1;
    report(measure, taken ? figureText(figure) : QStringLiteral("sin cifra"), taken ? unit : QString(), baselineText,
           goal, taken && met ? kMet : kMissed);
}

void Goals::report(const QString &measure, const QString &figure, const QString &unit, const QString &baseline,
                   const QString &goal, const QString &result)
{
    // Padding never cuts, so a measure over 60 characters pushes the later columns right. The six
    // texts go in by one arg() call, which leaves a "%1" inside a measure untouched.
    const QString line
        = QStringLiteral("%1 %2 %3  %4  %5  %6")
              .arg(measure.leftJustified(60), figure.rightJustified(10), unit.leftJustified(3),
                   (baseline.isEmpty() ? QString() : QStringLiteral("referencia ") + baseline).leftJustified(26),
                   (goal.isEmpty() ? QString() : QStringLiteral("meta ") + goal).leftJustified(17), result);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    appendRecord({programName(), measure, figure, unit, baseline, goal, result});
}

} // namespace bench
