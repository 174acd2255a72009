// Sending waybill lines to the back office: the migration's module (named-parameter call under
// the transaction's statement rule, commit tested, one commit per waybill) against a bare ODBC loop
// of the same call, prepared once, committing as often, on a connection to the same data source. A run sends 2,000
// waybills of five lines; the runs of both sides are taken in pairs, one after the other, and the
// median of the pairs' ratios fails above 1.2 (bench::PairedRatio).
//
// It needs the PostgreSQL server the test fixture uses (INTL_TEST_PGHOST, _PGPORT, _PGUSER,
// _PGPASSWORD):
//     ./scripts/bench --benchmark_filter=WaybillLines
// or, with a cluster of your own and those variables exported,
//     build/bench/bench_backoffice_waybills

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "migration/back_office.h"
#include "migration/waybill_lines.h"
#include "migration/waybill_send.h"
#include "runtime/value/decimal.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// per run of a side; the pairs of runs send 10,000 waybills per side in all
constexpr int kWaybills = 2000;
constexpr int kPairs = 5;

rt::Value amount(const char *text)
{
    rt::Decimal d;
    rt::decimalFromPlainString(QString::fromLatin1(text), d);
    return rt::Value(d);
}

const QList<WaybillLine> &fiveLines()
{
    static const QList<WaybillLine> lines =
        waybillLines(amount("19.25"), amount("52.50"), amount("11.00"), amount("22.00"));
    return lines;
}

// One run of the module: kWaybills waybills, each number sent once in the whole program.
bool throughModule(BackOffice &office)
{
    static int number = 0;
    GuiaRavo g;
    g.fecha_guia = rt::Value(QDate(2031, 5, 3));
    g.cliente = rt::Value(std::int32_t(10));
    for (int i = 0; i < kWaybills; ++i) {
        g.guia = rt::Value(QStringLiteral("M%1").arg(++number));
        if (sendWaybill(office, g, fiveLines()) != WaybillSendOutcome::Sent) {
            std::fprintf(stderr, "%s\n", qPrintable(office.errorText()));
            return false;
        }
    }
    return true;
}

// The bare ODBC call, prepared once.
struct BareCall
{
    explicit BareCall(QSqlDatabase &db) : db(db), call(db) {}
    bool prepare()
    {
        return call.prepare(QStringLiteral(
            "CALL admin.sp_mm_guias(guia => ?, empresa => ?, tipo_guia => 2, cliente => ?, cliente_destino => 0,"
            " empresa_asociada => null, fecha_guia => ?, lista => 1, moneda => 2, item => ?, producto => ?, cantidad => 1,"
            " precio_venta_iva => CAST(? AS numeric), condicion_venta => null, factura => null, compania_embarque => 0,"
            " compania_destino => 0, puerto_embarque => 0, puerto_destino => 0, tipo_cobro => 1, prioridad => 1,"
            " peso_bruto => ?, peso_cobrar => ?, u_m => 1, agencia => 0, observacion => null, ruc => null, dv_ruc => null,"
            " cliente_nombre => null)"));
    }
    bool run();

    QSqlDatabase &db;
    QSqlQuery call;
    int number = 0;
};

// One run of the bare loop: kWaybills waybills.
bool BareCall::run()
{
    for (int i = 0; i < kWaybills; ++i) {
        const QString guia = QStringLiteral("B%1").arg(++number);
        db.transaction();
        for (const WaybillLine &line : fiveLines()) {
            call.bindValue(0, guia);
            call.bindValue(1, 1);
            call.bindValue(2, 10);
            call.bindValue(3, QDate(2031, 5, 3));
            call.bindValue(4, line.item);
            call.bindValue(5, line.producto);
            call.bindValue(6, rt::decimalToPlainString(line.total.toDecimal()));
            call.bindValue(7, 1);
            call.bindValue(8, 1);
            if (!call.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(call.lastError().text()));
                return false;
            }
        }
        if (!db.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    if (!server.available()) {
        std::fprintf(stderr, "No database server: run ./scripts/bench (see the top of this file).\n");
        return 2;
    }
    intl::test::ScratchDatabase main(QStringLiteral("intl_template"));
    intl::test::ScratchDatabase ravo(QStringLiteral("ravo_template"));
    if (!main.isValid() || !ravo.isValid()) {
        std::fprintf(stderr, "%s%s\n", qPrintable(main.error()), qPrintable(ravo.error()));
        return 2;
    }
    // the data source "ravo" of this run, in a file of its own
    const QString ini = QDir::temp().filePath(QStringLiteral("intl-bench-odbc-%1.ini").arg(QCoreApplication::applicationPid()));
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    file.write(QStringLiteral("[ravo]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=%2\nDatabase=%3\n")
                   .arg(server.host)
                   .arg(server.port)
                   .arg(ravo.name())
                   .toUtf8());
    file.close();
    qputenv("ODBCINI", QFile::encodeName(ini));
    main.exec(QStringLiteral("update ravo_param set dsn = 'ravo', usuario = ?, clave = ? where cod = 1"),
              {server.user, server.password});

    rt::Transaction sqlca;
    sqlca.setDbms(QStringLiteral("JDBC"));
    sqlca.setLogid(server.user);
    sqlca.setLogpass(server.password);
    sqlca.setDbparm(QStringLiteral("Driver='org.postgresql.Driver',URL='jdbc:postgresql://%1:%2/%3'")
                        .arg(server.host, QString::number(server.port), main.name()));
    if (sqlca.connect() != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(sqlca.sqlerrtext()));
        return 2;
    }
    BackOffice office(sqlca);
    if (!office.connect()) {
        std::fprintf(stderr, "%s\n", qPrintable(office.errorText()));
        return 2;
    }
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("bench_bare"));
    // QODBC itself puts "DSN=" before a connect string that names no driver and no server.
    bare.setDatabaseName(QStringLiteral("ravo;UseServerSidePrepare=1"));
    bare.setUserName(server.user);
    bare.setPassword(server.password);
    if (!bare.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(bare.lastError().text()));
        return 2;
    }

    BareCall bareCall(bare);
    if (!bareCall.prepare()) {
        std::fprintf(stderr, "%s\n", qPrintable(bareCall.call.lastError().text()));
        return 2;
    }
    bench::PairedRatio sending;
    bench::registerPairs(
        "WaybillLines/module_vs_bare", sending,
        [&office] { return bench::timeMs(bench::Clock::Wall, [&office] { return throughModule(office); }); },
        [&bareCall] { return bench::timeMs(bench::Clock::Wall, [&bareCall] { return bareCall.run(); }); }, kPairs);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // a side that stopped on an error has no figure, and misses the goal
    const double lines = double(kWaybills) * double(fiveLines().size());
    const double moduleMs = sending.measuredMs(), bareMs = sending.referenceMs();
    if (moduleMs > 0 && bareMs > 0)
        std::printf("module: %.0f lines/s, bare: %.0f lines/s (medians)\n", lines * 1000 / moduleMs, lines * 1000 / bareMs);
    bench::Goals goals;
    goals.ratioAtMost(QStringLiteral("líneas de guía a la oficina central, módulo / ODBC directo"), sending, 1.2,
                      bench::Baseline{bareMs > 0 ? lines * 1000 / bareMs : -1, QStringLiteral("líneas/s")});
    const int status = goals.exitStatus();
    bare.close();
    benchmark::Shutdown();
    QFile::remove(ini);
    return status;
}
