#!/usr/bin/env bash
# The run command's back-office data source is found by the driver manager with the environment
# the run command gives the program, also when HOME is not the home folder of the system's user
# list (where the driver manager looks by itself), and when ODBCINI names a file of its own.
set -euo pipefail
source "$(dirname "$0")/script_test.sh" odbc-source

"$pg" build "$work/pg" intl db/main db/rights/main
"$pg" build "$work/pg" ravo db/backoffice db/rights/backoffice
state=$work/state
mkdir -m 700 "$state"
scripts/demo-accounts "$work/pg" "$state" >/dev/null
ravo=$(cat "$state/ravo.pass")

# The run command's step as it runs it (the data source written, the environment taken up), then
# what the program's driver manager reaches through "ravo" in that environment: database and port.
program_reaches() {
    env -u PGHOST -u PGPORT -u PGUSER -u PGPASSWORD -u PGDATABASE "$@" \
        bash -c 'eval "$(scripts/odbc-source "$1")"; isql -b -d"|" ravo ravo_demo "$2" <<<"$3"' \
        _ "$PGPORT" "$ravo" "select current_database() || ':' || inet_server_port()" 2>&1 | grep -o 'ravo:[0-9]*' || true
}

passwd_home=$(getent passwd "$(id -un)" | cut -d: -f6)
home=$work/home
mkdir "$home"
check "the test's HOME is not the home of the user list" test "$home" != "$passwd_home"

# HOME set apart, no ODBCINI: the file goes to that HOME, and the program is pointed at it
check "found with HOME apart" test "$(program_reaches -u ODBCINI HOME="$home")" = "ravo:$PGPORT"
check "written in HOME" grep -qx '\[ravo\]' "$home/.odbc.ini"

# ODBCINI of the caller's own: written there, its other sources kept, and the program pointed there
own=$work/own.ini
printf '[otra]\nDriver=PostgreSQL Unicode\nDatabase=otra\n' >"$own"
check "found through ODBCINI" test "$(program_reaches HOME="$home" ODBCINI="$own")" = "ravo:$PGPORT"
check "written in ODBCINI" grep -qx '\[ravo\]' "$own"
check "the file's other sources kept" grep -qx 'Database=otra' "$own"

finish
