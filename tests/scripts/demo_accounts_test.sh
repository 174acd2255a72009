#!/usr/bin/env bash
# The run command's accounts, made on a server of their own that logs every statement: their
# passwords never reach the log, each login can do its work, a statement beyond its rights is
# refused, and the everything-on-every-table rights of an older set-up are taken back.
set -euo pipefail
source "$(dirname "$0")/script_test.sh" demo-accounts

psql -Xq -c "alter system set log_statement = 'all'" -c "select pg_reload_conf()" >/dev/null
"$pg" build "$work/pg" intl db/main db/rights/main
"$pg" build "$work/pg" ravo db/backoffice db/rights/backoffice
# what an older run command left: both accounts with everything on every table
psql -Xq -d intl -c "create role demo login" -c "grant all on all tables in schema public to demo"
psql -Xq -d ravo -c "create role ravo_demo login" -c "grant usage on schema admin to ravo_demo" \
    -c "grant all on all tables in schema admin to ravo_demo"

state=$work/state
mkdir -m 700 "$state"
# twice: the first run makes the accounts' passwords, every later run sets them again
scripts/demo-accounts "$work/pg" "$state"
scripts/demo-accounts "$work/pg" "$state"

as() {
    local user=$1 pass=$2 db=$3 sql=$4
    PGUSER=$user PGPASSWORD=$pass psql -XAtq -v ON_ERROR_STOP=1 -d "$db" -c "$sql"
}
demo=$(cat "$state/demo.pass") ravo=$(cat "$state/ravo.pass")
log=$work/pg/server.log

check "the server logs every statement" grep -q "statement: GRANT USAGE ON SCHEMA admin TO ravo_office" "$log"
check "the demo password is not in the log" refused grep -qF "$demo" "$log"
check "the back-office password is not in the log" refused grep -qF "$ravo" "$log"

check "demo reads" as demo "$demo" intl "select count(*) from clientes"
check "demo deletes rows" as demo "$demo" intl "delete from clientes where clientes = -1"
check "demo reads the back-office account" \
    test "$(as demo "$demo" intl "select usuario || ' ' || clave from ravo_param where cod = 1")" = "ravo_demo $ravo"
check "demo may not empty a table" refused as demo "$demo" intl "truncate clientes"
check "demo may not change the back-office account" refused as demo "$demo" intl "update ravo_param set clave = 'x'"
check "demo may not add a trigger" refused as demo "$demo" intl \
    "create trigger t before insert on clientes for each row execute function suppress_redundant_updates_trigger()"

check "ravo_demo writes lines" as ravo_demo "$ravo" ravo "delete from guias where guia = 'none'"
check "ravo_demo calls the procedures" as ravo_demo "$ravo" ravo "call admin.sp_mm_clientes_insertar(
    cliente => 1, descripcion => 'Uno', documento => null, digito_verificador => null, direccion => null,
    localidad => null, barrio => null, telefono => null, celular => null, fax => null, email => null,
    condicion_venta => 1, limite_credito => null, morosidad_dias_bloqueo => null,
    fecha_limite_credito => null, contacto => null, lista => null, zona => null, pago_iva => null,
    tipo_cliente => null, canal => null, agente => null, repositor => null, fecha_ingreso => null,
    empresa => null, codigo_alternativo => null, latitud => null, longitud => null)"
check "ravo_demo may not empty a table" refused as ravo_demo "$ravo" ravo "truncate guias"
check "ravo_demo may not reach the main database's tables" refused as ravo_demo "$ravo" intl "select * from clientes"

finish
