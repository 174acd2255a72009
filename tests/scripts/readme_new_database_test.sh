#!/usr/bin/env bash
# The README's steps for a database without the demo data, pasted as they stand into a terminal:
# the blocks of its section copied from the page as shown (the list's indent left out) and from
# README.md itself (indent kept), steps 1 to 4 in one shell, then the next time's block in a new
# shell after the server's port was taken by another program, then the update's block once the
# database is a step behind the program. The program stands in as a script that records the
# settings it would read and whether the clerk connects with them; the package and build commands
# stand in as no-ops (the other tests build and run the real ones).
set -euo pipefail
source "$(dirname "$0")/script_test.sh" readme-new-database noserver

clerk_password=Secreta-123
listener=
trap 'for d in "$work"/*/home/intl-oficina; do "$pg" stop "$d" || true; done
      [ -z "$listener" ] || kill "$listener" 2>/dev/null || true; rm -rf "$work"' EXIT

# The sh blocks of the section, each in a file of its own: BLOCKS_DIR/1, 2, ...
extract_blocks() {   # extract_blocks rendered|raw BLOCKS_DIR
    python3 - "$root_dir/README.md" "$1" "$2" <<'PY'
import os, re, sys
readme, form, out = sys.argv[1:4]
text = open(readme, encoding="utf-8").read()
section = text.split("## A database without the demo data", 1)[1].split("\n## ", 1)[0]
blocks = re.findall(r"^( *)```sh\n(.*?)^ *```$", section, re.S | re.M)
for number, (indent, body) in enumerate(blocks, 1):
    lines = body.splitlines(keepends=True)
    if form == "rendered":
        lines = [l[len(indent):] if l.startswith(indent) else l for l in lines]
    with open(os.path.join(out, str(number)), "w", encoding="utf-8") as f:
        f.writelines(lines)
PY
}

# A folder laid out as the project's, where the blocks are pasted.
make_tree() {   # make_tree DIR
    mkdir -p "$1/build/app"
    cp -r "$root_dir/scripts" "$1/scripts"
    ln -s "$root_dir/db" "$1/db"
    printf '#!/bin/sh\nexit 0\n' | tee "$1/scripts/bootstrap" > "$1/scripts/build"
    cat > "$1/build/app/internacional" <<'SH'
#!/usr/bin/env bash
# Records the port the settings give, the administrator's variables it was given, and what the
# clerk's login reads there.
port=$(sed -n 's/.*\\db_port=//p' "$INTL_REGISTRY")
{
    echo "port=$port"
    echo "admin=${PGHOST:-}${PGPORT:-}${PGUSER:-}${PGPASSWORD:-}${PGDATABASE:-}"
    echo "clerk=$(PGPASSWORD=$CLERK_PASSWORD psql -XAtq -h 127.0.0.1 -p "$port" -U maria -d intl \
        -c "select tipo from usuarios where usuario = current_user" 2>&1)"
} > "$OPENED"
SH
    chmod +x "$1/scripts/bootstrap" "$1/scripts/build" "$1/build/app/internacional"
}

# A new terminal: a session of its own without a controlling terminal, so psql asks for the
# password on its standard input, and none of this test's variables but those a terminal has.
paste_in_terminal() {   # paste_in_terminal TREE SCRIPT_TEXT STDIN_TEXT
    (cd "$1" && setsid env -i PATH="$PATH" HOME="$1/../home" LANG=C.UTF-8 \
        CLERK_PASSWORD="$clerk_password" OPENED="$1/../opened" bash -c "$2" <<<"$3" >"$1/../terminal.log" 2>&1) || true
}

for form in rendered raw; do
    case_dir=$work/$form
    mkdir -p "$case_dir/blocks" "$case_dir/home"
    chmod 711 "$case_dir" "$case_dir/home"
    tree=$case_dir/tree
    make_tree "$tree"
    extract_blocks "$form" "$case_dir/blocks"
    check "$form: the section has the four steps' blocks, the next time's and the update's" test -f "$case_dir/blocks/6"
    [ -f "$case_dir/blocks/6" ] || continue

    # steps 1 to 4 in one terminal; \password asks twice
    paste_in_terminal "$tree" "$(cat "$case_dir/blocks/"{1,2,3,4})" "$clerk_password"$'\n'"$clerk_password"
    dir=$case_dir/home/intl-oficina
    first_port=$(cat "$dir/port" 2>/dev/null || echo none)
    check "$form: the first opening reads the server's port" grep -qx "port=$first_port" "$case_dir/opened"
    check "$form: without the administrator's variables" grep -qx "admin=" "$case_dir/opened"
    check "$form: where the clerk's login reads the clerk's row" grep -qx "clerk=A" "$case_dir/opened"
    rm -f "$case_dir/opened"

    # the server stopped, and its port taken by another program before the next time
    "$pg" stop "$dir"
    python3 -c 'import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(600)' "$first_port" &
    listener=$!
    # up to half a minute for the other program to hold the port, never a hang
    for _ in $(seq 300); do
        (exec 3<>"/dev/tcp/127.0.0.1/$first_port") 2>/dev/null && break
        sleep 0.1
    done
    check "$form: another program holds the server's old port" bash -c "exec 3<>/dev/tcp/127.0.0.1/$first_port"

    paste_in_terminal "$tree" "$(cat "$case_dir/blocks/5")" ""
    next_port=$(cat "$dir/port" 2>/dev/null || echo none)
    check "$form: the next time the server moves off the taken port" test "$next_port" != "$first_port"
    check "$form: and the program reads the port it moved to" grep -qx "port=$next_port" "$case_dir/opened"
    check "$form: where the clerk's login still reads the clerk's row" grep -qx "clerk=A" "$case_dir/opened"
    kill "$listener"; listener=

    # the program updated past the database: the update's block brings it up, naming the step
    last_step=$(basename "$(ls "$root_dir"/db/main/upgrades/[0-9]*.sql | sort | tail -n 1)")
    (eval "$("$pg" env "$dir")"; psql -Xq -d intl -c "delete from public.esquema_pasos where archivo = '$last_step'")
    paste_in_terminal "$tree" "$(cat "$case_dir/blocks/6")" ""
    check "$form: the update names the step it applies" grep -qx "paso $last_step aplicado" "$case_dir/terminal.log"
    check "$form: and the database has it again" test "$(eval "$("$pg" env "$dir")"; psql -XAtq -d intl \
        -c "select count(*) from public.esquema_pasos where archivo = '$last_step'")" = 1
    "$pg" stop "$dir"
done

finish
