/*
 * Sends one of two constant waybills line by line through a back-office connection that lives as
 * long as the call. The lines come from a table chosen by the enum, and their amounts are kept as
 * text until they are turned into decimals. Failures are shown as they happen and counted for the
 * closing box.
 */
#include "migration/test_transfers.h"

#include "migration/back_office.h"
#include "migration/migration_messages.h"
#include "runtime/value/decimal.h"

#include <QDate>

namespace {

struct TestLine
{
    int item;
    const char *producto;
    const char *total;   // exact decimal text
};

// "intl" sends its first and its last line numbers twice, as it always has.
constexpr TestLine kIntl[] = {
    {1, "003", "0"}, {1, "003", "24"}, {2, "006", "4"}, {3, "005", "40"}, {4, "009", "6.6"}, {4, "010", "18"},
};
constexpr TestLine kBox[] = {
    {1, "004", "0"}, {2, "004", "7.56"}, {3, "005", "20.61"}, {4, "008", "4.4"}, {5, "009", "44"},
};

// Going through text keeps an amount such as 6.6 exact, which a binary floating-point literal
// could not.
rt::Value exact(const char *text)
{
    rt::Decimal d;
    rt::decimalFromPlainString(QString::fromLatin1(text), d);
    return rt::Value(d);
}

} // namespace

void enviarGuiaDePrueba(rt::Transaction &sqlca, TestWaybill which)
{
    const bool intl = which == TestWaybill::Intl;
    BackOffice office(sqlca);
    if (!office.connect()) {
        showSqlError(office.errorText());
        return;
    }
    // Takes a half-open range, so last is one past the final line and is not read.
    const auto send = [&office](const TestLine *first, const TestLine *last) {
        FailureCount failures;
        for (const TestLine *line = first; line != last; ++line) {
            GuiaRavo g;
            g.tipo = TipoGuia::Prueba;
            g.guia = rt::Value(QStringLiteral("9999"));
            g.empresa = rt::Value(std::int32_t(1));
            g.cliente = rt::Value(std::int32_t(101));
            g.fecha_guia = rt::Value(QDate::currentDate());   // afresh for each line
            g.item = rt::Value(std::int32_t(line->item));
            g.producto = rt::Value(QString::fromLatin1(line->producto));
            g.precio_venta_iva = exact(line->total);
            g.peso = rt::Value(std::int32_t(3));
            // The commit is inside the loop, so a line that fails does not undo those already
            // sent. When the insert fails the commit is skipped and the loop goes on.
            if (!office.insertarGuia(g) || !office.commit()) {
                showSqlError(office.errorText());
                failures.add(office.errorText());
            }
        }
        return failures;
    };
    const FailureCount failures = intl ? send(std::begin(kIntl), std::end(kIntl)) : send(std::begin(kBox), std::end(kBox));
    const int total = intl ? int(std::size(kIntl)) : int(std::size(kBox));
    if (failures.count() > 0) {
        // With two failures in the intl table this gives 6 - 2 = 4, that is "Se enviaron 4 de 6
        // lineas; fallaron 2." and the first message.
        showOutcome(sentSummary(QStringLiteral("lineas"), total - failures.count(), total, failures));
        return;
    }
    showOutcome(intl ? QStringLiteral("guias migrados") : QStringLiteral("guias migradas"));
}
