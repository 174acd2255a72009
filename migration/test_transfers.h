#pragma once

namespace rt {
class Transaction;
}

// The two fixed test waybills: number "9999", customer 101, today's date, weight 3, sent with
// their constant lines to try the back-office procedure. A line that fails is reported and the
// others still go; the closing text only when every line went.
enum class TestWaybill {
    Intl,   // "intl": six lines, closing with "guias migrados"
    Box,    // "box": five lines, closing with "guias migradas"
};

void enviarGuiaDePrueba(rt::Transaction &sqlca, TestWaybill which);
