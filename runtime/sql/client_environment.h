#pragma once

namespace rt {

// The PostgreSQL client library falls back on a password from its environment variable or its
// password file when a login gives none. The program's logins must connect only with what the
// user typed (an empty password must never log in as whoever the environment names), so these
// fallbacks are closed for the whole process before any connection opens.
void closeClientPasswordFallbacks();

} // namespace rt
