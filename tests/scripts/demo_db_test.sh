#!/usr/bin/env bash
# The run command's databases, on a server of the test's own that logs every statement and
# connection: the first set-up loads the demo data, a later one keeps the data, and each set-up
# builds each database once, with one look at the upgrade steps it has, not one a step.
set -euo pipefail
source "$(dirname "$0")/script_test.sh" demo-db

psql -Xq -c "alter system set log_statement = 'all'" -c "alter system set log_connections = on" \
    -c "select pg_reload_conf()" >/dev/null
state=$work/state
mkdir -m 700 "$state"
log=$work/pg/server.log
count_intl() { psql -XAtq -d intl -c "$1"; }
# how many lines of the log after byte $1 hold the text $2
logged_since() { tail -c +"$(($1 + 1))" "$log" | grep -cF -- "$2" || true; }

scripts/demo-db "$work/pg" "$state" >/dev/null
check "the first set-up loads the demo's customers" test "$(count_intl "select count(*) from clientes")" = 40
check "and its waybills" test "$(count_intl "select count(*) from guias_internacionales")" = 400
check "and marks the set-up finished" test -f "$work/pg/demo-ready"

count_intl "insert into clientes (clientes, descripcion) values (90001, 'Cliente de la oficina')" >/dev/null
warm=$(stat -c %s "$log")
scripts/demo-db "$work/pg" "$state" >/dev/null
check "a later set-up keeps the office's rows" test "$(count_intl "select count(*) from clientes")" = 41

steps=$(ls db/main/upgrades/[0-9]*.sql | wc -l)
intl_connections=$(logged_since "$warm" "database=intl")
check "a later set-up brings each database up to this build once" \
    test "$(logged_since "$warm" "create table if not exists public.esquema_pasos")" = 2
check "a later set-up gives the staff's rights once" test "$(logged_since "$warm" "GRANT USAGE ON SCHEMA public TO intl_staff")" = 1
check "and the back office's once" test "$(logged_since "$warm" "GRANT USAGE ON SCHEMA admin TO ravo_office")" = 1
check "and looks once at the records of the upgrade steps of each database" \
    test "$(logged_since "$warm" "from public.esquema_pasos")" = 2
check "with fewer connections to the main database ($intl_connections) than it has steps ($steps)" \
    test "$intl_connections" -lt "$steps"
check "the demo login connects" \
    env PGUSER=demo PGPASSWORD="$(cat "$state/demo.pass")" psql -XAtq -d intl -c "select 1"

finish
