#pragma once

#include <QString>

// The database server's current date as six characters without separators: yymmdd with the
// day-first short date format. A failed select leaves the date a fresh variable holds.
QString fn_fec_womask();
