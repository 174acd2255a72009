#pragma once

namespace rt {

// The PostgreSQL client library falls back on passwords the user never typed when a login gives
// none: its password variable, its password file (named by a variable, or the one in the home
// folder) and the connection services (named by a variable or a connection item, and defined in
// the service file of a variable, of the home folder or of the system's configuration folder).
// The program's logins must connect only with what the user typed (an empty password must never
// log in as whoever the environment names), so these fallbacks are closed for the whole process
// before any connection opens, on the native and the ODBC paths alike (the ODBC driver connects
// through the same library).
void closeClientPasswordFallbacks();

} // namespace rt
