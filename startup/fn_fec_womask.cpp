#include "startup/fn_fec_womask.h"

#include "runtime/value/builtins.h"
#include "globals/globals.h"
#include "startup/standalone_read.h"
#include "startup/uo_transaction.h"

namespace {

// What a date variable holds before anything is assigned to it.
const QDate kFreshDate(1900, 1, 1);

QString piece(const rt::Value &text, int start)
{
    return rt::Mid(text, rt::Value(std::int32_t(start)), rt::Value(std::int32_t(2))).toString();
}

} // namespace

QString fn_fec_womask()
{
    rt::Value fecha{kFreshDate};
    if (globals::sqlca) {
        const StandaloneRead read(globals::sqlca);
        globals::sqlca->selectInto(QStringLiteral("select current_date from dummy"), {}, {&fecha});
    }
    const rt::Value shown = rt::String(fecha);   // the short date format, dd/mm/yyyy
    return piece(shown, 9) + piece(shown, 4) + piece(shown, 1);
}
