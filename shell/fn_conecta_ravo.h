#pragma once

#include <QString>

#include <optional>

#include "migration/ravo_param.h"

namespace rt { class Transaction; }

// The back-office connect text built from the parameters, each value quoted as the connect-text
// grammar requires, so that no stored value changes what the text says. The communication link
// "tcpip(HOST=servidor:puerto,puerto)" has no quoting of its own: a server name or port that
// would change its meaning gives none.
std::optional<QString> ravoConnectText(const RavoParam &param);

// Connects `ravo_trans` to the back-office database through ODBC with the parameters read from
// ravo_param through `sqlca`: 0 when connected, -1 otherwise. Failures are shown in a box titled
// "SQL error" that never holds the connect text or the password. The entry point without
// arguments calls it with the globals sqlca and ravo_trans.
int fn_conecta_ravo(rt::Transaction &sqlca, rt::Transaction &ravo_trans);

// The global function: connects globals::ravo_trans through globals::sqlca. ravo_trans exists
// only when the application object created it; without it the failure is shown and -1 returned.
int fn_conecta_ravo();
